#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace quillmora {

// The visiting numbers of the candidates a run skips. While they are few they are kept as a
// sorted list; once the list would take more room than one bit for every candidate of the run
// (a second run of the same lists skips them all), as such bits.
class SkippedVisits {
  public:
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

    // A run of `candidates` candidates, of which about `expected` are known to be skipped.
    explicit SkippedVisits(std::uint64_t candidates, std::uint64_t expected = 0);

    // Adds a visiting number below the candidate count; adding one twice changes nothing.
    void add(std::uint64_t visit) {
        if (bits_.empty()) {
            list_.push_back(visit);
            if (list_.size() > listLimit_) {
                turnIntoBits();
            }
        } else {
            bits_[visit / 64] |= std::uint64_t{1} << (visit % 64);
        }
    }
    // Puts the list in order; call once, after the last `add`.
    void finish();

    // How many visiting numbers there are.
    [[nodiscard]] std::uint64_t count() const noexcept;

    // Walks the visiting numbers upwards.
    class Cursor {
      public:
        explicit Cursor(const SkippedVisits& visits);
        // The smallest visiting number not yet passed, or kNone.
        [[nodiscard]] std::uint64_t next() const noexcept { return next_; }
        void pass();

      private:
        const SkippedVisits* visits_;
        std::size_t index_ = 0;
        std::uint64_t next_ = kNone;
    };
    [[nodiscard]] Cursor cursor() const { return Cursor(*this); }

  private:
    void turnIntoBits();
    // The first set bit at or after `visit`, or kNone.
    [[nodiscard]] std::uint64_t firstBitFrom(std::uint64_t visit) const noexcept;

    std::uint64_t candidates_;
    std::uint64_t listLimit_;
    std::vector<std::uint64_t> list_;
    std::vector<std::uint64_t> bits_;
};

// Sorts the numbers and drops repeated ones.
void sortDistinct(std::vector<std::uint64_t>& numbers);

}  // namespace quillmora
