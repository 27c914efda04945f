// textio's code page 936 held against Windows' own: every two-byte code both ways, the single
// bytes, and every character of the Basic Multilingual Plane without best fit.
#include <windows.h>

#include <gtest/gtest.h>

#include "textio/CodePage936.h"

namespace quillmora {
namespace {

constexpr UINT kCodePage936 = 936;

TEST(CodePage936OfWindows, EveryCodeDecodesAsWindowsDecodesIt) {
    int codes = 0;
    // Leads 0x81 to 0xFE each start two-byte codes; 0x80 and 0xFF stand alone, so each is checked
    // to encode back to itself from the character Windows decodes it to.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        const char single = static_cast<char>(lead);
        wchar_t wide[4] = {};
        // Every lone byte must decode to exactly one UTF-16 unit, which the single-byte branch
        // below reads from wide[0].
        ASSERT_EQ(MultiByteToWideChar(kCodePage936, 0, &single, 1, wide, 4), 1);
        if (lead == 0x80 || lead == 0xFF) {
            EXPECT_EQ(codePage936Code(wide[0]), lead) << std::hex << lead;
            continue;
        }
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[2] = {single, static_cast<char>(trail)};
            const int n = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, pair, 2, wide, 4);
            const char16_t ours = characterOfTwoByteCode(static_cast<unsigned char>(lead),
                                                         static_cast<unsigned char>(trail));
            // 0x7F lies inside the trail range but is no trail byte: only our table is checked
            // here, and it must give 0, while Windows' count is not checked.
            if (trail == 0x7F) {
                EXPECT_EQ(ours, 0);
                continue;
            }
            ASSERT_EQ(n, 1) << std::hex << lead << trail;
            EXPECT_EQ(ours, static_cast<char16_t>(wide[0])) << std::hex << lead << trail;
            ++codes;
        }
    }
    // Leads 0x81 to 0xFE are 126, and trails 0x40 to 0xFE less 0x7F are 190, giving 23940 codes.
    EXPECT_EQ(codes, 126 * 190);
}

TEST(CodePage936OfWindows, EveryCharacterEncodesAsWindowsEncodesIt) {
    int held = 0;
    for (unsigned c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const auto wide = static_cast<wchar_t>(c);
        char bytes[4] = {};
        BOOL defaulted = FALSE;
        // With WC_NO_BEST_FIT_CHARS a character with no exact code is given the default character
        // and flagged in defaulted, so it counts as unmapped and ours must be 0.
        const int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 4,
                                          nullptr, &defaulted);
        const std::uint16_t ours = codePage936Code(c);
        if (n <= 0 || defaulted) {
            EXPECT_EQ(ours, 0) << std::hex << c;
            continue;
        }
        // The lead byte goes in the high eight bits, so bytes 0xB1 0xB1 give 0xB1B1.
        const unsigned windows = n == 1 ? static_cast<unsigned char>(bytes[0])
                                        : static_cast<unsigned char>(bytes[0]) << 8 |
                                              static_cast<unsigned char>(bytes[1]);
        EXPECT_EQ(ours, windows) << std::hex << c;
        // Characters below 0x80 are left out of the count, which ties this test to the first one's
        // 23940 two-byte codes.
        held += c >= 0x80 ? 1 : 0;
    }
    EXPECT_EQ(held, 126 * 190 + 2);  // the two-byte codes, "€" and U+F8F5
}

}  // namespace
}  // namespace quillmora
