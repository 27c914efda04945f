// Reading a whole file, and whether a file exists, on Windows: a read denies other writers.

#include <windows.h>

#include <new>
#include <string>

#include "textio/FileSystem.h"
#include "textio/NativeHandle.h"
#include "textio/NativeProblem.h"
#include "textio/Wildcard.h"

namespace quillmora {

namespace {

using native::hasWildcard;
using native::problemOf;

// 2^31 - 1 = 2147483647 bytes is the largest size read; any size up to it fits the DWORD count of
// the single ReadFile below, and anything larger is TooLarge.
constexpr LONGLONG kMaxFileSize = (LONGLONG{1} << 31) - 1;

}  // namespace

bool fileExists(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    if (native.empty()) {
        return false;
    }
    WIN32_FIND_DATAW found;
    // The search matches * and ? itself, so a wildcard path is true when any entry matches; a
    // failed search, a rejected name included, is false.
    const HANDLE search = FindFirstFileW(native.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

FileContent readWholeFile(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    if (native.empty() || hasWildcard(native)) {
        return {{}, FileProblem::InvalidName};
    }
    // Sharing only reading denies other writers while the file is open, and a file another process
    // already holds open for writing makes this open fail.
    const native::Handle file(CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        // Taken first, since the GetFileAttributesW call below may overwrite the last error.
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file; say so rather than "access denied".
        const DWORD attributes = GetFileAttributesW(native.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return {{}, FileProblem::IsDirectory};
        }
        return {{}, problemOf(error, FileProblem::ReadFailed)};
    }
    // Pipes, consoles and other devices are refused; only a disk file has a size to read in one
    // call.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {{}, FileProblem::AccessDenied};
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) {
        return {{}, FileProblem::ReadFailed};
    }
    if (size.QuadPart > kMaxFileSize) {
        return {{}, FileProblem::TooLarge};
    }
    FileContent content;
    // An empty file gives empty bytes with no problem, and no zero-length ReadFile is made.
    if (size.QuadPart <= 0) {
        return content;
    }
    try {
        content.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return {{}, FileProblem::OutOfMemory};
    }
    DWORD got = 0;
    if (!ReadFile(file.get(), content.bytes.data(), static_cast<DWORD>(size.QuadPart), &got,
                  nullptr)) {
        return {{}, problemOf(GetLastError(), FileProblem::ReadFailed)};
    }
    // If the file shrank since its size was taken, got is smaller and the bytes are cut to what
    // arrived.
    content.bytes.resize(got);
    return content;
}

}  // namespace quillmora
