#pragma once

#include <filesystem>
#include <functional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillmora::testing {

// Holds the file open the way another program would, so that nobody else may write it:
// on Windows a handle shared with nobody, on POSIX a child process with an exclusive flock.
class FileHolder {
  public:
    explicit FileHolder(const std::filesystem::path& file) {
#ifdef _WIN32
        handle_ = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(file.c_str(), O_RDWR);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = 'n';
        held_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
#endif
    }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    ~FileHolder() {
#ifdef _WIN32
        if (held_) {
            ::CloseHandle(handle_);
        }
#else
        if (release_ >= 0) {
            ::close(release_);
        }
        if (child_ > 0) {
            ::waitpid(child_, nullptr, 0);
        }
#endif
    }
    [[nodiscard]] bool held() const noexcept {
        return held_;
    }

  private:
    bool held_ = false;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    pid_t child_ = -1;
    int release_ = -1;
#endif
};

#ifndef _WIN32
// Runs `body` in a forked child and gives its exit status, or 128 + the signal that ended it:
// for faults that belong to one process only, such as dropped rights or a file size limit.
inline int runInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 3;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Leaves root's rights for those of the user "nobody" for the rest of this (child) process.
inline bool becomeNobody() {
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}
#endif

}  // namespace quillmora::testing
