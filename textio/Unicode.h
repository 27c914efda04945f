#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmora {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that begins at `at` (which is inside the text), and how many bytes it takes; 0
// bytes when they are not well-formed UTF-8 (a stray or missing continuation byte, an overlong
// form, a surrogate, a number above U+10FFFF).
inline std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& character) noexcept {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        character = first;
        return 1;
    }
    // Hanzi first: three bytes, U+0800 to U+FFFF less the surrogates.
    if ((first & 0xF0) == 0xE0 && text.size() - at >= 3) {
        const unsigned char second = byte(at + 1);
        const unsigned char third = byte(at + 2);
        if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80) {
            character = (first & 0x0FU) << 12 | (second & 0x3FU) << 6 | (third & 0x3FU);
            return character >= 0x800 && (character < 0xD800 || character > 0xDFFF) ? 3 : 0;
        }
        return 0;
    }
    // The well-formed sequences: the second byte's range depends on the first byte, so that
    // overlong forms, surrogates and numbers above U+10FFFF are refused.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        character = first & 0x1FU;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        character = first & 0x0FU;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        character = first & 0x07U;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < low || next > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
        character = character << 6 | (next & 0x3FU);
    }
    return length;
}

// Appends the UTF-8 of a character; a surrogate or a number above U+10FFFF gives U+FFFD.
void appendUtf8(char32_t character, std::string& utf8);

// UTF-8 as UTF-16; a byte that is not UTF-8 gives U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
// UTF-16 as UTF-8; a surrogate without its partner gives U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);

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
