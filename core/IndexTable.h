#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillmora {

// One slot of an open-addressing table of list positions: the position and 32 bits of its
// text's hash. The table holds no text: a lookup compares against the list through a
// `textAt` callable, so equality stays exact byte equality and a slot costs 8 bytes.
struct IndexSlot {
    std::uint32_t positionPlusOne = 0;  // 0 marks an empty slot
    std::uint32_t tag = 0;
};

// The probing of such a table, whose size is a power of two with at least one empty slot.
// The home slot comes from the tag, so a table can be rebuilt without looking at a text.
struct IndexTable {
    static std::uint32_t tagOf(std::uint64_t hash) noexcept {
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }

    // Walks the slots from the hash's home to the first empty one and gives the first position
    // whose slot carries the hash's tag and that `accept` takes, or -1.
    template <class Accept>
    static std::int32_t firstWithTag(std::span<const IndexSlot> table, std::uint64_t hash,
                                     const Accept& accept) {
        const std::size_t mask = table.size() - 1;
        const auto tag = tagOf(hash);
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            const IndexSlot& slot = table[i];
            if (slot.positionPlusOne == 0) {
                return -1;
            }
            const auto position = static_cast<std::int32_t>(slot.positionPlusOne - 1);
            if (slot.tag == tag && accept(position)) {
                return position;
            }
        }
    }

    // The position in the table whose text equals `text`, or -1.
    template <class TextAt>
    static std::int32_t find(std::span<const IndexSlot> table, std::string_view text,
                             std::uint64_t hash, const TextAt& textAt) {
        return firstWithTag(table, hash,
                            [&](std::int32_t position) { return textAt(position) == text; });
    }

    // True when a position in the table holds a text equal to `text`.
    template <class TextAt>
    static bool contains(std::span<const IndexSlot> table, std::string_view text,
                         std::uint64_t hash, const TextAt& textAt) {
        return find(table, text, hash, textAt) >= 0;
    }

    // The first position whose slot carries the hash's tag, or -1: the one a look-up is most
    // likely to compare with, found without reading a text.
    static std::int32_t likelyMatch(std::span<const IndexSlot> table, std::uint64_t hash) noexcept {
        return firstWithTag(table, hash, [](std::int32_t) { return true; });
    }

    // Warms the cache line that a look-up of `hash` reads first.
    static void prefetch(std::span<const IndexSlot> table, std::uint64_t hash) noexcept {
        if (!table.empty()) {
            __builtin_prefetch(&table[tagOf(hash) & (table.size() - 1)]);
        }
    }

    // Puts the slot into the first free place from its home.
    static void place(std::span<IndexSlot> table, IndexSlot slot) noexcept {
        const std::size_t mask = table.size() - 1;
        std::size_t i = slot.tag & mask;
        while (table[i].positionPlusOne != 0) {
            i = (i + 1) & mask;
        }
        table[i] = slot;
    }

    static IndexSlot slotFor(std::int32_t position, std::uint64_t hash) noexcept {
        return IndexSlot{static_cast<std::uint32_t>(position) + 1, tagOf(hash)};
    }

    // Linear probing stays short up to about 70 % full; past that a table grows.
    static constexpr std::size_t kMaxLoadPercent = 70;
    // The table size that holds `items` within that load.
    static std::size_t slotsFor(std::size_t items) noexcept;
    static bool wouldOverfill(std::size_t items, std::size_t slotCount) noexcept {
        return items * 100 > slotCount * kMaxLoadPercent;
    }
};

}  // namespace quillmora
