#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmora {

// Code page 936 exactly as Windows converts it (MultiByteToWideChar, and WideCharToMultiByte
// without best fit), which is also Qt's "GBK": a byte below 0x80 is itself; 0x80 is "€" and
// 0xFF is U+F8F5, each one byte alone; any other byte leads a two-byte code whose second byte
// is 0x40 to 0xFE but not 0x7F, and every such code has a character (the user-defined areas
// have the private use area).

// The character of a two-byte code; 0 when the pair is no two-byte code.
char16_t characterOfTwoByteCode(unsigned char lead, unsigned char trail) noexcept;

// The code of every character, by the character's high byte and then its low byte; only the
// 256-character blocks that code page 936 uses have room. Built from the table once, on first
// use, and never changed after; a loop over many characters takes it once.
class CodePage936Codes {
  public:
    CodePage936Codes();

    // Below 0x100 for one byte, lead * 0x100 + trail for two bytes, 0 when code page 936 does
    // not hold the character (U+0000 is not asked for).
    [[nodiscard]] std::uint16_t codeOf(char32_t character) const noexcept {
        if (character < 0x80) {
            return static_cast<std::uint16_t>(character);
        }
        if (character > 0xFFFF) {
            return 0;
        }
        const std::uint16_t block = blockOf_[character >> 8];
        return block == kNoBlock ? 0 : codes_[std::size_t{block} * 256 + (character & 0xFF)];
    }

  private:
    static constexpr std::uint16_t kNoBlock = 0xFFFF;
    std::array<std::uint16_t, 256> blockOf_{};
    std::vector<std::uint16_t> codes_;
};

const CodePage936Codes& codePage936Codes();

// codePage936Codes().codeOf(character).
std::uint16_t codePage936Code(char32_t character) noexcept;

// Where the first byte stands that begins no character (a first byte of a two-byte code without
// its second byte), or npos when the text is whole characters.
std::size_t firstBrokenCharacter(std::string_view text) noexcept;

// Appends the UTF-8 of code page 936 text. A byte that begins no character (a first byte
// followed by no second byte) gives U+FFFD; the byte after it is read afresh.
void appendUtf8OfCodePage936(std::string_view text, std::string& utf8);
// The same as UTF-16, the clipboard's text: every character of code page 936 is one unit.
void appendUtf16OfCodePage936(std::string_view text, std::u16string& utf16);

}  // namespace quillmora
