#include "textio/GbkText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmora {
namespace {

struct GbkCase {
    std::u16string utf16;
    Text gbk;              // when held
    char32_t refused = 0;  // else the first character refused
};

const std::vector<GbkCase>& gbkCases() {
    using namespace std::string_literals;
    static const std::vector<GbkCase> cases = {
        {u"", ""},
        {u"北京 abc", "\xB1\xB1\xBE\xA9 abc"},
        {u"·Ａ①", "\xA1\xA4\xA3\xC1\xA2\xD9"},
        {u"\uE000", "\xAA\xA1"},  // a user-defined character is two bytes like any other
        {u"ab\0cd"s, "ab"},       // a NUL ends the text
        {u"北😀京", "", U'😀'},
        {u"5€", "", U'€'},  // one byte of 0x80 or more: not a word character
        {u"\uF8F5", "", U'\uF8F5'},
        {u"한", "", U'한'},
        {u"\u30FB", "", U'\u30FB'},  // Windows has it only as a best fit
        {u"a\u200Bb", "", U'\u200B'},
        {u"a\xD800"
         u"b",
         "", U'\uFFFD'},  // a surrogate without its partner
        {u"\xDC00", "", U'\uFFFD'},
        {u"a\xD83D", "", U'\uFFFD'},
    };
    return cases;
}

std::string utf8Of(std::u16string_view utf16) {
    std::string utf8;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00U);
        }
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | c >> 18);
            utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

TEST(GbkText, FromUtf16AndFromUtf8) {
    for (const GbkCase& c : gbkCases()) {
        const std::string name = utf8Of(c.utf16);
        const GbkConversion fromUtf16 = gbkFromUtf16(c.utf16);
        EXPECT_EQ(fromUtf16.refused, c.refused) << name;
        EXPECT_EQ(fromUtf16.held(), c.refused == 0) << name;
        EXPECT_EQ(fromUtf16.text, c.gbk) << name;
        // UTF-8 cannot spell a lone surrogate: those cases are bytes that are not UTF-8 below.
        if (c.refused != U'\uFFFD') {
            const GbkConversion fromUtf8 = gbkFromUtf8(name);
            EXPECT_EQ(fromUtf8.refused, c.refused) << name;
            EXPECT_EQ(fromUtf8.text, c.gbk) << name;
        }
    }
    for (const std::string_view notUtf8 :
         {"a\xFF", "\xB1\xB1", "\xE4\xB8", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(gbkFromUtf8(notUtf8).refused, U'\uFFFD') << notUtf8;
    }
}

TEST(GbkText, NamesTheRefusedCharacter) {
    EXPECT_EQ(shownCharacter(U'😀'), "😀");
    // What would show as nothing is named by its number.
    EXPECT_EQ(shownCharacter(U'\u200B'), "U+200B");
    EXPECT_EQ(shownCharacter(U'\uFEFF'), "U+FEFF");
    EXPECT_EQ(describeCharacter(U'😀'), "'😀' (U+1F600)");
    EXPECT_EQ(describeCharacter(U'€'), "'€' (U+20AC)");
    EXPECT_EQ(describeCharacter(U'\uFFFD'), "'\uFFFD' (U+FFFD)");
    EXPECT_EQ(describeCharacter(U'\u200B'), "U+200B");
}

}  // namespace
}  // namespace quillmora
