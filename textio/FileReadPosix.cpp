// Reading a whole file, and whether a file exists, on POSIX systems. The rule comes from the
// Windows program: a read denies other writers. POSIX has no share modes, so a read takes a
// shared advisory flock, which every copy of this program honours; a file another process holds
// an exclusive lock on counts as held open.

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "core/SystemMemory.h"
#include "textio/FileSystem.h"
#include "textio/NativeHandle.h"
#include "textio/NativeProblem.h"
#include "textio/Wildcard.h"

namespace quillmora {

namespace {

using native::hasWildcard;
using native::problemOf;

constexpr std::uint64_t kMaxFileSize = (std::uint64_t{1} << 31) - 1;

// A wildcard only matches within the last component, as a directory search does; brackets and
// backslashes in the name are taken literally.
bool wildcardMatches(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && hasWildcard(path.substr(0, slash))) {
        return false;
    }
    std::string pattern;
    for (const char c : path) {
        if (c == '[' || c == ']' || c == '\\') {
            pattern.push_back('\\');
        }
        pattern.push_back(c);
    }
    glob_t found{};
    const int result = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found);
    const bool matched = result == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    return matched;
}

}  // namespace

bool fileExists(const std::filesystem::path& path) {
    const std::string& native = path.native();
    if (native.empty()) {
        return false;
    }
    if (hasWildcard(native)) {
        return wildcardMatches(native);
    }
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0;
}

FileContent readWholeFile(const std::filesystem::path& path) {
    const std::string& native = path.native();
    if (native.empty() || hasWildcard(native)) {
        return {{}, FileProblem::InvalidName};
    }
    // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
    const native::Handle file =
        native::openRetrying(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (!file.valid()) {
        return {{}, problemOf(errno, FileProblem::ReadFailed)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return {{}, FileProblem::ReadFailed};
    }
    if (S_ISDIR(info.st_mode)) {
        return {{}, FileProblem::IsDirectory};
    }
    if (!S_ISREG(info.st_mode)) {
        return {{}, FileProblem::AccessDenied};
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
        return {{}, FileProblem::TooLarge};
    }
    if (::flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
        return {{}, errno == EWOULDBLOCK ? FileProblem::InUse : FileProblem::ReadFailed};
    }
    const auto length = static_cast<std::size_t>(info.st_size);
    FileContent content;
    try {
        content.bytes.reserve(length);
        // The buffer is first touched by the read itself: in huge pages that takes a fraction
        // of the time for a large word file.
        adviseHugePages(content.bytes.data(), content.bytes.capacity());
        content.bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return {{}, FileProblem::OutOfMemory};
    }
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(file.get(), content.bytes.data() + got, length - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {{}, FileProblem::ReadFailed};
        }
        if (n == 0) {
            break;  // the file shrank while we read: keep what was there
        }
        got += static_cast<std::size_t>(n);
    }
    content.bytes.resize(got);
    return content;
}

}  // namespace quillmora
