#include "core/WordIndex.h"

namespace quillmora {

void WordIndex::reserve(std::size_t items) {
    if (IndexTable::slotsFor(items) > slots_.size()) {
        rebuild(IndexTable::slotsFor(items));
    }
}

void WordIndex::clear() noexcept {
    decltype(slots_)().swap(slots_);
    size_ = 0;
}

void WordIndex::insert(std::int32_t position, std::uint64_t hash) {
    if (IndexTable::wouldOverfill(size_ + 1, slots_.size())) {
        rebuild(IndexTable::slotsFor(size_ + 1));
    }
    IndexTable::place(slots_, IndexTable::slotFor(position, hash));
    ++size_;
}

void WordIndex::rebuild(std::size_t slotCount) {
    std::vector<IndexSlot, LargeAllocator<IndexSlot>> old(slotCount);
    old.swap(slots_);
    for (const IndexSlot& slot : old) {
        if (slot.positionPlusOne != 0) {
            IndexTable::place(slots_, slot);
        }
    }
}

}  // namespace quillmora
