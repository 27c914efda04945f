// The temporary file that takes a target's place on POSIX systems: unnamed where the file
// system can make one, else under a short hidden name that an interrupt's cleanup removes.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "textio/InterruptsHeld.h"
#include "textio/NativeProblem.h"
#include "textio/TemporaryFile.h"

namespace quillmora::native {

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

}  // namespace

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
    temporary.folder = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace quillmora::native
