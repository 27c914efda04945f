#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Text.h"
#include "textio/CodePage936.h"

namespace quillmora {

// Words are GBK: ASCII and the two-byte characters of code page 936. The two characters that
// code page 936 writes as one byte of 0x80 or more, "€" (0x80) and U+F8F5 (0xFF), are not word
// characters: the split takes every such byte as the first of two, so they would swallow the
// byte after them (a line break, a separator). GBK proper has neither of them.

// The code page 936 code of a character a word may hold (below 0x80, or two bytes as lead *
// 0x100 + trail), or 0 when no word can hold it.
inline std::uint16_t gbkCode(const CodePage936Codes& codes, char32_t character) noexcept {
    const std::uint16_t code = character == 0 ? 0 : codes.codeOf(character);
    return code < 0x80 || code > 0xFF ? code : 0;
}
std::uint16_t gbkCode(char32_t character) noexcept;

// Text the user typed or pasted, as a word's bytes, or the first character no word can hold.
struct GbkConversion {
    Text text;             // the whole text in code page 936, when `refused` is 0
    char32_t refused = 0;  // else the first character that GBK cannot hold; U+FFFD for a
                           // broken surrogate or a byte that is not UTF-8
    [[nodiscard]] bool held() const noexcept { return refused == 0; }
};

// A NUL ends the text, as it ends every text of the program.
GbkConversion gbkFromUtf16(std::u16string_view text);
GbkConversion gbkFromUtf8(std::string_view text);

// A character as a box names it: itself, or its number (U+200B) when it would show as nothing.
std::string shownCharacter(char32_t character);

// The character and its number for a message in English: "'😀' (U+1F600)".
std::string describeCharacter(char32_t character);

}  // namespace quillmora
