#pragma once

#include <cstddef>

namespace quillmora::cp936 {

// The two-byte codes of code page 936: a first byte from 0x81 to 0xFE, a second from 0x40 to
// 0xFE without 0x7F. Every one of them has a character.
inline constexpr std::size_t kLeadBytes = 126;
inline constexpr std::size_t kTrailBytes = 190;

// The character of each two-byte code, by first byte (from 0x81) and second byte (from 0x40,
// 0x7F left out); each row ends in a NUL. Written by textio/generate-code-page-936.py.
extern const char16_t kTwoByteCharacters[kLeadBytes][kTrailBytes + 1];

}  // namespace quillmora::cp936
