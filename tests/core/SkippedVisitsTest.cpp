/*
 * Tests SkippedVisits, a set of numbers below a candidate count. It is filled with add, closed
 * with finish, and then walked upwards by a cursor whose next() gives the current number or kNone
 * and whose pass() moves on. Results are compared with std::sort plus std::unique, both for the
 * walk and for sortDistinct.
 */
#include "core/SkippedVisits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quillmora {
namespace {

// next() is read twice for each step, so the loop relies on next() not advancing the cursor; only
// pass() does.
std::vector<std::uint64_t> walk(const SkippedVisits& visits) {
    std::vector<std::uint64_t> seen;
    for (auto cursor = visits.cursor(); cursor.next() != SkippedVisits::kNone; cursor.pass()) {
        seen.push_back(cursor.next());
    }
    return seen;
}

// Few numbers stay a list, many turn into bits; both walk the same numbers upwards, once each.
TEST(SkippedVisits, ListAndBitsHoldTheSameNumbers) {
    std::mt19937_64 random(11);
    for (const std::uint64_t candidates : {1ULL, 64ULL, 1000ULL, 100000ULL}) {
        for (const std::size_t adds : {0UL, 1UL, 10UL, 5000UL, 20000UL}) {
            std::vector<std::uint64_t> numbers;
            for (std::size_t k = 0; k < adds; ++k) {
                numbers.push_back(random() % candidates);
            }
            // candidates - 1 is added in every run, so the top of the range is always held and the
            // set is never empty, even with 0 adds.
            numbers.push_back(candidates - 1);
            SkippedVisits visits(candidates);
            for (const auto n : numbers) {
                visits.add(n);
            }
            visits.finish();
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            EXPECT_EQ(walk(visits), numbers) << candidates << " " << adds;
            EXPECT_EQ(visits.count(), numbers.size());
        }
    }
    SkippedVisits expectingMany(128, 100);  // bits from the start
    expectingMany.add(127);
    expectingMany.add(3);
    expectingMany.finish();
    // The walk must still give 3 before 127, though they were added in the reverse order.
    EXPECT_EQ(walk(expectingMany), (std::vector<std::uint64_t>{3, 127}));
}

TEST(SkippedVisits, SortDistinctSortsLargeListsByDigits) {
    std::mt19937_64 random(3);
    std::vector<std::uint64_t> numbers;
    for (int k = 0; k < 50000; ++k) {
        // Shifting by 0 to 39 bits gives numbers of many widths, and the wide shifts make repeats
        // likely, so duplicates must be removed too.
        numbers.push_back(random() >> (k % 40));
    }
    auto expected = numbers;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    sortDistinct(numbers);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
}  // namespace quillmora
