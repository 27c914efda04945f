#include "core/WordList.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "core/SystemMemory.h"
#include "core/TextHash.h"

namespace quillmora {

void WordList::pushItem(std::string_view text, std::string_view more) {
    if (isFull()) {
        throw std::length_error("word list full");
    }
    arena_.append(text.data(), text.size());
    if (!more.empty()) {
        arena_.append(more.data(), more.size());
    }
    starts_.push_back(arena_.size());
}

void WordList::append(std::string_view text) {
    if (!indexCurrent_) {
        distinct_ = false;  // not worth an index just to know
        pushItem(text);
        return;
    }
    const std::uint64_t hash = hashText(text);
    distinct_ = distinct_ && !index_.contains(text, hash, [this](Position p) { return viewAt(p); });
    pushItem(text);
    index_.insert(count() - 1, hash);
}

void WordList::appendKnownNew(std::string_view text) {
    pushItem(text);
    dropIndex();
}

void WordList::appendKnownNew(std::string_view first, std::string_view second) {
    pushItem(first, second);
    dropIndex();
}

void WordList::dropIndex() noexcept {
    if (indexCurrent_) {
        indexCurrent_ = false;
        index_.clear();
    }
}

void WordList::removeAt(Position position) {
    if (position < 0 || position >= count()) {
        return;
    }
    const auto i = static_cast<std::size_t>(position);
    const std::uint64_t begin = starts_[i];
    const std::uint64_t length = starts_[i + 1] - begin;
    arena_.erase(begin, begin + length);
    starts_.erase(i + 1, i + 2);
    for (std::size_t k = i + 1; k < starts_.size(); ++k) {
        starts_[k] -= length;
    }
    if (selection_ == position) {
        selection_ = kNoSelection;
    } else if (selection_ > position) {
        --selection_;  // the selected item moved up with the others
    }
    indexCurrent_ = false;
    index_.clear();
}

void WordList::clear() {
    arena_ = {};
    starts_ = startsOfNoItem();
    selection_ = kNoSelection;
    index_.clear();
    indexCurrent_ = true;
    distinct_ = true;
}

void WordList::select(Position position) noexcept {
    selection_ = (position >= 0 && position < count()) ? position : kNoSelection;
}

void WordList::reserve(std::size_t items, std::size_t bytes) {
    starts_.reserveMore(items);
    arena_.reserveMore(bytes);
}

void WordList::expectItems(std::size_t items) {
    index_.expect(items);
    // Where room never written costs nothing, the starts take room for all of them at once
    // rather than being copied each time they double; a guess too high costs nothing either.
    const auto held = static_cast<std::size_t>(count());
    if (unwrittenRoomIsFree() && items > held) {
        try {
            starts_.reserveMore(items - held);
        } catch (const std::bad_alloc&) {
            // only a hint: the starts grow as they go
        }
    }
}

void WordList::releaseSpareRoom() {
    if (unwrittenRoomIsFree()) {
        return;  // a copy would only write the kept bytes once more, into fresh memory
    }
    // Only worth a copy when the spare room is large, and larger than what is kept.
    constexpr std::size_t kWorthReleasing = std::size_t{16} << 20;
    auto release = [](auto& items) {
        const std::size_t spare = (items.capacity() - items.size()) * sizeof(items[0]);
        if (spare > kWorthReleasing && spare > items.size() * sizeof(items[0])) {
            items.shrinkToFit();
        }
    };
    release(arena_);
    release(starts_);
}

void WordList::ensureIndex() const {
    if (indexCurrent_) {
        return;
    }
    index_.clear();
    index_.reserve(static_cast<std::size_t>(count()));
    // Hash a batch ahead and prefetch its slots, so the inserts do not wait on one cache miss
    // at a time.
    constexpr Position kAhead = 16;
    std::array<std::uint64_t, kAhead> hashes{};
    for (Position begin = 0; begin < count(); begin += kAhead) {
        const Position n = std::min(kAhead, count() - begin);
        for (Position k = 0; k < n; ++k) {
            hashes[static_cast<std::size_t>(k)] = hashText(viewAt(begin + k));
            index_.prefetch(hashes[static_cast<std::size_t>(k)]);
        }
        for (Position k = 0; k < n; ++k) {
            index_.insert(begin + k, hashes[static_cast<std::size_t>(k)]);
        }
    }
    indexCurrent_ = true;
}

bool WordList::contains(std::string_view text) const {
    ensureIndex();
    return index_.contains(text, hashText(text), [this](Position p) { return viewAt(p); });
}

bool WordList::appendIfNew(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    ensureIndex();
    const std::uint64_t hash = hashText(text);
    if (index_.contains(text, hash, [this](Position p) { return viewAt(p); })) {
        return false;
    }
    pushItem(text);
    index_.insert(count() - 1, hash);
    return true;
}

void WordList::appendEachIfNew(std::span<const std::string_view> texts) {
    ensureIndex();
    // A look-up of a text the list holds waits on three cache misses in a row: its slot, the
    // item's start and the item's bytes. So each is warmed some places ahead of the look-up,
    // one after the other: the slot 16 places ahead, the start 8 ahead (the slot is in the
    // cache by then), the bytes 4 ahead.
    constexpr std::size_t kSlotAhead = 16;
    constexpr std::size_t kStartAhead = 8;
    constexpr std::size_t kBytesAhead = 4;
    std::array<std::uint64_t, kSlotAhead> hashes{};
    std::array<Position, kSlotAhead> likely{};
    const std::size_t n = texts.size();
    const auto warmSlot = [&](std::size_t k) {
        hashes[k % kSlotAhead] = hashText(texts[k]);
        index_.prefetch(hashes[k % kSlotAhead]);
    };
    const auto warmStart = [&](std::size_t k) {
        const Position p = index_.likelyMatch(hashes[k % kSlotAhead]);
        likely[k % kSlotAhead] = p;
        if (p >= 0) {
            __builtin_prefetch(&starts_[static_cast<std::size_t>(p)]);
        }
    };
    const auto warmBytes = [&](std::size_t k) {
        const Position p = likely[k % kSlotAhead];
        if (p >= 0) {
            __builtin_prefetch(arena_.data() + starts_[static_cast<std::size_t>(p)]);
        }
    };
    for (std::size_t k = 0; k < std::min(kSlotAhead, n); ++k) {
        warmSlot(k);
    }
    for (std::size_t k = 0; k < std::min(kStartAhead, n); ++k) {
        warmStart(k);
    }
    for (std::size_t k = 0; k < std::min(kBytesAhead, n); ++k) {
        warmBytes(k);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t hash = hashes[i % kSlotAhead];
        const std::string_view text = texts[i];
        const bool isNew =
            !text.empty() && !index_.contains(text, hash, [this](Position p) { return viewAt(p); });
        if (isNew) {
            pushItem(text);
            index_.insert(count() - 1, hash);
        }
        if (i + kBytesAhead < n) {
            warmBytes(i + kBytesAhead);
        }
        if (i + kStartAhead < n) {
            warmStart(i + kStartAhead);
        }
        if (i + kSlotAhead < n) {
            warmSlot(i + kSlotAhead);
        }
    }
}

}  // namespace quillmora
