#include "textio/CodePage936.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "textio/Unicode.h"

namespace quillmora {
namespace {

TEST(CodePage936, TwoByteCodesAsWindowsHasThem) {
    struct Case {
        unsigned char lead;
        unsigned char trail;
        char16_t character;
    };
    for (const Case c : std::initializer_list<Case>{
             {0x81, 0x40, u'丂'},  // the first code of GBK
             {0xD6, 0xD0, u'中'},
             {0xB1, 0xB1, u'北'},
             {0xA1, 0xA1, u'\u3000'},  // the ideographic space
             {0xA1, 0xA4, u'\u00B7'},  // the middle dot, as Windows maps it
             {0xA1, 0xAA, u'\u2014'},
             {0xA3, 0xC1, u'Ａ'},
             {0xFE, 0x4F, u'\uFA29'},  // a compatibility ideograph
             {0xAA, 0xA1, u'\uE000'},  // the user-defined areas, in Windows' order
             {0xF8, 0xA1, u'\uE234'},
             {0xA1, 0x40, u'\uE4C6'},
             {0xA2, 0xAB, u'\uE766'},  // then the codes left over
             {0xFE, 0xFE, u'\uE4C5'},
             {0xFE, 0xA0, u'\uE864'},
         }) {
        EXPECT_EQ(characterOfTwoByteCode(c.lead, c.trail), c.character)
            << std::hex << int{c.lead} << int{c.trail};
    }
    // No second byte of 0x7F or below 0x40, no first byte outside 0x81 to 0xFE.
    for (const auto& [lead, trail] :
         {std::pair{0x81, 0x7F}, std::pair{0x81, 0x3F}, std::pair{0x80, 0x40},
          std::pair{0xFF, 0xA1}, std::pair{0xB0, 0xFF}, std::pair{0xB0, 0x0D}}) {
        EXPECT_EQ(characterOfTwoByteCode(static_cast<unsigned char>(lead),
                                         static_cast<unsigned char>(trail)),
                  0)
            << std::hex << lead << trail;
    }
}

TEST(CodePage936, EveryCodeHasOneCharacterAndBack) {
    std::set<char16_t> characters;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const char16_t c = characterOfTwoByteCode(static_cast<unsigned char>(lead),
                                                      static_cast<unsigned char>(trail));
            ASSERT_NE(c, 0) << std::hex << lead << trail;
            EXPECT_EQ(codePage936Code(c), lead << 8 | trail) << std::hex << lead << trail;
            characters.insert(c);
        }
    }
    EXPECT_EQ(characters.size(), 126U * 190U);
}

TEST(CodePage936, CodesOfCharacters) {
    EXPECT_EQ(codePage936Code(U'A'), 0x41);
    EXPECT_EQ(codePage936Code(U'\n'), 0x0A);
    EXPECT_EQ(codePage936Code(U'€'), 0x80);
    EXPECT_EQ(codePage936Code(U'\uF8F5'), 0xFF);
    EXPECT_EQ(codePage936Code(U'中'), 0xD6D0);
    EXPECT_EQ(codePage936Code(U'·'), 0xA1A4);
    // Not held: what Windows has only as a best fit, other scripts, emoji, surrogates.
    for (const char32_t c : {U'\u30FB', U'À', U'한', U'😀', U'\U00020000', char32_t{0xD800},
                             char32_t{0xFFFD}, char32_t{0x110000}}) {
        EXPECT_EQ(codePage936Code(c), 0) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(CodePage936, ToUtf8AndUtf16) {
    struct Case {
        std::string cp936;
        std::string utf8;
    };
    for (const auto& c : std::initializer_list<Case>{
             {"", ""},
             {"\xB1\xB1\xBE\xA9\r\nab\r\n", "北京\r\nab\r\n"},
             {"\x80"
              "5",
              "€5"},
             {"\xFF", "\uF8F5"},
             {"\xAA\xA1", "\uE000"},
             {"a\xB0", "a\uFFFD"},        // a first byte at the end
             {"\xB0\r\n", "\uFFFD\r\n"},  // the byte after it is read afresh
             {"\x81\x7F"
              "a",
              "\uFFFD\x7F"
              "a"},
         }) {
        std::string utf8 = "x";
        appendUtf8OfCodePage936(c.cp936, utf8);
        EXPECT_EQ(utf8, "x" + c.utf8) << c.cp936;
        // The clipboard's UTF-16 says the same.
        std::u16string utf16 = u"x";
        appendUtf16OfCodePage936(c.cp936, utf16);
        EXPECT_EQ(utf16, u"x" + utf16FromUtf8(c.utf8)) << c.cp936;
    }
}

TEST(CodePage936, FirstBrokenCharacter) {
    EXPECT_EQ(firstBrokenCharacter(""), std::string_view::npos);
    EXPECT_EQ(firstBrokenCharacter("ab\xB1\xB1\x80\xFF"
                                   "c"),
              std::string_view::npos);
    EXPECT_EQ(firstBrokenCharacter("ab\xB1"), 2U);
    EXPECT_EQ(firstBrokenCharacter("\xB1\xB1\xB0\r\n"), 2U);
    EXPECT_EQ(firstBrokenCharacter("\x81\x7F"), 0U);
}

}  // namespace
}  // namespace quillmora
