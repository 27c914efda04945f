#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "core/LargeAllocator.h"

namespace quillmora {

// A growing array of plain values in memory from `allocateLarge`, for the word list's bytes and
// item starts. A std::vector with its own allocator copies element by element, a byte at a time
// for an arena; this one copies with memcpy. Grows to at least twice its room when it must move.
template <class T>
requires std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>
class LargeArray {
  public:
    LargeArray() = default;
    LargeArray(LargeArray&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    LargeArray& operator=(LargeArray&& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    ~LargeArray() { release(); }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] T* data() noexcept { return items_; }
    [[nodiscard]] const T* data() const noexcept { return items_; }
    T& operator[](std::size_t i) noexcept { return items_[i]; }
    const T& operator[](std::size_t i) const noexcept { return items_[i]; }

    // Room for `more` values past the size without moving.
    void reserveMore(std::size_t more) {
        if (more > capacity_ - size_) {
            LargeArray moved = grownFor(more);
            *this = std::move(moved);
        }
    }
    // The values may lie in this array.
    void append(const T* values, std::size_t n) {
        if (n > capacity_ - size_) {
            LargeArray moved = grownFor(n);
            moved.appendInRoom(values, n);  // before this array's memory goes
            *this = std::move(moved);
            return;
        }
        appendInRoom(values, n);
    }
    void push_back(T value) {
        if (size_ == capacity_) {
            append(&value, 1);
            return;
        }
        items_[size_++] = value;
    }
    // Removes the values [from, to); the ones behind move up.
    void erase(std::size_t from, std::size_t to) noexcept {
        if (to < size_) {  // an array with no room holds no pointer to move from
            std::memmove(items_ + from, items_ + to, (size_ - to) * sizeof(T));
        }
        size_ -= to - from;
    }
    // Moves the values into memory of their own size.
    void shrinkToFit() {
        if (capacity_ > size_) {
            LargeArray moved = copyWithRoom(size_);
            *this = std::move(moved);
        }
    }

  private:
    static constexpr std::size_t kMaxSize = static_cast<std::size_t>(-1) / sizeof(T);

    // A copy of the values with room for `more` past them: at least twice the room of this one,
    // so that many small appends move the values only now and then.
    LargeArray grownFor(std::size_t more) const {
        if (more > kMaxSize - size_) {
            throw std::bad_array_new_length();
        }
        return copyWithRoom(std::max(size_ + more, std::min(kMaxSize / 2, capacity_) * 2));
    }
    LargeArray copyWithRoom(std::size_t capacity) const {
        LargeArray copy;
        if (capacity != 0) {
            copy.items_ = static_cast<T*>(allocateLarge(capacity * sizeof(T)));
            copy.capacity_ = capacity;
        }
        copy.appendInRoom(items_, size_);
        return copy;
    }
    void appendInRoom(const T* values, std::size_t n) noexcept {
        if (n != 0) {
            std::memcpy(items_ + size_, values, n * sizeof(T));
        }
        size_ += n;
    }
    void release() noexcept {
        if (items_ != nullptr) {
            freeLarge(items_, capacity_ * sizeof(T));
        }
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quillmora
