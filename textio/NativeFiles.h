#pragma once

// The platform's calls under the file layer, one implementation per platform
// (FileSystemPosix.cpp, FileSystemWin32.cpp); the decisions made with them are in
// OutputFile.cpp, written once. Only textio and its tests include this header.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>

#include "textio/FileProblem.h"
#include "textio/OutputFile.h"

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

enum class TargetKind {
    Missing,      // nothing there yet: a new file is made
    RegularFile,  // replaced, or written into in place
    Stream,       // a terminal, pipe, socket, device or descriptor: written as it stands
};

// What a path names as a place to write, opened for the write.
struct Target {
    // A regular or missing file: its full path, symbolic links followed, so that the new file
    // is made beside the file itself.
    std::filesystem::path path;
    TargetKind kind = TargetKind::Missing;
    // A stream: open for writing. A regular file: open for writing and held against other
    // writers until the write is done.
    Handle file;
    bool severalLinks = false;  // a regular file with more than one hard link
};

// Opens what `path` names for writing, or says why it must not be written.
FileProblem openTarget(const std::filesystem::path& path, ReaderWait wait, Target& target);
FileProblem openStandardOutput(Target& target);

// The new content of a regular target on its way, in the target's folder. An unnamed one has
// no name until it is put in place; a named one is removed whenever the write does not
// complete, on an interrupt too.
class Temporary {
  public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() { discard(); }
    // Closes the file and removes it, unless it was put in place.
    void discard() noexcept;

    Handle file;    // open for reading and writing
    Handle folder;  // POSIX: the folder it is in, for the calls relative to it
    // POSIX: its name in `folder`, empty while it has none. Windows: its full path.
    std::filesystem::path name;
    int registration = -1;  // POSIX: its place among the names removed on an interrupt
    bool vanishes = false;  // it disappears by itself when the process ends, however it ends
};

// Makes the temporary file beside the target; `unnamed` where the file system can do that.
FileProblem createTemporary(const Target& target, bool unnamed, Temporary& temporary);
// Gives the new file what the old one has besides its content (owner and group, access control
// list, user attributes, mode). False when some of it cannot be given.
bool giveAttributes(const Target& target, const Temporary& temporary);
// Puts the complete temporary file in the target's place, or at its name when there was none.
FileProblem putInPlace(Target& target, Temporary& temporary);

FileProblem writeAll(const Handle& file, std::string_view bytes);
FileProblem flushToDisk(const Handle& file);
FileProblem rewind(const Handle& file);
// Reads what comes next into `buffer`: how many bytes, 0 at the end, -1 on an error.
std::ptrdiff_t readSome(const Handle& file, std::span<char> buffer);
// Ends the file where the last write ended.
FileProblem truncateHere(const Handle& file);
// Makes sure a file can grow to `size` bytes before anything of it is overwritten.
FileProblem reserveSpace(const Handle& file, std::uint64_t size);

// Holds off the user's interrupts (Ctrl+C, SIGINT, SIGTERM, SIGHUP) while a file is put in
// place, so that the last step is never cut in two; one that came meanwhile then takes effect.
class InterruptsHeld {
  public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  private:
    unsigned held_ = 0;  // which of them this holds, so that only those are let go again
};

}  // namespace quillmora::native
