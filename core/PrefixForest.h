#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/WordList.h"

namespace quillmora {

// The words of a list arranged by prefix. A word's parent is the longest other word that is a
// prefix of it (of equal words, the earlier is the parent of the later), so a word's ancestors
// are exactly the list's words that are prefixes of it. A tree is a word that has extensions,
// together with all of them; a word with no prefix and no extension is in no tree. In byte
// order a tree is one run of words: everything between a word and its extension starts with it.
// The list must not change while this lives.
class PrefixForest {
  public:
    using Position = WordList::Position;
    static constexpr std::int32_t kNone = -1;

    struct Tree {
        std::size_t begin;  // the tree's words are [begin, end) of the byte order
        std::size_t end;
        std::uint64_t ancestorPairs;  // pairs of a word and one of its ancestors
    };

    explicit PrefixForest(const WordList& words);

    // The list's positions in byte order; "index" below means a place in this order.
    [[nodiscard]] std::span<const Position> order() const noexcept { return order_; }
    // The index of the parent of the word at an index, or kNone.
    [[nodiscard]] std::int32_t parentAt(std::size_t index) const noexcept {
        return parents_[index];
    }
    [[nodiscard]] std::span<const Tree> trees() const noexcept { return trees_; }
    // The tree of the word at a list position, or kNone.
    [[nodiscard]] std::int32_t treeOf(Position position) const noexcept {
        return treeOfPosition_[static_cast<std::size_t>(position)];
    }
    // The place of the word at a list position within its tree (index minus the tree's begin).
    [[nodiscard]] std::size_t rankInTree(Position position) const noexcept {
        const auto p = static_cast<std::size_t>(position);
        return indexOf_[p] - trees_[static_cast<std::size_t>(treeOfPosition_[p])].begin;
    }

    // Calls `word(position)` for every word of the list that is a prefix of `text`, the equal
    // word included, longest first.
    template <class Word>
    void forEachPrefixOf(std::string_view text, const Word& word) const {
        // Every word that is a prefix of the text sorts at or before it, and so does everything
        // between such a word and the text: the last word at or before the text extends every
        // one of them, and they are among its ancestors.
        std::int32_t k = lastAtOrBefore(text);
        while (k != kNone && !text.starts_with(viewAt(k))) {
            k = parents_[static_cast<std::size_t>(k)];
        }
        for (; k != kNone; k = parents_[static_cast<std::size_t>(k)]) {
            word(order_[static_cast<std::size_t>(k)]);
        }
    }

  private:
    [[nodiscard]] std::string_view viewAt(std::int32_t index) const noexcept {
        return words_.viewAt(order_[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] std::int32_t lastAtOrBefore(std::string_view text) const;

    const WordList& words_;
    std::vector<Position> order_;
    std::vector<std::uint64_t> leadingBytes_;  // by index, see `leadingBytes`
    std::vector<std::int32_t> parents_;        // by index
    std::vector<Tree> trees_;
    std::vector<std::int32_t> treeOfPosition_;  // by list position
    std::vector<std::size_t> indexOf_;          // by list position
};

}  // namespace quillmora
