/*
 * Holds a fixed-length, move-only block of trivially copyable slots, taken zeroed from
 * `allocateZeroed` and handed back to `freeZeroed` with the same byte size. `WordIndex` swaps a
 * fresh one in on each rebuild. A move constructor takes over the pointer and count and leaves the
 * source empty. Move assignment swaps instead, so the target's old block is released when the
 * source is destroyed.
 */
#pragma once

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "core/LargeAllocator.h"

namespace quillmora {

// A fixed number of items whose bytes start as zero (see `allocateZeroed`): for tables of
// plain slots in which all zero bytes mean "empty".
template <class T>
requires std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>
class ZeroedArray {
  public:
    ZeroedArray() = default;
    explicit ZeroedArray(std::size_t count) : count_(count) {
        // This keeps `count * sizeof(T)` from wrapping: with an 8-byte T, a count above SIZE_MAX /
        // 8 would allocate fewer bytes than the span later claims.
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        items_ = static_cast<T*>(allocateZeroed(count * sizeof(T)));
    }
    ZeroedArray(ZeroedArray&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    ZeroedArray& operator=(ZeroedArray&& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        return *this;
    }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;
    ~ZeroedArray() { freeZeroed(items_, count_ * sizeof(T)); }

    [[nodiscard]] std::span<T> items() noexcept { return {items_, count_}; }
    [[nodiscard]] std::span<const T> items() const noexcept { return {items_, count_}; }
    [[nodiscard]] std::size_t size() const noexcept { return count_; }
    [[nodiscard]] bool empty() const noexcept { return count_ == 0; }

  private:
    T* items_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace quillmora
