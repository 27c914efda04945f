#include "textio/Unicode.h"

namespace quillmora {

std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& character) noexcept {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        character = first;
        return 1;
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

void appendUtf8(char32_t c, std::string& utf8) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacementCharacter;
    }
    if (c < 0x80) {
        utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | c >> 6));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        utf8.push_back(static_cast<char>(0xE0 | c >> 12));
        utf8.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xF0 | c >> 18));
        utf8.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace quillmora
