#pragma once

#include <filesystem>

#include "textio/FileProblem.h"
#include "textio/NativeHandle.h"
#include "textio/OutputTarget.h"

namespace quillmora::native {

// The new content of a regular target on its way, in the target's folder. An unnamed one has
// no name until it is put in place; a named one has a short hidden name and is removed whenever
// the write does not complete, on an interrupt too.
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
// Puts the complete temporary file in the target's place, or at its name when there was none.
FileProblem putInPlace(Target& target, Temporary& temporary);

}  // namespace quillmora::native
