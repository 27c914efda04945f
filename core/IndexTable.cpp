#include "core/IndexTable.h"

#include <bit>

namespace quillmora {

namespace {
// Linear probing stays short up to about 70 % full; past that a table doubles.
constexpr std::size_t kMaxLoadPercent = 70;
}  // namespace

std::size_t IndexTable::slotsFor(std::size_t items) noexcept {
    const std::size_t wanted = items * 100 / kMaxLoadPercent + 1;
    return std::bit_ceil(wanted < 16 ? std::size_t{16} : wanted);
}

bool IndexTable::wouldOverfill(std::size_t items, std::size_t slots) noexcept {
    return items * 100 > slots * kMaxLoadPercent;
}

}  // namespace quillmora
