#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/Text.h"
#include "textio/Bytes.h"

namespace quillmora {

// What a word file's bytes were taken for.
enum class TextEncoding { Gbk, Utf8, Utf16LittleEndian, Utf16BigEndian };

// What the caller says the word files are: Auto tells them apart (see decodeWordFile).
enum class EncodingChoice { Auto, Gbk, Utf8, Utf16 };

// Where a file that is read as Unicode breaks off. The text ends there.
struct DecodingFault {
    enum class Kind {
        OddLength,        // UTF-16 of an odd number of bytes: the last one is half a unit
        BrokenSurrogate,  // UTF-16: a surrogate without its partner
        NotUtf8,          // UTF-8 asked for or marked, and a byte sequence that is not UTF-8
    };
    Kind kind = Kind::NotUtf8;
    std::size_t byte = 0;  // where in the file, counted from its first byte
};

// Where a NUL cut a word file short: the text ends there, and what follows is not read.
struct NulCut {
    std::size_t byte = 0;  // where the NUL stands in the file, counted from its first byte
    std::size_t line = 0;  // its line, counted from 1
};

// A word file's text as the split takes it: code page 936.
struct WordFileText {
    Text text;
    TextEncoding encoding = TextEncoding::Gbk;
    // The first character of a Unicode file that no word can hold (see GbkText.h), or 0. Every
    // such character stands in the text as one NUL byte, which no other text holds, so that
    // the word around it can be left out.
    char32_t firstRefused = 0;
    std::optional<DecodingFault> fault;
    // Where the first NUL (a NUL byte, or in UTF-16 a NUL character) ended the text, when
    // anything but NULs followed it; a file that ends in NULs loses nothing.
    std::optional<NulCut> cutByNul;
};

// The one step between a word file's bytes and the split. A file in code page 936 goes on
// exactly as `bytesToText` gives it, byte for byte. A Unicode file is converted to code page
// 936: its byte-order mark dropped, its lone LF line ends made CR LF, a character no word can
// hold turned into a NUL byte; UTF-16 is decoded before the cut at the first NUL character.
//   Auto: a UTF-8 or UTF-16 (LE or BE) byte-order mark decides; without one the file is UTF-16
//         in the byte order `looksLikeUtf16` gives, else UTF-8 when `looksLikeChineseUtf8`,
//         else code page 936.
//   Gbk:  `bytesToText`, nothing else.
//   Utf8: UTF-8, with or without its mark.
//   Utf16: UTF-16 by its mark, little-endian without one.
WordFileText decodeWordFile(Bytes bytes, EncodingChoice choice = EncodingChoice::Auto);

// Whether text without a byte-order mark is taken for UTF-8 (the rule is written beside it).
bool looksLikeChineseUtf8(std::string_view text);

// The byte order in which a file without a byte-order mark is taken for UTF-16, if it is (the
// rule is written beside it).
std::optional<TextEncoding> looksLikeUtf16(std::string_view bytes);

}  // namespace quillmora
