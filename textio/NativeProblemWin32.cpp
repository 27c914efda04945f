/*
 * Turns a GetLastError code into the FileProblem the user is told about: sharing and lock
 * violations and a user-mapped file mean another process holds the file, and the pipe codes split
 * into no reader able to take the write now and a reader gone. A code not listed gives the
 * caller's `otherwise`.
 */
#include <windows.h>

#include "textio/NativeProblem.h"

namespace quillmora::native {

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
        // A named pipe whose instances are all busy takes no new writer now, which is reported
        // like a pipe nobody reads.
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

}  // namespace quillmora::native
