#pragma once

#include <filesystem>

#include "textio/FileProblem.h"
#include "textio/NativeHandle.h"
#include "textio/ReaderWait.h"

namespace quillmora::native {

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

}  // namespace quillmora::native
