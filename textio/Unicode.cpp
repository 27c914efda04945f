/*
 * Converts between UTF-8 and UTF-16 through code points, using the header's decoder and surrogate
 * helpers; anything ill-formed becomes U+FFFD, so the output is always well-formed.
 */
#include "textio/Unicode.h"

namespace quillmora {

void appendUtf8(char32_t c, std::string& utf8) {
    // Surrogates and numbers above U+10FFFF have no UTF-8 form, so they are replaced before the
    // length is chosen.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacementCharacter;
    }
    if (c < 0x80) {
        utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0 | 0x3 = C3, then 0x80 | 0x29 = A9.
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

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string utf16;
    // Each UTF-8 byte gives at most one UTF-16 unit, so this is enough room.
    utf16.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, i, c);
        if (length == 0) {
            c = kReplacementCharacter;
        }
        if (c >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits give D83D, its low ten
            // DE00.
            utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
        // A bad byte is skipped alone, so the next byte is tried as a new start.
        i += length == 0 ? 1 : length;
    }
    return utf16;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string utf8;
    utf8.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (isHighSurrogate(c) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            c = fromSurrogates(c, utf16[++i]);
        }
        appendUtf8(c, utf8);  // a lone surrogate gives U+FFFD
    }
    return utf8;
}

}  // namespace quillmora
