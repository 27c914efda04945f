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
