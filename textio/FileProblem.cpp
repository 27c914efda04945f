/*
 * Turns each FileProblem into a short fixed English phrase. The returned views point at string
 * literals, so they stay valid for the whole run and need no freeing.
 */
#include "textio/FileProblem.h"

namespace quillmora {

std::string_view describe(FileProblem problem) noexcept {
    // Each of the sixteen enumerators has its own case and there is no default label, so a new
    // enumerator left without a phrase can be flagged by a compiler's switch warning.
    switch (problem) {
        case FileProblem::None:
            return "no problem";
        case FileProblem::NotFound:
            return "no such file or folder";
        case FileProblem::IsDirectory:
            return "is a folder, not a file";
        case FileProblem::AccessDenied:
            return "permission denied or read-only";
        case FileProblem::InUse:
            return "in use by another process";
        case FileProblem::TooLarge:
            return "file is 2 GiB or larger";
        case FileProblem::InvalidName:
            return "not a valid file name";
        case FileProblem::OutOfMemory:
            return "not enough memory";
        case FileProblem::DiskFull:
            return "disk full or file size limit reached";
        case FileProblem::ReadFailed:
            return "read error";
        case FileProblem::WriteFailed:
            return "write error";
        case FileProblem::BrokenLink:
            return "symbolic link to a file that does not exist";
        case FileProblem::MountPoint:
            return "something is mounted on it, so it cannot be replaced";
        case FileProblem::DiskDevice:
            return "is a disk device, not a file";
        case FileProblem::NoReader:
            return "no program is reading from the pipe";
        case FileProblem::ReaderGone:
            return "the reading end was closed";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to FileProblem.
    return "unknown problem";
}

}  // namespace quillmora
