/*
 * Tests SortedWords over a WordList. startingWith yields the positions of words that begin with a
 * prefix, in byte order; find gives a word's list position or -1; hasEqualItems detects
 * duplicates. The second test checks positionsInByteOrder against a stable sort of the positions.
 */
#include "core/SortedWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quillmora {
namespace {

TEST(SortedWords, FindsWordsByTheirBytesAndByWhatTheyBeginWith) {
    WordList list;
    for (const char* w : {"ab", "b", "abc", "", "a", "\xB0\xA1", "abd", "ac"}) {
        list.append(w);
    }
    const SortedWords sorted(list);
    auto startingWith = [&](std::string_view prefix) {
        std::vector<std::string> words;
        for (const auto p : sorted.startingWith(prefix)) {
            words.push_back(list.itemAt(p));
        }
        return words;
    };
    using Words = std::vector<std::string>;
    EXPECT_EQ(startingWith("ab"), (Words{"ab", "abc", "abd"}));
    // Byte order puts "a" before "ab" and "abd" before "ac".
    EXPECT_EQ(startingWith("a"), (Words{"a", "ab", "abc", "abd", "ac"}));
    EXPECT_EQ(startingWith("abcd"), Words{});
    EXPECT_EQ(startingWith("\xB0"), Words{"\xB0\xA1"});
    // The empty prefix matches all eight words, the empty word included.
    EXPECT_EQ(startingWith("").size(), 8U);
    EXPECT_EQ(sorted.find("abc"), 2);
    // find answers with the position in the list, and "" was appended fourth.
    EXPECT_EQ(sorted.find(""), 3);
    EXPECT_EQ(sorted.find("abcd"), -1);
    EXPECT_FALSE(sorted.hasEqualItems());
    list.append("b");
    // A new SortedWords is built after the append, and the check uses that one.
    EXPECT_TRUE(SortedWords(list).hasEqualItems());
}

// The leading bytes decide most comparisons of the sort; the order must be the bytes' own,
// bytes of 0x80 and more included.
TEST(SortedWords, ByteOrderIsTheOrderOfTheBytes) {
    std::mt19937 random(7);
    WordList list;
    std::vector<std::string> words;
    for (int i = 0; i < 2000; ++i) {
        std::string w(random() % 12, 'a');
        for (char& c : w) {
            // The bytes lie on both sides of 0x80. std::string compares them as unsigned char, so
            // this test would catch a signed comparison.
            c = "a\x01\x7F\x80\xFF"[random() % 5];
        }
        words.push_back(w);
        list.append(w);
    }
    std::vector<WordList::Position> expected(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        expected[k] = static_cast<WordList::Position>(k);
    }
    // A stable sort keeps equal words in list order, which is the tie order expected here.
    std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) {
        return words[static_cast<std::size_t>(a)] < words[static_cast<std::size_t>(b)];
    });
    EXPECT_EQ(positionsInByteOrder(list), expected);
}

}  // namespace
}  // namespace quillmora
