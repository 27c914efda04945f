// What a path names as a place to write, on Windows: a write is shared with nobody.

#include <windows.h>

#include <string>
#include <utility>

#include "textio/NativeProblem.h"
#include "textio/OutputTarget.h"
#include "textio/Wildcard.h"

namespace quillmora::native {

namespace {

// The full path: ReplaceFileW takes nothing else (under Wine a name without its folder fails),
// and the temporary file goes into the folder of this path.
std::wstring fullPathOf(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

}  // namespace

FileProblem openTarget(const std::filesystem::path& path, ReaderWait /*wait*/, Target& target) {
    const std::wstring& given = path.native();
    if (given.empty() || hasWildcard(given)) {
        return FileProblem::InvalidName;
    }
    target.path = fullPathOf(given);
    const std::wstring& full = target.path.native();
    if (full.empty()) {
        return FileProblem::InvalidName;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            target.kind = TargetKind::Missing;
            return FileProblem::None;
        }
        // A device (NUL, CON) or a pipe (\\.\pipe\NAME) may have no attributes, yet opens.
        Handle device(CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
        if (device.valid() && GetFileType(device.get()) != FILE_TYPE_DISK) {
            target.file = std::move(device);
            target.kind = TargetKind::Stream;
            return FileProblem::None;
        }
        return problemOf(error, FileProblem::WriteFailed);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileProblem::IsDirectory;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return FileProblem::AccessDenied;
    }
    // Opened for writing and shared with nobody: fails while anyone has the file open, and
    // keeps anyone from opening it until the write is done.
    target.file = Handle(CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.file.valid()) {
        return problemOf(GetLastError(), FileProblem::WriteFailed);
    }
    if (GetFileType(target.file.get()) != FILE_TYPE_DISK) {
        target.kind = TargetKind::Stream;
        return FileProblem::None;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    target.severalLinks =
        GetFileInformationByHandle(target.file.get(), &info) != 0 && info.nNumberOfLinks > 1;
    target.kind = TargetKind::RegularFile;
    return FileProblem::None;
}

FileProblem openStandardOutput(Target& target) {
    target.kind = TargetKind::Stream;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || out == nullptr) {
        return FileProblem::WriteFailed;
    }
    // A handle of its own, so that closing it leaves the process's standard output open.
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), out, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return problemOf(GetLastError(), FileProblem::WriteFailed);
    }
    target.file = Handle(copy);
    return FileProblem::None;
}

}  // namespace quillmora::native
