#include "core/WordIndex.h"

namespace quillmora {

void WordIndex::reserve(std::size_t items) {
    if (IndexTable::slotsFor(items) > slots_.size()) {
        rebuild(IndexTable::slotsFor(items));
    }
}

void WordIndex::clear() noexcept {
    slots_ = {};
    size_ = 0;
}

std::size_t WordIndex::grownSize() const noexcept {
    const std::size_t least = IndexTable::slotsFor(size_ + 1);
    std::size_t grown = slots_.size() * kGrowth;
    // Doubling suffices when the expected size fits: the other half would be fresh memory
    // that is cleared and never filled.
    if (expected_ > size_ && IndexTable::slotsFor(expected_) <= slots_.size() * 2) {
        grown = slots_.size() * 2;
    }
    return std::max(least, grown);
}

void WordIndex::rebuild(std::size_t slotCount) {
    ZeroedArray<IndexSlot> old(slotCount);
    std::swap(old, slots_);
    for (const IndexSlot& slot : old.items()) {
        if (slot.positionPlusOne != 0) {
            IndexTable::place(slots_.items(), slot);
        }
    }
}

}  // namespace quillmora
