#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/IndexTable.h"
#include "core/ZeroedArray.h"

namespace quillmora {

// The index of a word list: an `IndexTable` of its positions that grows fourfold as it fills.
// A list grows by import a million words at a time, and each step of growth takes fresh memory
// and places every entry again; with four times the room a step, a list of millions takes half
// the steps of doubling and is probed at a lower load, for at most twice the table.
class WordIndex {
  public:
    // Room for `items` positions without growing.
    void reserve(std::size_t items);
    // A hint: the table will likely hold about this many positions. Growth then takes two or
    // four times the room, whichever comes nearer to it, instead of always four.
    void expect(std::size_t items) noexcept { expected_ = items; }
    void clear() noexcept;
    [[nodiscard]] std::size_t size() const noexcept { return size_; }

    // Adds a position; the caller guarantees it is not in the table yet.
    void insert(std::int32_t position, std::uint64_t hash) {
        if (IndexTable::wouldOverfill(size_ + 1, slots_.size())) [[unlikely]] {
            rebuild(grownSize());
        }
        IndexTable::place(slots_.items(), IndexTable::slotFor(position, hash));
        ++size_;
    }

    // True when a position in the table holds a text equal to `text`.
    template <class TextAt>
    [[nodiscard]] bool contains(std::string_view text, std::uint64_t hash,
                                const TextAt& textAt) const {
        return !slots_.empty() && IndexTable::contains(slots_.items(), text, hash, textAt);
    }

    // Warms the cache line that a lookup of `hash` will read first.
    void prefetch(std::uint64_t hash) const noexcept { IndexTable::prefetch(slots_.items(), hash); }
    // See `IndexTable::likelyMatch`.
    [[nodiscard]] std::int32_t likelyMatch(std::uint64_t hash) const noexcept {
        return slots_.empty() ? -1 : IndexTable::likelyMatch(slots_.items(), hash);
    }

  private:
    static constexpr std::size_t kGrowth = 4;

    void rebuild(std::size_t slotCount);
    [[nodiscard]] std::size_t grownSize() const noexcept;

    ZeroedArray<IndexSlot> slots_;
    std::size_t size_ = 0;
    std::size_t expected_ = 0;
};

}  // namespace quillmora
