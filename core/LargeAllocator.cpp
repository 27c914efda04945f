#include "core/LargeAllocator.h"

#include <cstdlib>

#include "core/SystemMemory.h"

namespace quillmora {

namespace {
// Blocks of at least a huge page are worth asking for in huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block comes from calloc, which clears it only when its memory is reused.
constexpr std::size_t kSystemBlock = std::size_t{64} << 10;
}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes >= kHugePage) {
        if (void* block = allocateInHugePages(bytes)) {
            return block;
        }
    }
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void freeLarge(void* block, std::size_t /*bytes*/) noexcept {
    std::free(block);
}

void* allocateZeroed(std::size_t bytes) {
    if (bytes >= kSystemBlock) {
        void* block = mapClearedPages(bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void freeZeroed(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (bytes >= kSystemBlock) {
        unmapClearedPages(block, bytes);
        return;
    }
    std::free(block);
}

}  // namespace quillmora
