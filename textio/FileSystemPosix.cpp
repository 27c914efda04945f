// The file calls on POSIX systems. The rules come from the Windows program: a read denies other
// writers, a write is shared with nobody. POSIX has no share modes, so both take an advisory
// flock, which every copy of this program honours; a file another process holds an exclusive
// lock on counts as held open.

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/SystemMemory.h"
#include "textio/FileSystem.h"
#include "textio/NativeFiles.h"

namespace quillmora {

namespace {

constexpr std::uint64_t kMaxFileSize = (std::uint64_t{1} << 31) - 1;

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

FileProblem problemOf(int error, FileProblem otherwise) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileProblem::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileProblem::AccessDenied;
        case EISDIR:
            return FileProblem::IsDirectory;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL:
        case ELOOP:
            return FileProblem::InvalidName;
        case ENOMEM:
            return FileProblem::OutOfMemory;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return FileProblem::DiskFull;
        case ETXTBSY:
        case EWOULDBLOCK:
            return FileProblem::InUse;
        case EPIPE:
        case ECONNRESET:
            return FileProblem::ReaderGone;
        default:
            return otherwise;
    }
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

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
    const native::Handle file(
        openRetrying(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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

// ---- Writing --------------------------------------------------------------------------------

namespace native {

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterrupts) {
        sigaddset(&set, signal);
    }
    return set;
}

// The named temporary files of the writes under way, removed should an interrupt end the
// process first. Process-wide, as signals are: filled and emptied with the interrupts held off,
// read by the handler.
struct CleanupPlace {
    std::atomic<int> folder{-1};  // the folder the name is in; -1 while the place is free
    char name[48] = {};
};
constexpr int kCleanupPlaces = 16;
CleanupPlace gCleanup[kCleanupPlaces];

void removeTemporariesAndEnd(int signal) {
    for (auto& place : gCleanup) {
        const int folder = place.folder.load(std::memory_order_acquire);
        if (folder >= 0) {
            ::unlinkat(folder, place.name, 0);
        }
    }
    // The action is the default one again (SA_RESETHAND): the signal raised once more ends the
    // process as it would have without us, so its parent sees 128 + the signal.
    ::raise(signal);
}

// Only where the action is the default one: an interrupt the process ignores (nohup) or
// handles itself is left as it is. Looked at anew for each name, since the process may have
// put the default back (a child after fork, for one) since the last.
void installCleanup() {
    for (const int signal : kInterrupts) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
            current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndEnd;
        action.sa_mask = interruptSet();
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

// Call with the interrupts held off. -1 when every place is taken: the name is then removed on
// every road but an interrupt's.
int registerForCleanup(int folder, const std::string& name) {
    if (name.size() >= sizeof CleanupPlace::name) {
        return -1;
    }
    installCleanup();
    for (int i = 0; i < kCleanupPlaces; ++i) {
        CleanupPlace& place = gCleanup[i];
        if (place.folder.load(std::memory_order_relaxed) < 0) {
            std::memcpy(place.name, name.c_str(), name.size() + 1);
            place.folder.store(folder, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unregister(int& registration) {
    if (registration >= 0) {
        gCleanup[registration].folder.store(-1, std::memory_order_release);
        registration = -1;
    }
}

// A short hidden name, so that it fits wherever the target's name does.
std::string hiddenName(std::uint64_t attempt) {
    static const auto seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mixed =
        (seed + attempt * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    char name[40];
    std::snprintf(name, sizeof name, ".quillmora-%016llx.tmp",
                  static_cast<unsigned long long>(mixed));
    return name;
}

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
    target.file = Handle(openRetrying(
        full.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags | (nonblocking ? O_NONBLOCK : 0)));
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
    target.file = Handle(openRetrying(full.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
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

// Through a symbolic link the file it names is written, never the link; the links are followed
// one by one, so that a link into a process's descriptors is seen for what it is.
FileProblem resolveAndOpen(std::string current, ReaderWait wait, Target& target) {
    constexpr int kMostLinks = 40;
    for (int links = 0; links <= kMostLinks; ++links) {
        const std::filesystem::path at(current);
        const std::string name = at.filename().native();
        if (name.empty() || name == "." || name == "..") {
            struct stat info {};
            if (::stat(current.c_str(), &info) != 0) {
                return problemOf(errno, FileProblem::InvalidName);
            }
            return S_ISDIR(info.st_mode) ? FileProblem::IsDirectory : FileProblem::InvalidName;
        }
        const std::filesystem::path parent = at.has_parent_path() ? at.parent_path() : ".";
        char* resolved = ::realpath(parent.c_str(), nullptr);
        if (resolved == nullptr) {
            return problemOf(errno, FileProblem::WriteFailed);
        }
        const std::string folder(resolved);
        std::free(resolved);
        const std::string full = (folder == "/" ? std::string() : folder) + "/" + name;
        if (const pid_t owner = descriptorFolderOwner(folder); owner != 0) {
            return openDescriptor(owner, name, full, wait, target);
        }
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return problemOf(errno, FileProblem::WriteFailed);
            }
            if (links > 0) {
                return FileProblem::BrokenLink;
            }
            target.path = full;
            target.kind = TargetKind::Missing;
            return FileProblem::None;
        }
        if (!S_ISLNK(info.st_mode)) {
            return openExisting(full, folder, info, wait, target);
        }
        std::string link(4096, '\0');
        const ssize_t length = ::readlink(full.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) == link.size()) {
            return FileProblem::InvalidName;
        }
        link.resize(static_cast<std::size_t>(length));
        if (link.starts_with('/')) {
            current = link;
        } else {
            current = folder;
            current += '/';
            current += link;
        }
    }
    return FileProblem::InvalidName;  // a loop of links
}

#if __has_include(<sys/xattr.h>)
constexpr const char* kAccessControlList = "system.posix_acl_access";

// The user attributes and the access control list, as the file system stores them.
bool copyAttributes(int from, int to) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;  // a file system without attributes: nothing to give
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    bool hasList = false;
    std::string value;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const std::string_view view(name);
        const bool isList = view == kAccessControlList;
        if (!isList && !view.starts_with("user.")) {
            continue;  // the system's and the security module's own are set by the system
        }
        hasList = hasList || isList;
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    // A default list of the folder gave the new file one that the old file did not have.
    return hasList || ::fremovexattr(to, kAccessControlList) == 0 || errno == ENODATA ||
           errno == ENOTSUP;
}
#else
bool copyAttributes(int /*from*/, int /*to*/) {
    return true;
}
#endif

bool linkUnnamed(const Temporary& temporary, const std::string& name) {
#if defined(AT_EMPTY_PATH)
    if (::linkat(temporary.file.get(), "", temporary.folder.get(), name.c_str(), AT_EMPTY_PATH) ==
        0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
#endif
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.file.get());
    return ::linkat(AT_FDCWD, self.c_str(), temporary.folder.get(), name.c_str(),
                    AT_SYMLINK_FOLLOW) == 0;
}

// Gives the temporary file a short hidden name, trying names until `make` can make the file
// under one, and keeps the name for removal should an interrupt come. Made and registered with
// the interrupts held off, so that no moment passes in which one would leave the file behind.
template <class Make>
FileProblem giveHiddenName(Temporary& temporary, Make make) {
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
        std::string name = hiddenName(attempt);
        const InterruptsHeld held;
        if (make(name)) {
            temporary.registration = registerForCleanup(temporary.folder.get(), name);
            temporary.name = std::move(name);
            return FileProblem::None;
        }
        if (errno != EEXIST) {
            return problemOf(errno, FileProblem::WriteFailed);
        }
    }
    return FileProblem::WriteFailed;
}

// An unnamed file cannot be linked over another one: it gets a hidden name first, and the
// rename then replaces the target in one step.
FileProblem nameUnnamed(Temporary& temporary) {
    return giveHiddenName(temporary,
                          [&](const std::string& name) { return linkUnnamed(temporary, name); });
}

// Hard links need the file system's /proc view of the descriptor, or the right to link any
// open file (root).
bool canLinkUnnamed() {
    return ::geteuid() == 0 || ::access("/proc/self/fd", X_OK) == 0;
}

// Holds SIGPIPE off while writing, so that a reader gone shows as an error of the write to report
// (or, for a command-line tool, to end quietly on) rather than the end of the process.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &before);
        wasHeld_ = sigismember(&before, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() {
        if (!wasHeld_) {
            ::pthread_sigmask(SIG_UNBLOCK, &pipe_, nullptr);
        }
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    // Takes back the SIGPIPE that the failed write raised.
    void swallow() {
        if (wasHeld_) {
            return;
        }
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            ::sigtimedwait(&pipe_, nullptr, &now);
        }
    }

  private:
    sigset_t pipe_{};
    bool wasHeld_ = false;
};

}  // namespace

bool Handle::close() noexcept {
    const int fd = std::exchange(value_, kNoHandle);
    // After EINTR the descriptor is closed all the same (Linux): nothing to retry.
    return fd < 0 || ::close(fd) == 0 || errno == EINTR;
}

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

void Temporary::discard() noexcept {
    file.close();
    if (!name.empty()) {
        ::unlinkat(folder.get(), name.c_str(), 0);
        name.clear();
    }
    unregister(registration);
    folder.close();
}

FileProblem createTemporary(const Target& target, bool unnamed, Temporary& temporary) {
    const std::filesystem::path folder = target.path.parent_path();
    temporary.folder = Handle(openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!temporary.folder.valid()) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
#if defined(O_TMPFILE)
    if (unnamed && canLinkUnnamed()) {
        // Created with 0666, so the umask and the folder's default list apply as for any new
        // file. Not every file system can make one; then a named file follows.
        const int fd = ::openat(temporary.folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary.file = Handle(fd);
            temporary.vanishes = true;
            return FileProblem::None;
        }
    }
#else
    (void)unnamed;
#endif
    return giveHiddenName(temporary, [&](const std::string& name) {
        temporary.file = Handle(::openat(temporary.folder.get(), name.c_str(),
                                         O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        return temporary.file.valid();
    });
}

bool giveAttributes(const Target& target, const Temporary& temporary) {
    struct stat old {};
    if (::fstat(target.file.get(), &old) != 0) {
        return false;
    }
    const int fd = temporary.file.get();
    // Only root may give a file away, and an owner only to a group of their own.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (!copyAttributes(target.file.get(), fd)) {
        return false;
    }
    // After the owner, whose change clears the set-ID bits. The system drops set-group-ID
    // where the group is not one of the user's.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

FileProblem putInPlace(Target& target, Temporary& temporary) {
    const std::string name = target.path.filename().native();
    const int folder = temporary.folder.get();
    if (temporary.name.empty()) {
        if (target.kind == TargetKind::Missing && linkUnnamed(temporary, name)) {
            ::fsync(folder);
            return FileProblem::None;
        }
        if (target.kind == TargetKind::Missing && errno != EEXIST) {
            return problemOf(errno, FileProblem::WriteFailed);
        }
        if (const FileProblem p = nameUnnamed(temporary); p != FileProblem::None) {
            return p;
        }
    }
    if (::renameat(folder, temporary.name.c_str(), folder, name.c_str()) != 0) {
        return errno == EBUSY ? FileProblem::MountPoint
                              : problemOf(errno, FileProblem::WriteFailed);
    }
    temporary.name.clear();
    unregister(temporary.registration);
    target.file.close();
    ::fsync(folder);  // the rename is durable once the folder is; best effort
    return FileProblem::None;
}

FileProblem writeAll(const Handle& file, std::string_view bytes) {
    PipeSignalHeld pipeSignal;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), p, std::min(left, std::size_t{1} << 30));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A stream handed over in non-blocking mode: wait until it takes more.
                pollfd ready{file.get(), POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            if (errno == EPIPE) {
                pipeSignal.swallow();
            }
            return problemOf(errno, FileProblem::WriteFailed);
        }
        if (written == 0) {
            return FileProblem::WriteFailed;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return FileProblem::None;
}

FileProblem flushToDisk(const Handle& file) {
    if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
    return FileProblem::None;
}

FileProblem rewind(const Handle& file) {
    return ::lseek(file.get(), 0, SEEK_SET) == 0 ? FileProblem::None : FileProblem::WriteFailed;
}

std::ptrdiff_t readSome(const Handle& file, std::span<char> buffer) {
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

FileProblem truncateHere(const Handle& file) {
    const off_t end = ::lseek(file.get(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(file.get(), end) != 0) {
        return problemOf(errno, FileProblem::WriteFailed);
    }
    return FileProblem::None;
}

FileProblem reserveSpace(const Handle& file, std::uint64_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        return FileProblem::DiskFull;
    }
#if defined(FALLOC_FL_KEEP_SIZE)
    // The blocks past the old end are taken before the first old byte is overwritten; where the
    // file system cannot, the copy finds out as it goes.
    if (size > 0 &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        return FileProblem::DiskFull;
    }
#else
    (void)file;
#endif
    return FileProblem::None;
}

InterruptsHeld::InterruptsHeld() {
    const sigset_t interrupts = interruptSet();
    sigset_t before;
    if (::pthread_sigmask(SIG_BLOCK, &interrupts, &before) != 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kInterrupts); ++i) {
        if (sigismember(&before, kInterrupts[i]) != 1) {
            held_ |= 1U << i;
        }
    }
}

InterruptsHeld::~InterruptsHeld() {
    sigset_t release;
    sigemptyset(&release);
    for (std::size_t i = 0; i < std::size(kInterrupts); ++i) {
        if ((held_ & (1U << i)) != 0) {
            sigaddset(&release, kInterrupts[i]);
        }
    }
    ::pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace native

}  // namespace quillmora
