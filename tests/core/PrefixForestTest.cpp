/*
 * Tests PrefixForest, which links each word of a WordList to its longest prefix among the other
 * words and groups linked words into trees. The tests check the parents and trees by list
 * position, the ancestor-pair count and the rank within a tree, and the words that are prefixes of
 * a given text.
 */
#include "core/PrefixForest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmora {
namespace {

// Uses append rather than appendIfNew, so equal words keep separate positions; the equal-word
// cases need this.
WordList listOf(const std::vector<std::string>& words) {
    WordList list;
    for (const auto& w : words) {
        list.append(w);
    }
    return list;
}

// Each word's parent and tree, by list position: the parent as a word, "-" for none.
struct Shape {
    std::vector<std::string> parents;
    std::vector<std::int32_t> trees;
};

// order() lists list positions in the forest's own order, and parentAt(k) is an index into that
// same order or kNone. The parent's word is therefore reached through order() a second time. For
// {"ac","a","ab"} both "ac" and "ab" map to "a".
Shape shapeOf(const WordList& list, const PrefixForest& forest) {
    Shape shape;
    std::vector<std::string> parentOfPosition(static_cast<std::size_t>(list.count()));
    for (std::size_t k = 0; k < forest.order().size(); ++k) {
        const std::int32_t parent = forest.parentAt(k);
        parentOfPosition[static_cast<std::size_t>(forest.order()[k])] =
            parent == PrefixForest::kNone
                ? "-"
                : list.itemAt(forest.order()[static_cast<std::size_t>(parent)]);
    }
    shape.parents = parentOfPosition;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        // treeOf takes a list position; the cases show -1 for a word with no prefix relation at
        // all.
        shape.trees.push_back(forest.treeOf(p));
    }
    return shape;
}

TEST(PrefixForest, ParentsAreTheLongestPrefixAndTreesTheirRuns) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> parents;
        std::vector<std::int32_t> trees;
    };
    // In the fifth case the tree holding "a" gets id 0 and the tree holding "b" gets id 1, while
    // "bd" joins b's tree.
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{"a"}, {"-"}, {-1}},
        {{"b", "a", "c"}, {"-", "-", "-"}, {-1, -1, -1}},
        // "ac" is not next to "a" in byte order, and still a's child.
        {{"ac", "a", "ab"}, {"a", "-", "a"}, {0, 0, 0}},
        {{"abc", "a", "b", "ab", "bd"}, {"ab", "-", "-", "a", "b"}, {0, 0, 1, 0, 1}},
        // Of equal words the earlier is the parent of the later.
        {{"x", "x", "xy"}, {"-", "x", "x"}, {0, 0, 0}},
        // The empty word is a prefix of every word.
        {{"q", "", "r"}, {"", "-", ""}, {0, 0, 0}},
        {{"\xB1\xB1", "\xB1\xB1\xBE\xA9", "\xB1"}, {"\xB1", "\xB1\xB1", "-"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const WordList list = listOf(c.words);
        const PrefixForest forest(list);
        const Shape shape = shapeOf(list, forest);
        EXPECT_EQ(shape.parents, c.parents) << c.words.size();
        EXPECT_EQ(shape.trees, c.trees) << c.words.size();
    }
}

// Ancestor pairs: "ab" has one ancestor, and "abc" and "abd" have two each, giving 5. "z" relates
// to no word, so it forms no tree, and only one tree is left.
TEST(PrefixForest, CountsEachWordWithEachAncestor) {
    const WordList list = listOf({"a", "ab", "abc", "abd", "z"});
    const PrefixForest forest(list);
    ASSERT_EQ(forest.trees().size(), 1U);
    EXPECT_EQ(forest.trees()[0].ancestorPairs, 1U + 2U + 2U);
    EXPECT_EQ(forest.rankInTree(0), 0U);
    // Position 3 is "abd", the fourth of a, ab, abc, abd in the tree.
    EXPECT_EQ(forest.rankInTree(3), 3U);
}

TEST(PrefixForest, FindsTheWordsThatArePrefixesOfAText) {
    const WordList list =
        listOf({"ab", "a", "abc", "b", "abd", "abcde", "", "ab", "xyzxyzxyz", "xyzxyzxy"});
    const PrefixForest forest(list);
    // Words are gathered in callback order: the longest prefix first, down to the empty word, and
    // each equal word is reported on its own.
    auto prefixesOf = [&](std::string_view text) {
        std::vector<std::string> found;
        forest.forEachPrefixOf(text,
                               [&](WordList::Position p) { found.push_back(list.itemAt(p)); });
        return found;
    };
    using Words = std::vector<std::string>;
    EXPECT_EQ(prefixesOf("abcdx"), (Words{"abc", "ab", "ab", "a", ""}));
    EXPECT_EQ(prefixesOf("abd"), (Words{"abd", "ab", "ab", "a", ""}));
    EXPECT_EQ(prefixesOf("ac"), (Words{"a", ""}));
    EXPECT_EQ(prefixesOf("c"), (Words{""}));
    EXPECT_EQ(prefixesOf(""), (Words{""}));
    // Words longer than eight bytes are told apart past their leading bytes.
    EXPECT_EQ(prefixesOf("xyzxyzxyzz"), (Words{"xyzxyzxyz", "xyzxyzxy", ""}));
    // "xyzxyzxya" shares the first eight bytes of the nine-byte word, but only the eight-byte word
    // is a prefix of it.
    EXPECT_EQ(prefixesOf("xyzxyzxya"), (Words{"xyzxyzxy", ""}));
}

}  // namespace
}  // namespace quillmora
