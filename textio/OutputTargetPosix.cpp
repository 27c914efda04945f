// What a path names as a place to write, on POSIX systems. The rule comes from the Windows
// program: a write is shared with nobody. POSIX has no share modes, so a regular target takes an
// exclusive advisory flock, which every copy of this program honours; a file another process
// holds a lock on counts as held open.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "textio/NativeProblem.h"
#include "textio/OutputTarget.h"
#include "textio/Wildcard.h"

namespace quillmora::native {

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process whose open descriptors `folder` lists ("/proc/PID/fd", "/proc/PID/task/TID/fd";
// "/dev/fd" on systems where it is the descriptors themselves), or 0 when it lists none.
pid_t descriptorFolderOwner(std::string_view folder) {
    if (folder == "/dev/fd") {
        return ::getpid();
    }
    if (!folder.starts_with("/proc/")) {
        return 0;
    }
    folder.remove_prefix(6);
    const auto slash = folder.find('/');
    const std::string_view pid = folder.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : folder.substr(slash);
    if (!allDigits(pid)) {
        return 0;
    }
    if (rest.starts_with("/task/")) {
        rest.remove_prefix(6);
        const auto end = rest.find('/');
        if (end == std::string_view::npos || !allDigits(rest.substr(0, end))) {
            return 0;
        }
        rest.remove_prefix(end);
    }
    if (rest != "/fd") {
        return 0;
    }
    pid_t owner = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), owner);
    return owner;
}

// A pipe that nobody reads blocks the open until somebody does, unless the caller does not wait.
FileProblem openStream(const std::string& full, ReaderWait wait, int flags, Target& target) {
    const bool nonblocking = wait == ReaderWait::DoNotWait;
    target.file = openRetrying(
        full.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags | (nonblocking ? O_NONBLOCK : 0));
    if (!target.file.valid()) {
        return nonblocking && errno == ENXIO ? FileProblem::NoReader
                                             : problemOf(errno, FileProblem::WriteFailed);
    }
    if (nonblocking) {
        ::fcntl(target.file.get(), F_SETFL, ::fcntl(target.file.get(), F_GETFL) & ~O_NONBLOCK);
    }
    target.kind = TargetKind::Stream;
    return FileProblem::None;
}

// /dev/stdout, /dev/fd/N, /proc/self/fd/N: the descriptor itself, so the output goes where the
// caller sent it, at its place (after what is already there when it appends). Opening the name
// anew would start a file at its first byte, and replacing it would destroy it.
FileProblem openDescriptor(pid_t owner, const std::string& name, const std::string& full,
                           ReaderWait wait, Target& target) {
    target.path = full;
    target.kind = TargetKind::Stream;
    if (owner == ::getpid()) {
        int descriptor = -1;
        if (!allDigits(name) ||
            std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) {
            return FileProblem::NotFound;
        }
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0) {
            return FileProblem::NotFound;
        }
        if ((flags & O_ACCMODE) == O_RDONLY) {
            return FileProblem::AccessDenied;
        }
        target.file = Handle(::fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
        return target.file.valid() ? FileProblem::None : problemOf(errno, FileProblem::WriteFailed);
    }
    // Another process's descriptor: opened anew, and only ever added to.
    return openStream(full, wait, O_APPEND, target);
}

FileProblem connectSocket(const std::string& full, Target& target) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (full.size() >= sizeof address.sun_path) {
        return FileProblem::InvalidName;
    }
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    Handle socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return errno == ECONNREFUSED ? FileProblem::NoReader
                                     : problemOf(errno, FileProblem::WriteFailed);
    }
    target.file = std::move(socket);
    target.kind = TargetKind::Stream;
    return FileProblem::None;
}

// A file with something mounted on it (a bind mount of one file) cannot be renamed over.
bool isMountPoint(const std::string& full, const std::string& folder, const struct stat& info) {
#if defined(STATX_ATTR_MOUNT_ROOT)
    struct statx extended {};
    if (::statx(AT_FDCWD, full.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
#endif
    struct stat outer {};
    return ::stat(folder.c_str(), &outer) == 0 && outer.st_dev != info.st_dev;
}

FileProblem openExisting(const std::string& full, const std::string& folder,
                         const struct stat& info, ReaderWait wait, Target& target) {
    target.path = full;
    if (S_ISDIR(info.st_mode)) {
        return FileProblem::IsDirectory;
    }
    if (S_ISBLK(info.st_mode)) {
        return FileProblem::DiskDevice;
    }
    if (S_ISSOCK(info.st_mode)) {
        return connectSocket(full, target);
    }
    if (!S_ISREG(info.st_mode)) {
        return openStream(full, wait, 0, target);  // a terminal, a character device, a pipe
    }
    if (isMountPoint(full, folder, info)) {
        return FileProblem::MountPoint;
    }
    // A rename would replace a read-only file too (it only needs the folder's write right), and
    // root passes every access check: the mode bits decide, as the read-only attribute does on
    // Windows.
    if ((info.st_mode & 0222) == 0) {
        return FileProblem::AccessDenied;
    }
    if (::access(full.c_str(), W_OK) != 0) {
        return problemOf(errno, FileProblem::AccessDenied);
    }
    target.file = openRetrying(full.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (!target.file.valid()) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
    struct stat opened {};
    if (::fstat(target.file.get(), &opened) != 0 || opened.st_dev != info.st_dev ||
        opened.st_ino != info.st_ino) {
        return FileProblem::WriteFailed;  // it changed under us
    }
    // Held until the write is done, so no reader of ours sees the file change under it.
    if (::flock(target.file.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? FileProblem::InUse : FileProblem::WriteFailed;
    }
    target.kind = TargetKind::RegularFile;
    target.severalLinks = opened.st_nlink > 1;
    return FileProblem::None;
}

// Where a path leads: its folder with every link in it resolved, and its last name.
struct Place {
    std::string folder;
    std::string name;
    std::string full;
};

// Fails for a path whose last name is no file's ("", ".", ".."), saying whether it is a folder.
FileProblem locate(const std::string& path, Place& place) {
    const std::filesystem::path at(path);
    place.name = at.filename().native();
    if (place.name.empty() || place.name == "." || place.name == "..") {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return problemOf(errno, FileProblem::InvalidName);
        }
        return S_ISDIR(info.st_mode) ? FileProblem::IsDirectory : FileProblem::InvalidName;
    }
    const std::filesystem::path parent = at.has_parent_path() ? at.parent_path() : ".";
    char* resolved = ::realpath(parent.c_str(), nullptr);
    if (resolved == nullptr) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
    place.folder = resolved;
    std::free(resolved);
    place.full = (place.folder == "/" ? std::string() : place.folder) + "/" + place.name;
    return FileProblem::None;
}

// Nothing at the place (`error` is the look's errno): a new file is made there, unless a link
// led to it.
FileProblem openMissing(int error, const Place& place, bool throughLink, Target& target) {
    if (error != ENOENT) {
        return problemOf(error, FileProblem::WriteFailed);
    }
    if (throughLink) {
        return FileProblem::BrokenLink;
    }
    target.path = place.full;
    target.kind = TargetKind::Missing;
    return FileProblem::None;
}

// The path the symbolic link at the place names; none when it cannot be read.
std::optional<std::string> linkedPath(const Place& place) {
    std::string link(4096, '\0');
    const ssize_t length = ::readlink(place.full.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) == link.size()) {
        return std::nullopt;
    }
    link.resize(static_cast<std::size_t>(length));
    if (link.starts_with('/')) {
        return link;
    }
    return place.folder + '/' + link;
}

// Through a symbolic link the file it names is written, never the link; the links are followed
// one by one, so that a link into a process's descriptors is seen for what it is.
FileProblem resolveAndOpen(std::string current, ReaderWait wait, Target& target) {
    constexpr int kMostLinks = 40;
    for (int links = 0; links <= kMostLinks; ++links) {
        Place place;
        if (const FileProblem p = locate(current, place); p != FileProblem::None) {
            return p;
        }
        if (const pid_t owner = descriptorFolderOwner(place.folder); owner != 0) {
            return openDescriptor(owner, place.name, place.full, wait, target);
        }
        struct stat info {};
        if (::lstat(place.full.c_str(), &info) != 0) {
            return openMissing(errno, place, links > 0, target);
        }
        if (!S_ISLNK(info.st_mode)) {
            return openExisting(place.full, place.folder, info, wait, target);
        }
        std::optional<std::string> next = linkedPath(place);
        if (!next) {
            return FileProblem::InvalidName;
        }
        current = std::move(*next);
    }
    return FileProblem::InvalidName;  // a loop of links
}

}  // namespace

FileProblem openTarget(const std::filesystem::path& path, ReaderWait wait, Target& target) {
    const std::string& given = path.native();
    if (given.empty() || hasWildcard(given)) {
        return FileProblem::InvalidName;
    }
    return resolveAndOpen(given, wait, target);
}

FileProblem openStandardOutput(Target& target) {
    target.kind = TargetKind::Stream;
    target.file = Handle(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
    return target.file.valid() ? FileProblem::None : FileProblem::WriteFailed;
}

}  // namespace quillmora::native
