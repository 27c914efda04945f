#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"
#include "textio/CodePage936.h"
#include "ui/qt/GbkCodec.h"
#include "ui/qt/WordFieldGuard.h"

namespace quillmora::qt {
namespace {

struct RoundTrip {
    const char* utf8;
    const char* gbk;
};

TEST(GbkCodec, DecodesAndEncodesCodePage936) {
    const RoundTrip cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"主词", "\xD6\xF7\xB4\xCA"},
        {"回车符", "\xBB\xD8\xB3\xB5\xB7\xFB"},
        {"€", "\x80"},                 // code page 936 has the euro sign at 0x80
        {"\xE3\x80\x80", "\xA1\xA1"},  // ideographic space
        {"镕", "\xE9\x46"},            // GBK beyond GB 2312, second byte below 0x80
        {"a\tb", "a\tb"},
    };
    for (const RoundTrip& c : cases) {
        const QString decoded = decodeGbk(c.gbk);
        EXPECT_EQ(decoded, QString::fromUtf8(c.utf8)) << c.utf8;
        EXPECT_EQ(encodeGbk(decoded), Text(c.gbk)) << c.utf8;
    }
}

// The program's GBK in Qt (ICU's) and textio's code page 936 are one table: every two-byte code,
// the single bytes, and every character of the Basic Multilingual Plane.
TEST(GbkCodec, IsTheCodePageOfTextio) {
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        if (lead == 0x80 || lead == 0xFF) {
            const QString single = decodeGbk(std::string(1, static_cast<char>(lead)));
            ASSERT_EQ(single.size(), 1);
            EXPECT_EQ(codePage936Code(single.at(0).unicode()), lead);
            continue;
        }
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const QString qt =
                decodeGbk(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            ASSERT_EQ(qt.size(), 1) << std::hex << lead << trail;
            EXPECT_EQ(characterOfTwoByteCode(static_cast<unsigned char>(lead),
                                             static_cast<unsigned char>(trail)),
                      qt.at(0).unicode())
                << std::hex << lead << trail;
        }
    }
    for (char16_t c = 0x80; c != 0; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::optional<Text> qt = encodeGbk(QString(QChar(c)));
        const std::uint16_t ours = codePage936Code(c);
        if (!qt) {
            EXPECT_EQ(ours, 0) << std::hex << int{c};
            continue;
        }
        const auto& bytes = *qt;
        ASSERT_TRUE(bytes.size() == 1 || bytes.size() == 2) << std::hex << int{c};
        const unsigned code = bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                                                : static_cast<unsigned char>(bytes[0]) << 8 |
                                                      static_cast<unsigned char>(bytes[1]);
        EXPECT_EQ(ours, code) << std::hex << int{c};
    }
}

TEST(GbkCodec, RefusesWhatGbkCannotHoldAndRecoversAfterIt) {
    for (const char* outside : {"😀", "•", "ÿ", "한국", "词™"}) {
        EXPECT_EQ(encodeGbk(QString::fromUtf8(outside)), std::nullopt) << outside;
    }
    // A failed text must not spoil the next one.
    EXPECT_EQ(encodeGbk(QStringLiteral("主词")), Text("\xD6\xF7\xB4\xCA"));
}

TEST(GbkCodec, ShowsBytesThatAreNotGbkWithoutTouchingTheRest) {
    const QString decoded = decodeGbk(
        "a\x81"
        "b\xD6\xF7");
    EXPECT_TRUE(decoded.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(decoded.endsWith(QStringLiteral("主")));
    EXPECT_EQ(decodeGbk("\xD6\xF7"), QStringLiteral("主"));
}

// A word field asks the shell's rule before it takes a key, a commit or a paste, and keeps its
// text when the rule refuses.
TEST(WordFieldGuard, AsksTheRuleBeforeTheFieldChanges) {
    qt::RecordedEvents events;
    QLineEdit field;
    guardWordField(field, events);
    field.show();
    qt::commitText(field, QStringLiteral("主词"));
    EXPECT_EQ(field.text(), QStringLiteral("主词"));
    EXPECT_TRUE(events.reports.empty());
    for (const char* refused : {"😀", "€", "•"}) {
        qt::commitText(field, QString::fromUtf8(refused));
        EXPECT_EQ(field.text(), QStringLiteral("主词")) << refused;
    }
    EXPECT_EQ(events.reports, (std::vector<std::string>{"refused", "refused", "refused"}));
    // A paste goes the same way.
    QApplication::clipboard()->setText(QString::fromUtf8("尾😀"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("主词"));
    QApplication::clipboard()->setText(QStringLiteral("尾"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("主词尾"));
    EXPECT_EQ(wordFieldText(field.text()), "\xD6\xF7\xB4\xCA\xCE\xB2");
}

}  // namespace
}  // namespace quillmora::qt
