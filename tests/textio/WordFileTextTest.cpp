#include "textio/WordFileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "textio/GbkText.h"

namespace quillmora {
namespace {

using namespace std::string_literals;
using Fault = DecodingFault::Kind;

// The code page 936 bytes of UTF-8 text that GBK holds whole.
Text gbk(std::string_view utf8) {
    const GbkConversion conversion = gbkFromUtf8(utf8);
    EXPECT_TRUE(conversion.held()) << utf8;
    return conversion.text;
}

Bytes utf16(std::u16string_view text, bool bigEndian, bool mark = true) {
    Bytes bytes;
    for (const char16_t unit : (mark ? u"\uFEFF" : u"") + std::u16string(text)) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct DecodeCase {
    std::string name;
    Bytes bytes;
    TextEncoding encoding;
    Text text;
    char32_t firstRefused = 0;
    std::optional<Fault> fault = std::nullopt;
    std::size_t faultByte = 0;
};

void expectDecoded(const DecodeCase& c, EncodingChoice choice = EncodingChoice::Auto) {
    const WordFileText file = decodeWordFile(c.bytes, choice);
    EXPECT_EQ(file.encoding, c.encoding) << c.name;
    EXPECT_EQ(file.text, c.text) << c.name;
    EXPECT_EQ(file.firstRefused, c.firstRefused) << c.name;
    ASSERT_EQ(file.fault.has_value(), c.fault.has_value()) << c.name;
    if (c.fault) {
        EXPECT_EQ(file.fault->kind, *c.fault) << c.name;
        EXPECT_EQ(file.fault->byte, c.faultByte) << c.name;
    }
}

TEST(DecodeWordFile, TellsTheKindsOfFileApart) {
    const Text beijingShanghai = gbk("北京市\r\n上海\r\n");
    const std::vector<DecodeCase> cases = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF北京市\r\n上海\r\n", TextEncoding::Utf8,
         beijingShanghai},
        {"UTF-8 without a mark, CR LF", "北京市\r\n上海\r\n", TextEncoding::Utf8, beijingShanghai},
        {"UTF-8 without a mark, LF", "北京市\n上海\n", TextEncoding::Utf8, beijingShanghai},
        // The text is written over the file's bytes; lone LFs make it longer than they are.
        {"UTF-8 that grows", "\n\n\n北\n\n", TextEncoding::Utf8, gbk("\r\n\r\n\r\n北\r\n\r\n")},
        {"UTF-8 with its mark that grows", "\xEF\xBB\xBF\n\n\n\n\n北", TextEncoding::Utf8,
         gbk("\r\n\r\n\r\n\r\n\r\n北")},
        {"UTF-16 without a mark is cut at its first NUL", utf16(u"\n\n北\n", false, false),
         TextEncoding::Gbk, "\n"},
        {"UTF-8, LF and CR LF mixed, a lone CR kept", "北京市\r\n上海\n广州\r深圳",
         TextEncoding::Utf8, gbk("北京市\r\n上海\r\n广州\r深圳")},
        {"UTF-16 LE with its mark", utf16(u"北京市\r\n上海\n", false),
         TextEncoding::Utf16LittleEndian, beijingShanghai},
        {"UTF-16 BE with its mark", utf16(u"北京市\n上海\r\n", true), TextEncoding::Utf16BigEndian,
         beijingShanghai},
        {"UTF-16 is cut at its first NUL character, after decoding", utf16(u"a北\0b"s, false),
         TextEncoding::Utf16LittleEndian, gbk("a北")},
        {"UTF-8 is cut at its first NUL byte",
         "\xEF\xBB\xBF"
         "a\nb\0c\n"s,
         TextEncoding::Utf8, "a\r\nb"},
        {"a mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8, ""},
        {"a UTF-16 mark alone", "\xFF\xFE", TextEncoding::Utf16LittleEndian, ""},
        // Characters no word can hold stand as NUL bytes; the first is named.
        {"characters outside GBK", "北京\r\n😀\r\n上海€\r\n한", TextEncoding::Utf8,
         gbk("北京\r\n") + "\0\r\n"s + gbk("上海") + "\0\r\n\0"s, U'😀'},
        {"a surrogate pair outside GBK", utf16(u"a😀\n", false), TextEncoding::Utf16LittleEndian,
         "a\0\r\n"s, U'😀'},
        // Code page 936 and plain ASCII stay exactly as they are, LF and all.
        {"ASCII", "abc\ndef\r\n", TextEncoding::Gbk, "abc\ndef\r\n"},
        {"GBK", "\xB1\xB1\xBE\xA9\n\xC9\xCF\xBA\xA3", TextEncoding::Gbk,
         "\xB1\xB1\xBE\xA9\n\xC9\xCF\xBA\xA3"},
        {"GBK, cut at NUL as before", "\xB1\xB1\0\xBE\xA9"s, TextEncoding::Gbk, "\xB1\xB1"},
        {"an odd run of UTF-8 is not UTF-8", "a\xE4\xB8\r\nb", TextEncoding::Gbk, "a\xE4\xB8\r\nb"},
        // GBK words whose bytes happen to be well-formed UTF-8: 专业知识 reads as רҵ֪ʶ,
        // 一山一水 as һɽһˮ, 约 as Լ.
        {"专业知识 in GBK", "\xD7\xA8\xD2\xB5\xD6\xAA\xCA\xB6\r\n", TextEncoding::Gbk,
         "\xD7\xA8\xD2\xB5\xD6\xAA\xCA\xB6\r\n"},
        {"一山一水 in GBK", "\xD2\xBB\xC9\xBD\xD2\xBB\xCB\xAE", TextEncoding::Gbk,
         "\xD2\xBB\xC9\xBD\xD2\xBB\xCB\xAE"},
        {"约 in GBK", "\xD4\xBC", TextEncoding::Gbk, "\xD4\xBC"},
        // Bytes that are exactly the UTF-8 of hanzi cannot be told apart: 涓佷竵 is 丁丁.
        {"丁丁 in UTF-8", "\xE4\xB8\x81\xE4\xB8\x81", TextEncoding::Utf8, gbk("丁丁")},
        // One character beyond ASCII decides it when it is Chinese writing, not when it is
        // not; more than half of them must be.
        {"a full-width comma", "a，b", TextEncoding::Utf8, gbk("a，b")},
        {"an emoji", "😀", TextEncoding::Utf8, "\0"s, U'😀'},
        {"an accented letter", "café", TextEncoding::Gbk, "café"},
        {"half Chinese", "é北", TextEncoding::Gbk, "é北"},
        {"more than half Chinese", "é北京", TextEncoding::Utf8, gbk("é北京")},
    };
    for (const DecodeCase& c : cases) {
        expectDecoded(c);
    }
}

TEST(DecodeWordFile, BrokenUnicodeIsReadUpToTheFault) {
    const std::vector<DecodeCase> cases = {
        {"UTF-16 of an odd length",
         "\xFF\xFE"
         "a\0b\0c"s,
         TextEncoding::Utf16LittleEndian, "ab", 0, Fault::OddLength, 6},
        {"a high surrogate before another character",
         utf16(u"a\xD83D"
               u"b",
               true),
         TextEncoding::Utf16BigEndian, "a", 0, Fault::BrokenSurrogate, 4},
        {"a high surrogate at the end", utf16(u"ab\xD83D", false), TextEncoding::Utf16LittleEndian,
         "ab", 0, Fault::BrokenSurrogate, 6},
        {"a low surrogate alone",
         utf16(u"\xDE00"
               u"a",
               false),
         TextEncoding::Utf16LittleEndian, "", 0, Fault::BrokenSurrogate, 2},
        {"a NUL before the fault ends the text first",
         "\xFF\xFE"
         "a\0\0\0\0\xD8"s,
         TextEncoding::Utf16LittleEndian, "a"},
        {"a UTF-8 mark, then bytes that are not UTF-8",
         "\xEF\xBB\xBF"
         "a\nb\xFF"
         "c",
         TextEncoding::Utf8, "a\r\nb", 0, Fault::NotUtf8, 6},
    };
    for (const DecodeCase& c : cases) {
        expectDecoded(c);
    }
}

TEST(DecodeWordFile, AChoiceOfEncodingOverridesTheGuess) {
    // gbk: the bytes as they are, marks and all.
    for (const Bytes& bytes : {"\xEF\xBB\xBF北京\n"s, utf16(u"ab", false), "北京\n"s}) {
        expectDecoded({"gbk", bytes, TextEncoding::Gbk, bytes.substr(0, bytes.find('\0'))},
                      EncodingChoice::Gbk);
    }
    // utf-8: with or without its mark, and what is not UTF-8 is a fault.
    expectDecoded({"utf-8", "café\n", TextEncoding::Utf8, gbk("café\r\n")}, EncodingChoice::Utf8);
    expectDecoded({"utf-8 with a mark",
                   "\xEF\xBB\xBF"
                   "a",
                   TextEncoding::Utf8, "a"},
                  EncodingChoice::Utf8);
    expectDecoded({"utf-8 of GBK", "a\xB1\xB1", TextEncoding::Utf8, "a", 0, Fault::NotUtf8, 1},
                  EncodingChoice::Utf8);
    expectDecoded(
        {"utf-8 of UTF-16", utf16(u"a", false), TextEncoding::Utf8, "", 0, Fault::NotUtf8, 0},
        EncodingChoice::Utf8);
    // utf-16: little-endian without a mark, either order with one.
    expectDecoded({"utf-16 without a mark", utf16(u"北\n", false, false),
                   TextEncoding::Utf16LittleEndian, gbk("北\r\n")},
                  EncodingChoice::Utf16);
    expectDecoded({"utf-16 BE", utf16(u"北\n", true), TextEncoding::Utf16BigEndian, gbk("北\r\n")},
                  EncodingChoice::Utf16);
}

}  // namespace
}  // namespace quillmora
