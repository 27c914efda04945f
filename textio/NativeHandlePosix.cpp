// The open file on POSIX systems: its reads and writes, retried where a signal cut them short.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "textio/NativeHandle.h"
#include "textio/NativeProblem.h"

namespace quillmora::native {

namespace {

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

Handle openRetrying(const char* path, int flags, unsigned mode) {
    int fd;
    do {
        fd = ::open(path, flags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return Handle(fd);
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

}  // namespace quillmora::native
