#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/GbkText.h"
#include "textio/WordFileText.h"

namespace quillmora::fuzz {

// The characters of a Unicode file, read the plain way: up to a NUL character or to where the
// file stops being well-formed.
struct ReferenceCharacters {
    std::vector<char32_t> characters;
    bool broken = false;
};

// UTF-8 read by the bit patterns: the lead byte says the length, every other byte must be
// 10xxxxxx, and the number must need that length and be no surrogate nor above U+10FFFF.
inline ReferenceCharacters referenceUtf8(std::string_view bytes) {
    ReferenceCharacters read;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((lead & 0x80) == 0) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        }
        bool good = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            good = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        good = good && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!good) {
            read.broken = true;
            return read;
        }
        if (c == 0) {
            return read;
        }
        read.characters.push_back(c);
        i += length;
    }
    return read;
}

inline ReferenceCharacters referenceUtf16(std::string_view bytes, bool bigEndian) {
    ReferenceCharacters read;
    std::vector<char32_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? a * 256U + b : b * 256U + a);
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c == 0) {
            return read;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + (c - 0xD800) * 0x400 + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            read.broken = true;
            return read;
        }
        read.characters.push_back(c);
    }
    read.broken = bytes.size() % 2 != 0;
    return read;
}

// The text a Unicode file's characters give: lone LF made CR LF, each character no word can
// hold a NUL byte.
inline std::string referenceText(const std::vector<char32_t>& characters) {
    std::string text;
    char32_t previous = 0;
    for (const char32_t c : characters) {
        if (c == '\n' && previous != '\r') {
            text += '\r';
        }
        const std::uint16_t code = gbkCode(c);
        if (code == 0) {
            text += '\0';
        } else if (code < 0x80) {
            text += static_cast<char>(code);
        } else {
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        }
        previous = c;
    }
    return text;
}

}  // namespace quillmora::fuzz
