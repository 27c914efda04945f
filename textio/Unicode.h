#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmora {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that begins at `at` (which is inside the text), and how many bytes it takes; 0
// bytes when they are not well-formed UTF-8 (a stray or missing continuation byte, an overlong
// form, a surrogate, a number above U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& character) noexcept;

// Appends the UTF-8 of a character; a surrogate or a number above U+10FFFF gives U+FFFD.
void appendUtf8(char32_t character, std::string& utf8);

inline bool isHighSurrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
inline char32_t fromSurrogates(char32_t high, char32_t low) noexcept {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

}  // namespace quillmora
