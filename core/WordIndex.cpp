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
