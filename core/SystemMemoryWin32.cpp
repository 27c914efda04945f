#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/SystemMemory.h"

namespace quillmora {

// Large pages on Windows need a privilege an ordinary user lacks: plain memory it is.
void* allocateInHugePages(std::size_t /*bytes*/) {
    return nullptr;
}

void* mapClearedPages(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void unmapClearedPages(void* block, std::size_t /*bytes*/) noexcept {
    VirtualFree(block, 0, MEM_RELEASE);
}

bool unwrittenRoomIsFree() noexcept {
    return false;
}

void adviseHugePages(void* /*block*/, std::size_t /*bytes*/) noexcept {}

}  // namespace quillmora
