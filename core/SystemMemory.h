#pragma once

#include <cstddef>

namespace quillmora {

// The memory calls that differ from one system to another, for the few buffers big enough for
// it to matter how they are taken. One implementation per platform (SystemMemoryPosix.cpp,
// SystemMemoryWin32.cpp): the only files of core that see a platform header.

// A block of `bytes` aligned to a huge page and asked for in huge pages, to be given back with
// std::free; nullptr where the system offers no huge pages, and the caller takes plain memory.
void* allocateInHugePages(std::size_t bytes);

// Whether room in a large block that was never written costs no memory: on Linux a page is
// given only when first written, while Windows counts all that malloc hands out against its
// commit limit.
bool unwrittenRoomIsFree() noexcept;

// Pages straight from the system, which hands them out cleared; nullptr when it refuses.
void* mapClearedPages(std::size_t bytes);
void unmapClearedPages(void* block, std::size_t bytes) noexcept;

// Asks for the whole huge pages inside [block, block + bytes) to be taken as such when first
// touched. Only a hint: without it, or where the system has none, the memory works the same.
void adviseHugePages(void* block, std::size_t bytes) noexcept;

}  // namespace quillmora
