#include "core/RandomIndexSource.h"

#include <chrono>

namespace quillmora {

std::uint32_t systemTickCount() noexcept {
    // steady_clock counts from system start on the platforms we ship for.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

void RandomIndexSource::seedFromClock() noexcept {
    const std::uint32_t s = tickCounter_() + seedOffset_;
    seedOffset_ += (s & 0xFFU) + 100U;
    seed(s);
}

}  // namespace quillmora
