/*
 * Converts UTF-16 or UTF-8 text to GBK bytes by looking each character up in the code page 936
 * table. Conversion stops at the end or at the first NUL. If a character has no code, the result
 * has no text and names that character. The file also formats single characters for messages,
 * turning characters that show as nothing into their U+ number.
 */
#include "textio/GbkText.h"

#include <cstdio>

#include "textio/CodePage936.h"
#include "textio/Unicode.h"

namespace quillmora {

namespace {

void appendCode(std::uint16_t code, Text& text) {
    // Codes of 0x100 and above become two bytes, high byte first; for example 0x8140 gives 0x81
    // then 0x40. Smaller codes become one byte.
    if (code >= 0x100) {
        text.push_back(static_cast<char>(code >> 8));
    }
    text.push_back(static_cast<char>(code & 0xFF));
}

// Shows as nothing or as a mark on its neighbour: controls, combining marks, blanks of no
// width, variation selectors, the private use area.
bool isInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xE000 && c <= 0xF8FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c >= 0xE0000;
}

std::string numberOf(char32_t character) {
    char number[16];
    // Prints at least four uppercase hex digits: 0x9 gives "U+0009" and 0x1F600 gives "U+1F600".
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character));
    return number;
}

}  // namespace

std::uint16_t gbkCode(char32_t character) noexcept {
    // A result of 0 means the table has no code for the character.
    return gbkCode(codePage936Codes(), character);
}

GbkConversion gbkFromUtf16(std::u16string_view text) {
    GbkConversion result;
    result.text.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char32_t character = text[i];
        // A valid surrogate pair becomes one character. A lone surrogate becomes the replacement
        // character, which is then looked up like any other character.
        if (isHighSurrogate(character) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            character = fromSurrogates(character, text[++i]);
        } else if (isHighSurrogate(character) || isLowSurrogate(character)) {
            character = kReplacementCharacter;
        }
        const std::uint16_t code = gbkCode(character);
        if (code == 0) {
            return {Text(), character};
        }
        appendCode(code, result.text);
    }
    return result;
}

GbkConversion gbkFromUtf8(std::string_view text) {
    GbkConversion result;
    result.text.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        char32_t character = 0;
        const std::size_t length = decodeUtf8(text, i, character);
        // decodeUtf8 returns length 0 for bytes that do not decode. That case fails the conversion
        // and is reported as the replacement character.
        const std::uint16_t code = length == 0 ? 0 : gbkCode(character);
        if (code == 0) {
            return {Text(), length == 0 ? kReplacementCharacter : character};
        }
        appendCode(code, result.text);
        i += length;
    }
    return result;
}

std::string shownCharacter(char32_t character) {
    if (isInvisible(character)) {
        return numberOf(character);
    }
    std::string text;
    appendUtf8(character, text);
    return text;
}

std::string describeCharacter(char32_t character) {
    std::string text;
    // A visible character gives, for example, "'A' (U+0041)". An invisible one gives only its
    // number.
    if (!isInvisible(character)) {
        text += '\'';
        appendUtf8(character, text);
        text += "' (";
        text += numberOf(character);
        text += ')';
        return text;
    }
    return numberOf(character);
}

}  // namespace quillmora
