/*
 * Checks WordList from the outside: it stores texts in append order, duplicates and empty text
 * included, and answers out-of-range positions with empty text or no change. Equality is byte for
 * byte. The skip rule refuses empty and already-present texts. The selection moves or clears as
 * items are removed. A lookup index must agree with a plain scan through random appends, removals
 * and clears. The batch append applies the skip rule one text at a time.
 */
#include "core/WordList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillmora {
namespace {

// Reads every position from 0 to count() - 1 through itemAt, so a test can compare the whole list
// with one vector.
std::vector<Text> itemsOf(const WordList& list) {
    std::vector<Text> items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

TEST(WordList, StoreKeepsOrderEmptyTextAndDuplicates) {
    WordList list;
    EXPECT_EQ(list.count(), 0);
    list.append("b");
    list.append("");
    list.append("a");
    list.append("b");
    // Plain append never checks for duplicates or empty text, so all four stay, in the order
    // given.
    EXPECT_EQ(itemsOf(list), (std::vector<Text>{"b", "", "a", "b"}));
    EXPECT_TRUE(list.contains(""));
    EXPECT_TRUE(list.contains("b"));
    EXPECT_FALSE(list.contains("c"));
}

TEST(WordList, AnItemAppendedFromTheListItselfSurvivesItsGrowth) {
    WordList list;
    list.append("first");
    for (int i = 0; i < 2000; ++i) {
        // The view points into the list's own storage, which this append may grow; the value
        // expected at position 2000 holds only if each append reads the whole view, even across
        // growth.
        list.appendKnownNew(list.viewAt(list.count() - 1), "x");
    }
    EXPECT_EQ(list.viewAt(2000), "first" + std::string(2000, 'x'));
    // Item 1000 is "first" plus 1000 x's; contains must find it although appendKnownNew skipped
    // the duplicate check.
    EXPECT_TRUE(list.contains(list.itemAt(1000)));
}

TEST(WordList, PositionsOutsideTheListAreHarmless) {
    WordList list;
    list.append("x");
    // -1, count() and kMaxCount all lie outside a one-item list.
    EXPECT_EQ(list.itemAt(-1), "");
    EXPECT_EQ(list.itemAt(1), "");
    EXPECT_EQ(list.itemAt(WordList::kMaxCount), "");
    list.removeAt(-1);
    list.removeAt(1);
    EXPECT_EQ(itemsOf(list), std::vector<Text>{"x"});
}

TEST(WordList, EqualityIsExactBytes) {
    WordList list;
    list.append("abc");
    list.append("\xB0\xA1 word");  // GBK 啊 followed by an ordinary space
    // Each probe differs from a stored item only by case, an added or missing byte, or the space
    // of the second item replaced by other bytes.
    for (const char* other : {"ABC", " abc", "abc ", "ab", "abcd", "\xB0\xA1\xA1\xA1word"}) {
        EXPECT_FALSE(list.contains(other)) << other;
    }
    EXPECT_TRUE(list.contains("abc"));
    EXPECT_TRUE(list.contains(std::string_view("\xB0\xA1 word")));
}

TEST(WordList, SkipRule) {
    WordList list;
    // Empty text is skipped even in an empty list; after the loop, a text already stored is
    // skipped too, which is why the second "a" was dropped.
    EXPECT_TRUE(list.isSkipped(""));
    EXPECT_FALSE(list.isSkipped("a"));
    for (const char* text : {"a", "b", "a"}) {
        if (!list.isSkipped(text)) {
            list.append(text);
        }
    }
    EXPECT_EQ(itemsOf(list), (std::vector<Text>{"a", "b"}));
    EXPECT_TRUE(list.isSkipped("a"));
    EXPECT_TRUE(list.isSkipped(""));
}

TEST(WordList, SelectionFollowsTheStore) {
    WordList list;
    EXPECT_EQ(list.selection(), WordList::kNoSelection);
    for (const char* text : {"a", "b", "c", "d"}) {
        list.append(text);
    }
    list.select(2);
    list.append("e");
    EXPECT_EQ(list.selection(), 2);
    list.removeAt(0);  // the selected item moves up with the others
    EXPECT_EQ(list.selection(), 1);
    EXPECT_EQ(list.itemAt(list.selection()), "c");
    // Position 3 is now "e", after the selected "c", so the selection stays at 1.
    list.removeAt(3);
    EXPECT_EQ(list.selection(), 1);
    // Removing the selected item itself clears the selection rather than moving it to a neighbour.
    list.removeAt(1);
    EXPECT_EQ(list.selection(), WordList::kNoSelection);
    // Only "b" and "d" remain, so position 7 cannot be selected.
    list.select(7);
    EXPECT_EQ(list.selection(), WordList::kNoSelection);
    list.select(0);
    list.clear();
    EXPECT_EQ(list.selection(), WordList::kNoSelection);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.contains("b"));
}

// The index must answer exactly as a scan of the items would, through every mix of appends,
// removals, unindexed appends and clears.
TEST(WordList, IndexAgreesWithAScanThroughRandomChanges) {
    // A fixed seed replays the same 20000 steps each run; `model` is the reference that a linear
    // scan answers from.
    std::mt19937 random(7);
    WordList list;
    std::vector<Text> model;
    // Words of zero to three letters from 'a' to 'c' give only 40 distinct texts, so duplicates,
    // hits and the empty word come up often.
    auto randomWord = [&random] {
        std::string word(random() % 4, 'a');
        for (char& c : word) {
            c = static_cast<char>('a' + random() % 3);
        }
        return word;
    };
    for (int step = 0; step < 20000; ++step) {
        // 45% appendIfNew, 15% append, 10% appendKnownNew, 25% removal, 1% clear; the last 4
        // values change nothing and only probe.
        const auto action = random() % 100;
        const std::string word = randomWord();
        if (action < 45) {
            const bool expected =
                !word.empty() && std::find(model.begin(), model.end(), word) == model.end();
            ASSERT_EQ(list.appendIfNew(word), expected);
            if (expected) {
                model.push_back(word);
            }
        } else if (action < 60) {
            // This can add a second copy; removing one copy later must still leave contains true
            // for the other.
            list.append(word);
            model.push_back(word);
        } else if (action < 70) {
            if (std::find(model.begin(), model.end(), word) == model.end() && !word.empty()) {
                // appendKnownNew is called only when its text is non-empty and absent, the case
                // its name promises.
                list.appendKnownNew(word);
                model.push_back(word);
            }
        } else if (action < 95) {
            if (!model.empty()) {
                const auto p = static_cast<WordList::Position>(random() % model.size());
                list.removeAt(p);
                model.erase(model.begin() + p);
            }
        } else if (action < 96) {
            list.clear();
            model.clear();
        }
        const std::string probe = randomWord();
        ASSERT_EQ(list.contains(probe), std::find(model.begin(), model.end(), probe) != model.end())
            << "step " << step;
    }
    EXPECT_EQ(itemsOf(list), model);
}

TEST(WordList, AppendEachIfNewIsTheSkipRuleInOrder) {
    WordList list;
    list.append("b");
    const std::vector<std::string_view> texts{"a", "", "b", "c", "a", "d", "c"};
    // Longer than one look-ahead batch, with repeats across the batch boundary.
    std::vector<std::string_view> many;
    std::vector<std::string> storage;
    for (int i = 0; i < 100; ++i) {
        storage.push_back(std::string("w").append(std::to_string(i % 37)));
    }
    for (const auto& s : storage) {
        many.push_back(s);
    }
    // "" and the stored "b" are skipped, and so are the second "a" and "c", leaving b, a, c, d.
    list.appendEachIfNew(texts);
    EXPECT_EQ(itemsOf(list), (std::vector<Text>{"b", "a", "c", "d"}));
    list.appendEachIfNew(many);
    // i % 37 repeats w0 to w36, so the 100 texts hold 37 distinct words after the 4 already
    // stored.
    EXPECT_EQ(list.count(), 4 + 37);
    EXPECT_EQ(list.itemAt(4), "w0");
    // w36 first appears at i = 36, landing after the 4 earlier items at position 40.
    EXPECT_EQ(list.itemAt(40), "w36");
}

}  // namespace
}  // namespace quillmora
