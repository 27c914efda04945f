#include "textio/ClipboardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmora {
namespace {

std::vector<std::string> itemsOf(const WordList& list) {
    std::vector<std::string> items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

// "北京", "上海" and "北京市" in code page 936.
const std::string kBeijing = "\xB1\xB1\xBE\xA9";
const std::string kShanghai = "\xC9\xCF\xBA\xA3";
const std::string kBeijingCity = kBeijing + "\xCA\xD0";

TEST(PastedLines, AreSplitAtEveryLineEndAndOfferedThroughTheSkipRule) {
    struct Case {
        std::u16string text;
        std::vector<std::string> items;
        PastedLines pasted;
    };
    const std::vector<Case> cases = {
        {u"a\r\nb\nc\rd", {"old", "a", "b", "c", "d"}, {4, 0, 0, 0}},
        {u"北京\n上海\n北京市\n", {"old", kBeijing, kShanghai, kBeijingCity}, {3, 0, 0, 0}},
        // Empty lines give nothing; a repeat, within the text or of the list, is not added.
        {u"\r\n\r\nx\r\n\n\rx\r\nold\r\n", {"old", "x"}, {1, 2, 0, 0}},
        // Nothing is trimmed: blanks and tabs are part of the word.
        {u" a\tb \r\n", {"old", " a\tb "}, {1, 0, 0, 0}},
        // A line with a character GBK cannot hold is left out whole; the others go in.
        {u"x😀y\r\n北京\r\n€\r\n", {"old", kBeijing}, {1, 0, 2, U'😀'}},
        {u"a\xD800", {"old"}, {0, 0, 1, 0xFFFD}},
        // A NUL ends the text.
        {std::u16string(u"a\0b", 3), {"old", "a"}, {1, 0, 0, 0}},
        {u"", {"old"}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        WordList list;
        list.append("old");
        list.select(0);
        const PastedLines pasted = appendPastedLines(c.text, list);
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(itemsOf(list), c.items) << shown;
        EXPECT_EQ(pasted.added, c.pasted.added) << shown;
        EXPECT_EQ(pasted.repeated, c.pasted.repeated) << shown;
        EXPECT_EQ(pasted.leftOut, c.pasted.leftOut) << shown;
        EXPECT_EQ(pasted.firstRefused, c.pasted.firstRefused) << shown;
        EXPECT_EQ(list.selection(), 0);
    }
}

TEST(PastedLines, AreWhatTheyShowAfterACopy) {
    WordList list;
    for (const std::string& word : {kBeijing, std::string("a b"), kShanghai + "\x80" + "1"}) {
        list.append(word);
    }
    EXPECT_EQ(itemAsText(list, 0), u"北京");
    EXPECT_EQ(itemAsText(list, 3), u"");
    const auto all = listAsText(list);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, u"北京\r\na b\r\n上海€1");
    // Back into a list, the copy gives the words that GBK holds; "€" is not a word character.
    WordList copy;
    const PastedLines pasted = appendPastedLines(*all, copy);
    EXPECT_EQ(itemsOf(copy), (std::vector<std::string>{kBeijing, "a b"}));
    EXPECT_EQ(pasted.leftOut, 1U);
    EXPECT_EQ(pasted.firstRefused, U'€');
}

TEST(ListAsText, IsRefusedAboveItsSizeInCodePage936) {
    WordList list;
    EXPECT_EQ(listAsText(list, 0), u"");
    list.append(kBeijing);
    list.append("ab");
    // Four bytes, CR LF, two bytes.
    EXPECT_EQ(listAsText(list, 8), u"北京\r\nab");
    EXPECT_FALSE(listAsText(list, 7));
}

}  // namespace
}  // namespace quillmora
