#include "core/SkippedVisits.h"

#include <algorithm>
#include <bit>

namespace quillmora {

SkippedVisits::SkippedVisits(std::uint64_t candidates, std::uint64_t expected)
    : candidates_(candidates), listLimit_(candidates / 64) {
    if (expected > listLimit_) {
        turnIntoBits();
    }
}

void SkippedVisits::turnIntoBits() {
    bits_.assign(static_cast<std::size_t>((candidates_ + 63) / 64) + 1, 0);  // never empty
    for (const std::uint64_t visit : list_) {
        bits_[visit / 64] |= std::uint64_t{1} << (visit % 64);
    }
    list_ = {};
}

void SkippedVisits::finish() {
    if (bits_.empty()) {
        sortDistinct(list_);
    }
}

std::uint64_t SkippedVisits::count() const noexcept {
    if (bits_.empty()) {
        return list_.size();
    }
    std::uint64_t n = 0;
    for (const std::uint64_t word : bits_) {
        n += static_cast<std::uint64_t>(std::popcount(word));
    }
    return n;
}

std::uint64_t SkippedVisits::firstBitFrom(std::uint64_t visit) const noexcept {
    auto w = static_cast<std::size_t>(visit / 64);
    if (w >= bits_.size()) {
        return kNone;
    }
    std::uint64_t word = bits_[w] & (~std::uint64_t{0} << (visit % 64));
    while (word == 0) {
        if (++w == bits_.size()) {
            return kNone;
        }
        word = bits_[w];
    }
    return w * 64 + static_cast<std::uint64_t>(std::countr_zero(word));
}

SkippedVisits::Cursor::Cursor(const SkippedVisits& visits) : visits_(&visits) {
    if (visits.bits_.empty()) {
        next_ = visits.list_.empty() ? kNone : visits.list_.front();
    } else {
        next_ = visits.firstBitFrom(0);
    }
}

void SkippedVisits::Cursor::pass() {
    if (next_ == kNone) {
        return;
    }
    if (visits_->bits_.empty()) {
        ++index_;
        next_ = index_ < visits_->list_.size() ? visits_->list_[index_] : kNone;
    } else {
        next_ = visits_->firstBitFrom(next_ + 1);
    }
}

void sortDistinct(std::vector<std::uint64_t>& numbers) {
    constexpr std::size_t kSmall = 1 << 12;
    if (numbers.size() < kSmall) {
        std::sort(numbers.begin(), numbers.end());
    } else {
        // Least significant digit first, 11 bits a pass, only as many passes as the largest
        // number needs.
        constexpr unsigned kBits = 11;
        constexpr std::size_t kBuckets = std::size_t{1} << kBits;
        const std::uint64_t largest = *std::max_element(numbers.begin(), numbers.end());
        const auto passes = static_cast<unsigned>((std::bit_width(largest) + kBits - 1) / kBits);
        std::vector<std::uint64_t> other(numbers.size());
        for (unsigned pass = 0; pass < passes; ++pass) {
            const unsigned shift = pass * kBits;
            std::vector<std::size_t> starts(kBuckets + 1, 0);
            for (const std::uint64_t n : numbers) {
                ++starts[((n >> shift) & (kBuckets - 1)) + 1];
            }
            for (std::size_t b = 1; b <= kBuckets; ++b) {
                starts[b] += starts[b - 1];
            }
            for (const std::uint64_t n : numbers) {
                other[starts[(n >> shift) & (kBuckets - 1)]++] = n;
            }
            numbers.swap(other);
        }
    }
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

}  // namespace quillmora
