// The file calls on Windows, with the share modes the program's rules are written for: a read
// denies other writers, a write is shared with nobody.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "textio/FileSystem.h"
#include "textio/NativeFiles.h"

namespace quillmora {

namespace {

// Largest size readWholeFile accepts, 2^31 - 1 bytes. Anything up to this fits the DWORD count of
// the single ReadFile call, so the cast there loses nothing.
constexpr LONGLONG kMaxFileSize = (LONGLONG{1} << 31) - 1;

// The read and write entry points refuse paths holding * or ? as InvalidName before making any
// system call.
bool hasWildcard(const std::wstring& s) {
    return s.find_first_of(L"*?") != std::wstring::npos;
}

// Maps a Win32 error code to a FileProblem. Any code not listed yields the caller's fallback, so
// the same error can read as ReadFailed or WriteFailed depending on where it came from.
FileProblem problemOf(DWORD error, FileProblem otherwise) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileProblem::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FileProblem::AccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileProblem::InUse;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return FileProblem::InvalidName;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return FileProblem::OutOfMemory;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_FILE_TOO_LARGE:
            return FileProblem::DiskFull;
        // Pipe errors: a busy pipe has no free instance to connect to, and the last three mean the
        // reading end has gone.
        case ERROR_PIPE_BUSY:
            return FileProblem::NoReader;
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:
            return FileProblem::ReaderGone;
        default:
            return otherwise;
    }
}

}  // namespace

// Only asks the directory search whether an entry exists, so no file handle is opened. The search
// handle is closed at once and the found data is ignored. An empty path is false without any
// system call.
bool fileExists(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    if (native.empty()) {
        return false;
    }
    WIN32_FIND_DATAW found;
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
    // OPEN_EXISTING makes a missing file fail here instead of being created, and that failure goes
    // through the folder check and problemOf below.
    const native::Handle file(CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        // The error is kept before GetFileAttributesW runs, because that call can overwrite the
        // last error.
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file; say so rather than "access denied".
        const DWORD attributes = GetFileAttributesW(native.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return {{}, FileProblem::IsDirectory};
        }
        return {{}, problemOf(error, FileProblem::ReadFailed)};
    }
    // Reading by size only works for disk files, so pipes, consoles and other devices are refused.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {{}, FileProblem::AccessDenied};
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) {
        return {{}, FileProblem::ReadFailed};
    }
    // For example, a 3 GiB file gives TooLarge before any memory is allocated.
    if (size.QuadPart > kMaxFileSize) {
        return {{}, FileProblem::TooLarge};
    }
    FileContent content;
    // An empty file returns a default FileContent with no bytes and skips the read entirely.
    if (size.QuadPart <= 0) {
        return content;
    }
    try {
        // A large size can make resize throw; the exception is turned into OutOfMemory instead of
        // escaping to the caller.
        content.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return {{}, FileProblem::OutOfMemory};
    }
    DWORD got = 0;
    if (!ReadFile(file.get(), content.bytes.data(), static_cast<DWORD>(size.QuadPart), &got,
                  nullptr)) {
        return {{}, problemOf(GetLastError(), FileProblem::ReadFailed)};
    }
    // Trims the buffer to the bytes actually read, in case fewer arrived than the size promised.
    content.bytes.resize(got);
    return content;
}

// ---- Writing --------------------------------------------------------------------------------

namespace native {

namespace {

// The full path: ReplaceFileW takes nothing else (under Wine a name without its folder fails),
// and the temporary file goes into the folder of this path.
std::wstring fullPathOf(const std::wstring& path) {
    // Starts with room for MAX_PATH characters and grows as needed. When the buffer is big enough,
    // GetFullPathNameW returns the length without the terminator; when it is too small, it returns
    // the size needed including the terminator. For example, a 300-character result first returns
    // 301, the buffer grows to 301, and the second call returns 300, which is accepted. A result
    // of 0 gives an empty string, which openTarget reports as InvalidName.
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

std::wstring hiddenName(ULONGLONG attempt) {
    // The tick count fills the low bits and the process id the high bits. The attempt number is
    // then multiplied by a fixed constant and added, so each retry gives a different name. The
    // formatted name uses 31 characters, which fits the 40-character buffer.
    const ULONGLONG seed = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentProcessId()) << 32);
    const ULONGLONG mixed = seed + attempt * 0x9E3779B97F4A7C15ULL;
    wchar_t name[40];
    wsprintfW(name, L".quillmora-%08lx%08lx.tmp", static_cast<unsigned long>(mixed >> 32),
              static_cast<unsigned long>(mixed));
    return name;
}

// Sets or clears the handle's delete-on-close disposition. This needs a handle opened with DELETE
// access, which createTemporary requests. On false, GetLastError holds the reason.
bool setDeletePending(HANDLE file, bool pending) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

bool Handle::close() noexcept {
    // The stored value is taken out before closing, so a second close finds kNoHandle and returns
    // true. Only a failing CloseHandle gives false.
    const HANDLE handle = std::exchange(value_, kNoHandle);
    return handle == kNoHandle || CloseHandle(handle) != 0;
}

// Classifies the path as Missing, Stream or RegularFile and stores its full path. For a
// RegularFile it keeps an unshared write handle open until putInPlace closes it. The wait argument
// is not used on this platform.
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
        // Only ERROR_FILE_NOT_FOUND counts as missing. Other errors, such as a missing folder,
        // fall through to the device attempt below.
        if (error == ERROR_FILE_NOT_FOUND) {
            target.kind = TargetKind::Missing;
            return FileProblem::None;
        }
        // A device (NUL, CON) or a pipe (\\.\pipe\NAME) may have no attributes, yet opens.
        Handle device(CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
        // A device handle that turns out to be a disk file is released when device goes out of
        // scope, and the original attributes error is reported instead.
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
    // A read-only file is reported as AccessDenied without trying to open it.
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
    // A name that has attributes can still open as a non-disk object, and it is then written to as
    // a stream.
    if (GetFileType(target.file.get()) != FILE_TYPE_DISK) {
        target.kind = TargetKind::Stream;
        return FileProblem::None;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // True only when the query succeeds and the file has more than one hard link; a failed query
    // counts as a single link.
    target.severalLinks =
        GetFileInformationByHandle(target.file.get(), &info) != 0 && info.nNumberOfLinks > 1;
    target.kind = TargetKind::RegularFile;
    return FileProblem::None;
}

FileProblem openStandardOutput(Target& target) {
    // The kind is set before any check, so it is Stream even when this function fails.
    target.kind = TargetKind::Stream;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // GetStdHandle gives INVALID_HANDLE_VALUE on error and null when the process has no standard
    // output.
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

void Temporary::discard() noexcept {
    // A file pending deletion goes with its handle; any other is deleted by name.
    file.close();
    // The handle is closed before deleting by name, since an open unshared file cannot be deleted.
    // Resetting the fields afterwards makes a second discard do nothing.
    if (!name.empty() && !vanishes) {
        DeleteFileW(name.c_str());
    }
    name.clear();
    vanishes = false;
}

FileProblem createTemporary(const Target& target, bool unnamed, Temporary& temporary) {
    const std::filesystem::path folder = target.path.parent_path();
    // Tries up to 100 names in the target's folder. CREATE_NEW fails when the name is taken, and
    // only that case moves on to the next attempt; any other error is returned at once. DELETE
    // access is requested so the delete disposition can be set.
    for (ULONGLONG attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = (folder / hiddenName(attempt)).native();
        const HANDLE h = CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            temporary.file = Handle(h);
            temporary.name = candidate;
            // Pending deletion until it is put in place: whatever ends the process, the
            // system removes the file with the process's last handle on it.
            temporary.vanishes = unnamed && setDeletePending(h, true);
            return FileProblem::None;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return problemOf(error, FileProblem::WriteFailed);
        }
    }
    return FileProblem::WriteFailed;
}

// ReplaceFileW carries the old file's attributes, owner and access control list over.
bool giveAttributes(const Target& /*target*/, const Temporary& /*temporary*/) {
    // Does no work on this platform and always reports success.
    return true;
}

FileProblem putInPlace(Target& target, Temporary& temporary) {
    // The pending deletion must be cleared first; otherwise closing the handle just below would
    // delete the finished file.
    if (temporary.vanishes) {
        if (!setDeletePending(temporary.file.get(), false)) {
            return problemOf(GetLastError(), FileProblem::WriteFailed);
        }
        temporary.vanishes = false;
    }
    // The temporary must be closed for ReplaceFileW or MoveFileExW to open it. The target's
    // unshared handle is closed for the same reason.
    if (!temporary.file.close()) {
        return FileProblem::WriteFailed;
    }
    target.file.close();
    const std::wstring& full = target.path.native();
    const std::wstring& replacement = temporary.name.native();
    if (target.kind == TargetKind::RegularFile) {
        // Keeps the target's attributes and security settings, unlike a plain move.
        if (!ReplaceFileW(full.c_str(), replacement.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return problemOf(GetLastError(), FileProblem::WriteFailed);
        }
    } else if (!MoveFileExW(replacement.c_str(), full.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return problemOf(GetLastError(), FileProblem::WriteFailed);
    }
    // The name is cleared only on success. After a failure, discard can still delete the temporary
    // by its name.
    temporary.name.clear();
    return FileProblem::None;
}

// Writes in chunks of at most 2^30 bytes so each count fits a DWORD, and loops over partial
// writes. For example, 3 GiB goes out as three 1 GiB chunks. A write reporting 0 bytes ends the
// loop as WriteFailed rather than spinning forever.
FileProblem writeAll(const Handle& file, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(left, std::size_t{1} << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), p, chunk, &written, nullptr)) {
            return problemOf(GetLastError(), FileProblem::WriteFailed);
        }
        if (written == 0) {
            return FileProblem::WriteFailed;
        }
        p += written;
        left -= written;
    }
    return FileProblem::None;
}

FileProblem flushToDisk(const Handle& file) {
    return FlushFileBuffers(file.get()) ? FileProblem::None
                                        : problemOf(GetLastError(), FileProblem::WriteFailed);
}

// A zero offset from FILE_BEGIN puts the position back at the start of the file.
FileProblem rewind(const Handle& file) {
    return SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)
               ? FileProblem::None
               : FileProblem::WriteFailed;
}

// Returns the number of bytes read, 0 at end of file, or -1 on failure. It asks for at most 2^30
// bytes per call.
std::ptrdiff_t readSome(const Handle& file, std::span<char> buffer) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min(buffer.size(), std::size_t{1} << 30));
    if (!ReadFile(file.get(), buffer.data(), ask, &got, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

FileProblem truncateHere(const Handle& file) {
    // Cuts the file at the current position, for example after rewinding and writing content
    // shorter than before.
    return SetEndOfFile(file.get()) ? FileProblem::None
                                    : problemOf(GetLastError(), FileProblem::WriteFailed);
}

FileProblem reserveSpace(const Handle& /*file*/, std::uint64_t /*size*/) {
    // No space is reserved on this platform; it always succeeds.
    return FileProblem::None;
}

// Ctrl+C and Ctrl+Break are ignored meanwhile.
InterruptsHeld::InterruptsHeld() {
    // SetConsoleCtrlHandler with a null handler and TRUE makes the process ignore Ctrl+C input.
    // held_ records whether this worked, so the destructor only undoes what was actually set.
    held_ = SetConsoleCtrlHandler(nullptr, TRUE) ? 1U : 0U;
}

InterruptsHeld::~InterruptsHeld() {
    if (held_ != 0) {
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
}

}  // namespace native

}  // namespace quillmora
