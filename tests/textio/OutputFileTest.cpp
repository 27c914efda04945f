// The output road against real targets: FIFOs, devices, sockets, descriptors, hard links,
// ACLs, another user's file, a mount point, a full file system and real signals. The tests run
// as root; every target is made in a scratch folder, and those that need a mount do it in a
// private mount namespace of a child process.
#include "textio/OutputFile.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/OtherProcess.h"
#include "tests/support/ScratchFolder.h"
#include "textio/FileSystem.h"
#include "textio/NativeHandle.h"
#include "textio/OutputTarget.h"
#include "textio/TemporaryFile.h"

namespace quillmora {
namespace {

using testing::becomeNobody;
using testing::readFile;
using testing::runInChild;
using testing::ScratchFolder;

const std::string kOld = "old content\r\n";
const std::string kNew = "new phrase\r\nanother\r\n";

struct stat statOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

// Reads everything from a descriptor on a thread of its own, until the writer closes.
class Drain {
  public:
    explicit Drain(std::function<int()> open)
        : thread_([this, open = std::move(open)] {
              const int fd = open();
              char buffer[4096];
              ssize_t got;
              while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
                  bytes_.append(buffer, static_cast<std::size_t>(got));
              }
              if (fd >= 0) {
                  ::close(fd);
              }
          }) {}
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;
    ~Drain() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::string bytes() {
        thread_.join();
        return bytes_;
    }

  private:
    std::string bytes_;
    std::thread thread_;
};

FileProblem writeThrough(const std::filesystem::path& target, std::string_view bytes,
                         ReaderWait wait = ReaderWait::Wait) {
    OutputFile output(target, wait);
    output.write(bytes);
    return output.commit();
}

// A device node, a FIFO and a socket in the scratch folder are written as the streams they are
// and stay what they were; /dev/null itself is never touched.
TEST(OutputFileStreams, DevicesFifosAndSocketsAreWrittenInPlace) {
    const ScratchFolder folder;
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        Drain reader([&] { return ::open(fifo.c_str(), O_RDONLY); });
        EXPECT_EQ(writeThrough(fifo, kNew), FileProblem::None);
        EXPECT_EQ(reader.bytes(), kNew);
    }
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

    const auto socketPath = folder / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    {
        Drain reader([&] { return ::accept(listener, nullptr, nullptr); });
        EXPECT_EQ(writeThrough(socketPath, kNew), FileProblem::None);
        EXPECT_EQ(reader.bytes(), kNew);
    }
    ::close(listener);
    EXPECT_TRUE(S_ISSOCK(statOf(socketPath).st_mode));

    // The same devices as /dev/null and /dev/full, made here.
    const auto null = folder / "null";
    const auto full = folder / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "no device nodes here: " << std::strerror(errno);
    }
    EXPECT_EQ(writeThrough(null, kNew), FileProblem::None);
    EXPECT_EQ(writeThrough(full, kNew), FileProblem::DiskFull);
    EXPECT_TRUE(S_ISCHR(statOf(null).st_mode));
    EXPECT_TRUE(S_ISCHR(statOf(full).st_mode));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"fifo", "full", "null", "socket"}));
    EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
}

// The program's export does not wait for a reader, and a reader that goes away is a failed
// write, not the end of the process (SIGPIPE keeps its default action in this test).
TEST(OutputFileStreams, APipeWithoutReaderOrWhoseReaderLeftFailsWithItsReason) {
    const ScratchFolder folder;
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(writeWholeFile(fifo, kNew), FileProblem::NoReader);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const auto writeEnd = "/proc/self/fd/" + std::to_string(ends[1]);
    EXPECT_EQ(writeThrough(writeEnd, kNew), FileProblem::ReaderGone);
    ::close(ends[1]);
    sigset_t pending;
    ::sigpending(&pending);
    EXPECT_NE(sigismember(&pending, SIGPIPE), 1);
}

// A descriptor of this process is the descriptor: written at its place, after what a log
// opened for appending already holds, never replaced by a new file.
TEST(OutputFileStreams, ADescriptorOfThisProcessIsWrittenWhereItPoints) {
    const ScratchFolder folder;
    const auto log = folder.write("app.log", kOld);
    const ino_t inode = statOf(log).st_ino;
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    const std::string descriptor = "/proc/self/fd/" + std::to_string(appending);
    std::filesystem::create_symlink(descriptor, folder / "link-to-descriptor");

    EXPECT_EQ(writeThrough(descriptor, "first\r\n"), FileProblem::None);
    EXPECT_EQ(writeThrough(folder / "link-to-descriptor", "second\r\n"), FileProblem::None);
    ::close(appending);
    EXPECT_EQ(readFile(log), kOld + "first\r\nsecond\r\n");
    EXPECT_EQ(statOf(log).st_ino, inode);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"app.log", "link-to-descriptor"}));

    const int reading = ::open(log.c_str(), O_RDONLY);
    EXPECT_EQ(writeThrough("/proc/self/fd/" + std::to_string(reading), "x"),
              FileProblem::AccessDenied);
    ::close(reading);
    EXPECT_EQ(writeThrough("/proc/self/fd/999", "x"), FileProblem::NotFound);
    EXPECT_EQ(readFile(log), kOld + "first\r\nsecond\r\n");
}

TEST(OutputFileTargets, ASymbolicLinkToNothingIsRefusedAndCreatesNothing) {
    const ScratchFolder folder;
    std::filesystem::create_symlink("missing.txt", folder / "dangling");
    std::filesystem::create_symlink("dangling", folder / "to-dangling");
    EXPECT_EQ(OutputFile(folder / "dangling").problem(), FileProblem::BrokenLink);
    EXPECT_EQ(writeWholeFile(folder / "to-dangling", kNew), FileProblem::BrokenLink);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"dangling", "to-dangling"}));
    // A chain of links that ends in a file writes the file.
    folder.write("real.txt", kOld);
    std::filesystem::create_symlink("real.txt", folder / "one");
    std::filesystem::create_symlink(folder / "one", folder / "two");
    EXPECT_EQ(writeWholeFile(folder / "two", kNew), FileProblem::None);
    EXPECT_EQ(readFile(folder / "real.txt"), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "one"));
}

// A file with a second name stays one file with two names.
TEST(OutputFileTargets, AFileWithHardLinksIsWrittenInPlaceAndKeepsThem) {
    const ScratchFolder folder;
    const auto file = folder.write("phrases.txt", std::string(100, 'z'));
    std::filesystem::create_hard_link(file, folder / "second-name.txt");
    const ino_t inode = statOf(file).st_ino;
    EXPECT_EQ(writeWholeFile(file, kNew), FileProblem::None);
    EXPECT_EQ(readFile(folder / "second-name.txt"), kNew);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"phrases.txt", "second-name.txt"}));
}

// The new file has the old one's access control list, user attribute, owner, group and mode
// with its set-group-ID bit; a default list of the folder does not give it one it lacked.
TEST(OutputFileTargets, AReplacedFileKeepsItsAclAttributesOwnerAndMode) {
    const ScratchFolder folder;
    const auto file = folder.write("phrases.txt", kOld);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.c_str(), 02640), 0);
    ASSERT_EQ(std::system(("setfacl -m u:daemon:rw- " + file.string()).c_str()), 0);
    ASSERT_EQ(::setxattr(file.c_str(), "user.origin", "list", 4, 0), 0);
    const std::string acl = commandOutput("getfacl -n " + file.string());
    ASSERT_NE(acl.find("user:1:rw-"), std::string::npos) << acl;
    const struct stat before = statOf(file);

    EXPECT_EQ(writeWholeFile(file, kNew), FileProblem::None);
    const struct stat after = statOf(file);
    EXPECT_EQ(readFile(file), kNew);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written over
    EXPECT_EQ(commandOutput("getfacl -n " + file.string()), acl);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    char origin[8] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.origin", origin, sizeof origin), 4);
    EXPECT_STREQ(origin, "list");

    const auto plain = folder.write("plain.txt", kOld);
    ::chmod(plain.c_str(), 0640);
    ASSERT_EQ(std::system(("setfacl -d -m u:daemon:rw- " + folder.path().string()).c_str()), 0);
    EXPECT_EQ(writeWholeFile(plain, kNew), FileProblem::None);
    EXPECT_EQ(commandOutput("getfacl -n -c " + plain.string()).find("user:1"), std::string::npos);
    EXPECT_EQ(statOf(plain).st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"phrases.txt", "plain.txt"}));
}

// Another user's file in a sticky folder, which this user may write but not give away or
// rename over: the content is written into it, and it stays the other user's file. One this
// user may not write is refused at the start.
TEST(OutputFileTargets, AnotherUsersFileIsWrittenInPlaceOnlyWhenItMayBeWritten) {
    const ScratchFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const auto shared = folder.write("shared.txt", std::string(5000, 'z'));
    ASSERT_EQ(::chown(shared.c_str(), 0, 65534), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    const auto closed = folder.write("closed.txt", kOld);
    ASSERT_EQ(::chmod(closed.c_str(), 0644), 0);
    const ino_t inode = statOf(shared).st_ino;

    const int status = runInChild([&] {
        if (!becomeNobody()) {
            return 2;
        }
        if (OutputFile(closed).problem() != FileProblem::AccessDenied) {
            return 3;
        }
        return writeWholeFile(shared, kNew) == FileProblem::None ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(shared), kNew);
    EXPECT_EQ(statOf(shared).st_ino, inode);
    EXPECT_EQ(statOf(shared).st_uid, 0u);
    EXPECT_EQ(statOf(shared).st_mode & 07777, 0664u);
    EXPECT_EQ(readFile(closed), kOld);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"closed.txt", "shared.txt"}));
}

// Runs `body` in a child with a mount namespace of its own, so that nothing it mounts is seen
// outside it. 77 when this system gives none.
int runInMountNamespace(const std::function<int()>& body) {
    return runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return 77;
        }
        return body();
    });
}

TEST(OutputFileTargets, AFileWithSomethingMountedOnItIsRefusedAtTheStart) {
    const ScratchFolder folder;
    const auto target = folder.write("phrases.txt", kOld);
    const auto other = folder.write("other.txt", "mounted\r\n");
    const int status = runInMountNamespace([&] {
        if (::mount(other.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return 77;
        }
        OutputFile output(target);
        return output.problem() == FileProblem::MountPoint ? 0 : 1;
    });
    if (status == 77) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(target), kOld);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"other.txt", "phrases.txt"}));
}

// On a nearly full file system the new content fits beside the old file, but the old file
// cannot grow to hold it: the room is asked for before the first old byte is overwritten.
TEST(OutputFileTargets, WrittenInPlaceTheOldFileIsUntouchedWhenTheRoomIsMissing) {
    const ScratchFolder folder;
    const auto small = folder / "small";
    std::filesystem::create_directory(small);
    const int status = runInMountNamespace([&] {
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 77;
        }
        const auto file = small / "phrases.txt";
        const std::string old(8 << 10, 'o');
        std::ofstream(file, std::ios::binary) << old;
        std::filesystem::create_hard_link(file, small / "second-name.txt");
        const FileProblem problem = writeWholeFile(file, std::string(40 << 10, 'n'));
        const bool kept = readFile(file) == old && readFile(small / "second-name.txt") == old;
        const bool nothingElse = std::distance(std::filesystem::directory_iterator(small),
                                               std::filesystem::directory_iterator()) == 2;
        return problem == FileProblem::DiskFull && kept && nothingElse ? 0 : 1;
    });
    if (status == 77) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(status, 0);
}

// The signal reaches a real child in the middle of a write and ends it: the old file is as it
// was, the child ended by that signal, and nothing else is in the folder, whether the new
// content had no name (the usual road) or a hidden one (file systems without unnamed files).
TEST(OutputFileInterrupts, AnInterruptedWriteLeavesTheTargetAndNothingElse) {
    for (const bool named : {false, true}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
            if (named && signal == SIGKILL) {
                continue;  // nothing can clean up after SIGKILL but an unnamed file
            }
            SCOPED_TRACE(std::string(named ? "named " : "unnamed ") + ::strsignal(signal));
            const ScratchFolder folder;
            const auto target = folder.write("phrases.txt", kOld);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                for (const int interrupt : {SIGINT, SIGTERM, SIGHUP}) {
                    std::signal(interrupt, SIG_DFL);  // as in a process started from a terminal
                }
                native::Target opened;
                native::Temporary temporary;
                if (native::openTarget(target, ReaderWait::Wait, opened) != FileProblem::None ||
                    native::createTemporary(opened, !named, temporary) != FileProblem::None ||
                    native::writeAll(temporary.file, std::string(1 << 20, 'n')) !=
                        FileProblem::None) {
                    ::_exit(1);
                }
                (void)!::write(ready[1], "r", 1);
                for (;;) {
                    ::pause();
                }
            }
            ::close(ready[1]);
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            EXPECT_EQ(folder.entries().size(), named ? 2u : 1u);
            ::kill(child, signal);
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(readFile(target), kOld);
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"phrases.txt"});
        }
    }
}

}  // namespace
}  // namespace quillmora
