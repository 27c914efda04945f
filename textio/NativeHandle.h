#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "textio/FileProblem.h"

namespace quillmora::native {

#ifdef _WIN32
using HandleValue = void*;  // a HANDLE
inline const HandleValue kNoHandle = reinterpret_cast<HandleValue>(static_cast<std::intptr_t>(-1));
#else
using HandleValue = int;  // a file descriptor
inline constexpr HandleValue kNoHandle = -1;
#endif

// An open file, pipe or device, closed when it goes out of scope.
class Handle {
  public:
    Handle() noexcept = default;
    explicit Handle(HandleValue value) noexcept : value_(value) {}
    Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, kNoHandle)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            close();
            value_ = std::exchange(other.value_, kNoHandle);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    [[nodiscard]] HandleValue get() const noexcept { return value_; }
    [[nodiscard]] bool valid() const noexcept { return value_ != kNoHandle; }
    // Closes now; false when the close reports an error (a delayed write error shows here).
    bool close() noexcept;

  private:
    HandleValue value_ = kNoHandle;
};

#ifndef _WIN32
// open(2), tried again when a signal cuts it short; errno says why when the handle is not valid.
Handle openRetrying(const char* path, int flags, unsigned mode = 0);
#endif

FileProblem writeAll(const Handle& file, std::string_view bytes);
FileProblem flushToDisk(const Handle& file);
FileProblem rewind(const Handle& file);
// Reads what comes next into `buffer`: how many bytes, 0 at the end, -1 on an error.
std::ptrdiff_t readSome(const Handle& file, std::span<char> buffer);
// Ends the file where the last write ended.
FileProblem truncateHere(const Handle& file);
// Makes sure a file can grow to `size` bytes before anything of it is overwritten.
FileProblem reserveSpace(const Handle& file, std::uint64_t size);

}  // namespace quillmora::native
