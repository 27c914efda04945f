#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "textio/FileProblem.h"
#include "textio/ReaderWait.h"

namespace quillmora {

// Where output goes, block by block, made final by `commit`. The kind of target decides how:
//
// - A regular file, or a name with nothing there yet: the blocks go to a new file in the same
//   folder, unnamed where the system allows it, which takes the target's place only once it is
//   complete and flushed. It keeps what the old file had: mode, owner and group, access control
//   list and user attributes. Where the new file cannot be given all of that (the old one
//   belongs to another user) or the old file has further hard links, the complete, flushed
//   content is copied into the old file instead, so that it stays the same file.
//   Until then, whenever anything fails, and when the process is interrupted (SIGINT, SIGTERM,
//   SIGHUP), the target stays exactly as it was and no temporary file is left behind.
// - A terminal, pipe, socket or character device, or a descriptor of this process
//   (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written as a stream, in place and in order.
//
// A folder, a read-only file, one another process holds open, a mount point, a disk device or
// a symbolic link to nothing is refused at the start, before any block is written.
class OutputFile {
  public:
    explicit OutputFile(const std::filesystem::path& target, ReaderWait wait = ReaderWait::Wait);
    // This process's standard output, as a stream of bytes: never translated, on any system.
    static OutputFile standardOutput();

    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a commit, a regular target stays as it was.
    ~OutputFile();

    // The first problem met so far; every later call does nothing and gives it again.
    [[nodiscard]] FileProblem problem() const noexcept;
    FileProblem write(std::string_view bytes);
    // Flushes what was written and, for a regular target, puts it in place.
    FileProblem commit();

  private:
    OutputFile();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quillmora
