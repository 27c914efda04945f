/*
 * Sizes a table as a power of two, at least 16: 100 items give 256.
 */
#include "core/IndexTable.h"

#include <bit>

namespace quillmora {

std::size_t IndexTable::slotsFor(std::size_t items) noexcept {
    const std::size_t wanted = items * 100 / kMaxLoadPercent + 1;
    return std::bit_ceil(wanted < 16 ? std::size_t{16} : wanted);
}

}  // namespace quillmora
