/*
 * Gives out two kinds of big block: plain ones, which on Linux come from aligned_alloc on 2 MiB
 * boundaries with a huge-page hint and elsewhere from malloc, and zeroed ones, which at 64 KiB and
 * more come from mmap or VirtualAlloc and below that from calloc. freeZeroed chooses munmap,
 * VirtualFree or free by the byte count it is given, so it must get the size the block was asked
 * for.
 */
#include "core/LargeAllocator.h"

#include <cstdlib>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__unix__)
#include <sys/mman.h>
#endif

namespace quillmora {

#if defined(__linux__)
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}
}  // namespace
#endif

void* allocateLarge(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kHugePage) {
        // aligned_alloc wants a size that is a whole multiple of the alignment, so 3 MiB is
        // rounded up to 4 MiB.
        const std::size_t size = roundUp(bytes, kHugePage);
        void* block = std::aligned_alloc(kHugePage, size);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
        return block;
    }
#endif
    // A request for zero bytes still asks for one byte, so a null result can only mean failure and
    // turns into bad_alloc.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void freeLarge(void* block, std::size_t /*bytes*/) noexcept {
    std::free(block);
}

bool unwrittenRoomIsFree() noexcept {
#if defined(__linux__)
    return true;
#else
    return false;
#endif
}

namespace {
// Below this a block comes from calloc, which clears it only when its memory is reused.
constexpr std::size_t kSystemBlock = std::size_t{64} << 10;
}  // namespace

void* allocateZeroed(std::size_t bytes) {
    if (bytes >= kSystemBlock) {
#if defined(_WIN32)
        void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
#elif defined(__unix__)
        void* block =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
#if defined(__linux__)
        madvise(block, bytes, MADV_HUGEPAGE);
#endif
        return block;
#endif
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
    // The same 64 KiB threshold as in allocateZeroed picks how the block is released; a different
    // `bytes` would hand a mapped block to free or a calloc block to munmap.
    if (bytes >= kSystemBlock) {
#if defined(_WIN32)
        // With MEM_RELEASE the size must be 0, and the whole region VirtualAlloc reserved is
        // released.
        VirtualFree(block, 0, MEM_RELEASE);
        return;
#elif defined(__unix__)
        munmap(block, bytes);
        return;
#endif
    }
    std::free(block);
}

}  // namespace quillmora
