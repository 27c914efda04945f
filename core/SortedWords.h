#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/IndexTable.h"
#include "core/WordList.h"
#include "core/ZeroedArray.h"

namespace quillmora {

// A list's positions in byte order of their words; equal words keep their list order.
std::vector<WordList::Position> positionsInByteOrder(const WordList& words);

// The first eight bytes of a word as a number that orders as the bytes do (zeros after a
// shorter word): words whose numbers differ are in the order of their numbers.
std::uint64_t leadingBytes(std::string_view word) noexcept;

// The words of a list looked up by their bytes: those that begin with some bytes are one range
// of the byte order, found by two binary searches, and the one equal to some bytes is found
// through a hash index. The list must not change while this lives.
class SortedWords {
  public:
    using Position = WordList::Position;

    explicit SortedWords(const WordList& words);

    // The positions of the words that begin with `prefix` (equal ones included), in byte order.
    [[nodiscard]] std::span<const Position> startingWith(std::string_view prefix) const;
    // The position of the word equal to `text`, or -1. Of equal words, any one.
    [[nodiscard]] Position find(std::string_view text) const;
    [[nodiscard]] bool hasEqualItems() const noexcept { return equalItems_; }

  private:
    const WordList& words_;
    std::vector<Position> order_;
    ZeroedArray<IndexSlot> slots_;
    bool equalItems_ = false;
};

}  // namespace quillmora
