#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmora {

// Code page 936 exactly as Windows converts it (MultiByteToWideChar, and WideCharToMultiByte
// without best fit), which is also Qt's "GBK": a byte below 0x80 is itself; 0x80 is "€" and
// 0xFF is U+F8F5, each one byte alone; any other byte leads a two-byte code whose second byte
// is 0x40 to 0xFE but not 0x7F, and every such code has a character (the user-defined areas
// have the private use area).

// The character of a two-byte code; 0 when the pair is no two-byte code.
char16_t characterOfTwoByteCode(unsigned char lead, unsigned char trail) noexcept;

// The code of a character: below 0x100 for one byte, lead * 0x100 + trail for two bytes, 0 when
// code page 936 does not hold the character (U+0000 is not asked for).
std::uint16_t codePage936Code(char32_t character) noexcept;

// Where the first byte stands that begins no character (a first byte of a two-byte code without
// its second byte), or npos when the text is whole characters.
std::size_t firstBrokenCharacter(std::string_view text) noexcept;

// Appends the UTF-8 of code page 936 text. A byte that begins no character (a first byte
// followed by no second byte) gives U+FFFD; the byte after it is read afresh.
void appendUtf8OfCodePage936(std::string_view text, std::string& utf8);

}  // namespace quillmora
