// The open file on Windows: its reads and writes.

#include <windows.h>

#include <algorithm>

#include "textio/NativeHandle.h"
#include "textio/NativeProblem.h"

namespace quillmora::native {

// The value is taken out before closing, so the destructor after an explicit close finds no handle
// and reports success; only a failed CloseHandle gives false.
bool Handle::close() noexcept {
    const HANDLE handle = std::exchange(value_, kNoHandle);
    return handle == kNoHandle || CloseHandle(handle) != 0;
}

FileProblem writeAll(const Handle& file, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // WriteFile takes its length as a DWORD, so each call asks for at most 1 GiB: a 3 GiB
        // string takes three calls, and a call that takes nothing ends with WriteFailed rather
        // than looping.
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

FileProblem rewind(const Handle& file) {
    return SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)
               ? FileProblem::None
               : FileProblem::WriteFailed;
}

std::ptrdiff_t readSome(const Handle& file, std::span<char> buffer) {
    DWORD got = 0;
    // The request is capped at 1 GiB for the same reason; a failed ReadFile gives -1 whatever the
    // error.
    const DWORD ask = static_cast<DWORD>(std::min(buffer.size(), std::size_t{1} << 30));
    if (!ReadFile(file.get(), buffer.data(), ask, &got, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

// SetEndOfFile cuts the file at the current pointer, which after the last write is where that
// write ended.
FileProblem truncateHere(const Handle& file) {
    return SetEndOfFile(file.get()) ? FileProblem::None
                                    : problemOf(GetLastError(), FileProblem::WriteFailed);
}

FileProblem reserveSpace(const Handle& /*file*/, std::uint64_t /*size*/) {
    return FileProblem::None;
}

}  // namespace quillmora::native
