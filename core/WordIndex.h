#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/IndexTable.h"
#include "core/LargeAllocator.h"

namespace quillmora {

// The index of a word list: an `IndexTable` of its positions that doubles as it fills.
class WordIndex {
  public:
    // Room for `items` positions without growing.
    void reserve(std::size_t items);
    void clear() noexcept;
    [[nodiscard]] std::size_t size() const noexcept { return size_; }

    // Adds a position; the caller guarantees it is not in the table yet.
    void insert(std::int32_t position, std::uint64_t hash) {
        if (IndexTable::wouldOverfill(size_ + 1, slots_.size())) [[unlikely]] {
            rebuild(IndexTable::slotsFor(size_ + 1));
        }
        IndexTable::place(slots_, IndexTable::slotFor(position, hash));
        ++size_;
    }

    // True when a position in the table holds a text equal to `text`.
    template <class TextAt>
    [[nodiscard]] bool contains(std::string_view text, std::uint64_t hash,
                                const TextAt& textAt) const {
        return !slots_.empty() && IndexTable::contains(slots_, text, hash, textAt);
    }

    // Warms the cache line that a lookup of `hash` will read first.
    void prefetch(std::uint64_t hash) const noexcept {
        if (!slots_.empty()) {
            __builtin_prefetch(&slots_[IndexTable::tagOf(hash) & (slots_.size() - 1)]);
        }
    }

  private:
    void rebuild(std::size_t slotCount);

    std::vector<IndexSlot, LargeAllocator<IndexSlot>> slots_;
    std::size_t size_ = 0;
};

}  // namespace quillmora
