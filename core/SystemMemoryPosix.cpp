#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "core/SystemMemory.h"

namespace quillmora {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* allocateInHugePages(std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, size);
    if (block != nullptr) {
        adviseHugePages(block, size);
    }
    return block;
#else
    (void)bytes;
    return nullptr;
#endif
}

bool unwrittenRoomIsFree() noexcept {
    return true;
}

void* mapClearedPages(std::size_t bytes) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return nullptr;
    }
    adviseHugePages(block, bytes);
    return block;
}

void unmapClearedPages(void* block, std::size_t bytes) noexcept {
    ::munmap(block, bytes);
}

void adviseHugePages(void* block, std::size_t bytes) noexcept {
#if defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace quillmora
