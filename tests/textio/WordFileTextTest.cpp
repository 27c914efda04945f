#include "textio/WordFileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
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
        {"UTF-16 without a mark, its NUL bytes telling", utf16(u"\n\n北\n", false, false),
         TextEncoding::Utf16LittleEndian, gbk("\r\n\r\n北\r\n")},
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

struct Utf16Case {
    std::string name;
    std::u16string text;
    bool taken;
    Text gbkText = {};  // the text taken
    char32_t firstRefused = 0;
};

// The case's text saved as UTF-16 without a mark: taken in its byte order, also when a last
// odd byte is half a character, as in a marked file; or else left as code page 936.
void expectUtf16WithoutAMark(const Utf16Case& c, bool bigEndian) {
    const Bytes bytes = utf16(c.text, bigEndian, false);
    const std::string name = c.name + (bigEndian ? ", BE" : ", LE");
    if (!c.taken) {
        expectDecoded({name, bytes, TextEncoding::Gbk, bytes.substr(0, bytes.find('\0'))});
        return;
    }
    const TextEncoding order =
        bigEndian ? TextEncoding::Utf16BigEndian : TextEncoding::Utf16LittleEndian;
    expectDecoded({name, bytes, order, c.gbkText, c.firstRefused});
    if (!c.text.ends_with(u'\0')) {  // after NULs, only NULs
        expectDecoded({name + ", odd length", bytes + "x", order, c.gbkText, c.firstRefused,
                       Fault::OddLength, bytes.size()});
    }
}

// UTF-16 without a byte-order mark, both byte orders: taken when its NUL bytes say so (ASCII,
// the line ends) and the rest reads as a word list; otherwise the bytes stay code page 936 and
// are cut at the first NUL byte.
TEST(DecodeWordFile, TakesUtf16WithoutAMarkWhenItsNulBytesSaySo) {
    using namespace std::string_literals;
    const std::vector<Utf16Case> cases = {
        {"Chinese only, CR LF", u"北京英语培训\r\n上海\r\n", true, gbk("北京英语培训\r\n上海\r\n")},
        {"Chinese only, LF", u"北京\n上海\n", true, gbk("北京\r\n上海\r\n")},
        {"one word and its CR LF", u"北京\r\n", true, gbk("北京\r\n")},
        // 一 is U+4E00: its NUL byte reads as ASCII only the other way.
        {"words of 一", u"一一\r\n一\r\n", true, gbk("一一\r\n一\r\n")},
        {"mixed with ASCII, one line", u"SEO优化2024", true, gbk("SEO优化2024")},
        {"ASCII only", u"seo\r\ntraining\r\n", true, "seo\r\ntraining\r\n"},
        {"a TAB and full-width brackets", u"北京\t（英语）\r\n", true, gbk("北京\t（英语）\r\n")},
        {"NUL characters at the end", u"北京\r\n\0\0"s, true, gbk("北京\r\n")},
        {"an emoji, refused as in a marked file", u"北京😀\r\nok\r\n", true,
         gbk("北京") + "\0\r\nok\r\n"s, U'😀'},
        // Too little to go by: no NUL byte, or one.
        {"one word without a line end", u"北京", false},
        {"one word and a lone LF", u"北京\n", false},
        // Not a word list.
        {"a surrogate without its partner", u"北京\r\n\xD83D\r\n", false},
        {"a control character", u"北京\x01\r\n", false},
        {"a character code page 936 lacks", u"北京\r\n한국\r\n", false},
        {"a NUL character with words after it", u"北京\r\n\0上海\r\n"s, false},
    };
    for (const Utf16Case& c : cases) {
        expectUtf16WithoutAMark(c, false);
        expectUtf16WithoutAMark(c, true);
    }
}

// Code page 936 files that hold NUL bytes stay code page 936, cut at the first one.
TEST(DecodeWordFile, GbkWithNulBytesStaysGbk) {
    using namespace std::string_literals;
    const Text list = gbk("北京英语培训\r\n上海\r\n广州\r\n");
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"a NUL byte in a list", list.substr(0, 7) + "\0"s + list.substr(7)},
        {"two NUL bytes at one parity", "\0"s + list.substr(0, 8) + "\0"s + list.substr(8)},
        {"NULs after each line end", gbk("北京\r\n") + "\0"s + gbk("上海\r\n") + "\0"s},
        {"a C string's terminator", "keyword\0"s},
        // ASCII read two bytes at a time is hanzi in both byte orders.
        {"ASCII with NULs at one parity", "k\0e\0yword"s},
        {"a run of NULs at the end", list + std::string(16, '\0')},
        {"a zeroed block inside", list.substr(0, 6) + std::string(512, '\0') + list.substr(6)},
        {"UTF-8 with NULs", "北京\0\n上海\0\n"s},
        {"the start of a PNG file", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0"s},
        {"the start of a ZIP file", "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0"s},
        {"the start of an EXE file", "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0"s},
    };
    for (const auto& [name, bytes] : files) {
        const WordFileText file = decodeWordFile(bytes);
        EXPECT_NE(file.encoding, TextEncoding::Utf16LittleEndian) << name;
        EXPECT_NE(file.encoding, TextEncoding::Utf16BigEndian) << name;
        const Bytes cut = bytes.substr(0, bytes.find('\0'));
        EXPECT_EQ(file.text, file.encoding == TextEncoding::Utf8 ? gbk(cut) : cut) << name;
    }
}

// Random bytes, one in five of them NUL, are not taken for UTF-16.
TEST(DecodeWordFile, RandomBytesWithNulsAreNotUtf16) {
    std::mt19937 random(936);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(64, 256);
    for (int i = 0; i < 10'000; ++i) {
        Bytes junk(length(random), '\0');
        for (std::size_t k = 0; k < junk.size(); ++k) {
            junk[k] = static_cast<char>(k % 5 == 0 ? 0 : byte(random));
        }
        ASSERT_FALSE(looksLikeUtf16(junk)) << i;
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

// The text ends at the first NUL; where that loses anything, the caller learns where.
TEST(DecodeWordFile, SaysWhereANulCutTheFileShort) {
    using namespace std::string_literals;
    struct CutCase {
        std::string name;
        Bytes bytes;
        std::optional<NulCut> cut;
        EncodingChoice choice = EncodingChoice::Auto;
    };
    const std::vector<CutCase> cases = {
        {"GBK, CR LF", "a\r\nb\r\nc\0d"s, NulCut{7, 3}},
        {"GBK, LF", gbk("北京\n上海") + "\0"s + gbk("广州\n"), NulCut{9, 2}},
        {"a NUL first", "\0abc"s, NulCut{0, 1}},
        {"NULs after it, then a word", "a\r\n\0\0\0b"s, NulCut{3, 2}},
        {"nothing but NULs after it", "ab\r\n\0\0\0"s, std::nullopt},
        {"a C string's terminator", "ab\0"s, std::nullopt},
        {"no NUL", "ab\r\n"s, std::nullopt},
        {"UTF-8, where the NUL byte stands in the file", "北京\n上\0海"s, NulCut{10, 2}},
        {"UTF-16 with its mark, a NUL character", utf16(u"a\nb\0c"s, false), NulCut{8, 2}},
        {"UTF-16 without its mark read as UTF-16", "a\0\0\0b\0"s, NulCut{2, 1},
         EncodingChoice::Utf16},
        {"UTF-16 with its mark, NUL characters at the end", utf16(u"ab\0\0"s, true), std::nullopt},
        {"UTF-16 taken for GBK", utf16(u"ab", false, false), NulCut{1, 1}, EncodingChoice::Gbk},
        // A fault before the NUL ends the text first.
        {"broken UTF-16", utf16(u"a\xDE00\0b"s, false), std::nullopt},
        {"broken UTF-8",
         "\xEF\xBB\xBF"
         "a\xFF\0b"s,
         std::nullopt},
    };
    for (const CutCase& c : cases) {
        const WordFileText file = decodeWordFile(c.bytes, c.choice);
        ASSERT_EQ(file.cutByNul.has_value(), c.cut.has_value()) << c.name;
        if (c.cut) {
            EXPECT_EQ(file.cutByNul->byte, c.cut->byte) << c.name;
            EXPECT_EQ(file.cutByNul->line, c.cut->line) << c.name;
        }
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
