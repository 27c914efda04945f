#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillmora {

// A fast 64-bit hash for short byte strings (words and phrases are mostly under 32 bytes).
// Not for anything that faces an adversary: it only spreads list items over an index.
inline std::uint64_t hashText(std::string_view text) noexcept {
    constexpr std::uint64_t k0 = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t k1 = 0xBF58476D1CE4E5B9ULL;
    constexpr std::uint64_t k2 = 0x94D049BB133111EBULL;
    __extension__ using Wide = unsigned __int128;
    auto mix = [](std::uint64_t a, std::uint64_t b) {
        const Wide r = static_cast<Wide>(a) * b;
        return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
    };
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t h = k0 ^ (static_cast<std::uint64_t>(n) * k2);
    if (n >= 64) {
        // Long texts (the phrases of long words) in four independent lanes, so that the
        // multiplications overlap instead of waiting on each other.
        std::uint64_t lanes[4] = {h, h ^ k1, h ^ k2, h ^ k0 ^ k1};
        while (n >= 32) {
            for (std::size_t k = 0; k < 4; ++k) {
                std::uint64_t v;
                std::memcpy(&v, p + 8 * k, 8);
                lanes[k] = mix(lanes[k] ^ v, k1);
            }
            p += 32;
            n -= 32;
        }
        h = mix(mix(lanes[0], lanes[1] ^ k2), mix(lanes[2], lanes[3] ^ k2));
    }
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = mix(h ^ v, k1);
        p += 8;
        n -= 8;
    }
    // The last 0 to 7 bytes, read in at most two loads that may overlap.
    std::uint64_t tail = 0;
    if (n >= 4) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        tail = (static_cast<std::uint64_t>(a) << 32) | b;
    } else if (n > 0) {
        tail = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
               (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
               static_cast<unsigned char>(p[n - 1]);
    }
    return mix(mix(h ^ tail, k2 ^ n), k1);
}

}  // namespace quillmora
