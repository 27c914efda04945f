/*
 * Tests fileExists, readWholeFile and writeWholeFile against a real scratch folder. fileExists
 * accepts * and ? only in the last path component and treats brackets as plain characters.
 * readWholeFile returns either every byte with FileProblem::None or no bytes with a reason.
 * writeWholeFile replaces the whole content: it keeps the file's mode, writes through symbolic
 * links, and leaves the old file and no extra entry when it fails. Cases that need another user's
 * rights or a file-size limit run in a child via runInChild, so the test process's own rights and
 * limits stay unchanged.
 */
#include "textio/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/OtherProcess.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora {
namespace {

using testing::becomeNobody;
using testing::FileHolder;
using testing::makeSparseFile;
using testing::readFile;
using testing::runInChild;
using testing::ScratchFolder;

// 2^31 = 2147483648 bytes, the smallest size readWholeFile refuses.
constexpr std::uint64_t k2GiB = std::uint64_t{1} << 31;

TEST(FileExists, NamesOfEntriesAndWildcards) {
    const ScratchFolder folder;
    folder.write("words.txt", "a");
    std::filesystem::create_directory(folder / "sub");
    EXPECT_TRUE(fileExists(folder / "words.txt"));
    EXPECT_TRUE(fileExists(folder / "sub"));
    EXPECT_FALSE(fileExists(folder / "missing.txt"));
    EXPECT_FALSE(fileExists(""));
    // A path that goes through a regular file is simply false, not an error.
    EXPECT_FALSE(fileExists(folder / "words.txt" / "x"));
    EXPECT_TRUE(fileExists(folder / "*.txt"));
    EXPECT_TRUE(fileExists(folder / "word?.txt"));
    EXPECT_FALSE(fileExists(folder / "*.csv"));
    // A wildcard in a folder name is not a search, it is a name nothing can have.
    EXPECT_FALSE(fileExists(folder.path() / "s*" / "x"));
    // Brackets are plain characters, not a character class.
    folder.write("[a].txt", "a");
    // The file is literally named "[a].txt", so "[a]*" matches it. "[ab]*" would need a name that
    // starts with "[ab]".
    EXPECT_TRUE(fileExists(folder / "[a]*"));
    EXPECT_FALSE(fileExists(folder / "[ab]*"));
}

TEST(ReadWholeFile, ReadsEveryByteIncludingNul) {
    const ScratchFolder folder;
    // The explicit length 6 keeps the NUL and the bytes after it; the const char* constructor
    // would stop at the NUL.
    const std::string bytes("a\0\xB0\xA1\r\n", 6);
    const FileContent content = readWholeFile(folder.write("words.txt", bytes));
    EXPECT_EQ(content.bytes, bytes);
    EXPECT_EQ(content.problem, FileProblem::None);
    const FileContent empty = readWholeFile(folder.write("empty.txt", ""));
    EXPECT_EQ(empty.bytes, "");
    EXPECT_EQ(empty.problem, FileProblem::None);
}

TEST(ReadWholeFile, SaysWhyWhenItGivesNothing) {
    const ScratchFolder folder;
    folder.write("words.txt", "abc");
    struct Case {
        std::filesystem::path path;
        FileProblem problem;
    };
    // The empty name, a wildcard and a 300-byte component are InvalidName. A path through a file
    // is NotFound, and the folder itself is IsDirectory.
    const std::vector<Case> cases = {
        {"", FileProblem::InvalidName},
        {folder / "missing.txt", FileProblem::NotFound},
        {folder / "words.txt" / "x", FileProblem::NotFound},
        {folder.path(), FileProblem::IsDirectory},
        {folder / "*.txt", FileProblem::InvalidName},
        {folder / std::string(300, 'n'), FileProblem::InvalidName},
    };
    for (const auto& c : cases) {
        const FileContent content = readWholeFile(c.path);
        EXPECT_EQ(content.bytes, "") << c.path;
        EXPECT_EQ(content.problem, c.problem) << c.path;
    }
}

TEST(ReadWholeFile, RefusesFilesOf2GiBAndMore) {
    const ScratchFolder folder;
    // 2^31, 2^31+1 and 2^32+1 are all refused. The last one would look like 1 if its size were cut
    // to 32 bits.
    for (const std::uint64_t size : {k2GiB, k2GiB + 1, 2 * k2GiB + 1}) {
        const auto file = folder / "big.txt";
        makeSparseFile(file, size);
        const FileContent content = readWholeFile(file);
        EXPECT_EQ(content.bytes, "") << size;
        EXPECT_EQ(content.problem, FileProblem::TooLarge) << size;
    }
}

TEST(ReadWholeFile, AFileWithoutReadRightIsAccessDenied) {
    const ScratchFolder folder;
    const auto file = folder.write("secret.txt", "abc");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Without root, mode 000 refuses the read directly.
    if (::geteuid() != 0) {
        EXPECT_EQ(readWholeFile(file).problem, FileProblem::AccessDenied);
        return;
    }
    // Root reads a file of mode 000 all the same; a child with the rights of "nobody" cannot.
    const int status = runInChild([&] {
        if (!becomeNobody()) {
            return 2;
        }
        const FileContent content = readWholeFile(file);
        return content.bytes.empty() && content.problem == FileProblem::AccessDenied ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(ReadWholeFile, AFileAnotherProcessHoldsIsInUse) {
    const ScratchFolder folder;
    const auto file = folder.write("held.txt", "abc");
    {
        // While the holder lives, the read gives no bytes and InUse. After the scope ends, the
        // same file reads normally, so the hold is released.
        const FileHolder holder(file);
        ASSERT_TRUE(holder.held());
        const FileContent content = readWholeFile(file);
        EXPECT_EQ(content.bytes, "");
        EXPECT_EQ(content.problem, FileProblem::InUse);
    }
    EXPECT_EQ(readWholeFile(file).bytes, "abc");
}

TEST(ReadWholeFile, ReadsThroughPathsLongerThan259Bytes) {
    const ScratchFolder folder;
    auto deep = folder.path();
    // Three components of 100 bytes, plus separators and the file name, push the path past 259
    // bytes; the ASSERT below confirms it.
    for (int i = 0; i < 3; ++i) {
        deep /= std::string(100, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(deep);
    const auto file = deep / "words.txt";
    ASSERT_GT(file.native().size(), 259u);
    EXPECT_EQ(writeWholeFile(file, "a\r\n"), FileProblem::None);
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(readWholeFile(file).bytes, "a\r\n");
}

TEST(WriteWholeFile, CreatesAndReplacesWithExactlyTheBytes) {
    const ScratchFolder folder;
    const auto file = folder / "out.txt";
    // The longer first content makes sure the second write truncates rather than leaving a tail.
    EXPECT_EQ(writeWholeFile(file, "a much longer old content\r\n"), FileProblem::None);
    EXPECT_EQ(writeWholeFile(file, std::string("ab\0\r\n", 5)), FileProblem::None);
    EXPECT_EQ(readFile(file), std::string("ab\0\r\n", 5));
    EXPECT_EQ(writeWholeFile(file, ""), FileProblem::None);
    EXPECT_EQ(readFile(file), "");
    // No temporary file is left after three writes.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.txt"});
}

TEST(WriteWholeFile, KeepsTheModeOfTheFileItReplaces) {
    const ScratchFolder folder;
    const auto file = folder.write("out.txt", "old");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(writeWholeFile(file, "new"), FileProblem::None);
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(WriteWholeFile, ReplacesTheFileBehindASymbolicLink) {
    const ScratchFolder folder;
    const auto real = folder.write("real.txt", "old");
    std::filesystem::create_symlink(real, folder / "link.txt");
    ASSERT_EQ(writeWholeFile(folder / "link.txt", "new"), FileProblem::None);
    // The link stays a link, and the new bytes land in the file it names.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_EQ(readFile(real), "new");
}

TEST(WriteWholeFile, RefusesTargetsItMustNotReplace) {
    const ScratchFolder folder;
    const auto readOnly = folder.write("readonly.txt", "old");
    std::filesystem::permissions(
        readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    std::filesystem::create_directory(folder / "sub");
    EXPECT_EQ(writeWholeFile(readOnly, "new"), FileProblem::AccessDenied);
    EXPECT_EQ(readFile(readOnly), "old");
    EXPECT_EQ(writeWholeFile(folder / "sub", "new"), FileProblem::IsDirectory);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
    EXPECT_EQ(writeWholeFile(folder / "missing" / "out.txt", "new"), FileProblem::NotFound);
    EXPECT_EQ(writeWholeFile(folder / "a*.txt", "new"), FileProblem::InvalidName);
    EXPECT_EQ(writeWholeFile(folder / std::string(300, 'n'), "new"), FileProblem::InvalidName);
    EXPECT_EQ(writeWholeFile("", "new"), FileProblem::InvalidName);
    // None of the refused writes created an entry.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"readonly.txt", "sub"}));
}

TEST(WriteWholeFile, AFolderWithoutWriteRightIsAccessDenied) {
    const ScratchFolder folder;
    std::filesystem::create_directory(folder / "locked");
    const auto file = folder / "locked" / "out.txt";
    std::ofstream(file) << "old";
    // The file itself is writable by everyone (0777); only its folder, at 0555, lacks the write
    // right.
    std::filesystem::permissions(file, std::filesystem::perms::all);
    ::chmod((folder / "locked").c_str(), 0555);
    // Root may write in any folder; "nobody" may write the file but not the folder it is in.
    const int status = runInChild([&] {
        // A child that is not root runs as it is; a root child must drop to "nobody" or it would
        // pass the folder check.
        if (::geteuid() == 0 && !becomeNobody()) {
            return 2;
        }
        // AccessDenied is expected even though the file is writable, so the folder's missing write
        // right is what refuses it.
        return writeWholeFile(file, "new") == FileProblem::AccessDenied ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(file), "old");
}

TEST(WriteWholeFile, DoesNotReplaceAFileAnotherProcessHolds) {
    const ScratchFolder folder;
    const auto file = folder.write("held.txt", "old");
    {
        const FileHolder holder(file);
        ASSERT_TRUE(holder.held());
        // While the file is held, the write is refused with InUse. Afterwards the old content and
        // the single entry remain.
        EXPECT_EQ(writeWholeFile(file, "new"), FileProblem::InUse);
    }
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"held.txt"});
}

TEST(WriteWholeFile, AFullDiskLeavesTheOldFileAsItWas) {
    const ScratchFolder folder;
    const std::string old = "old content\r\n";
    const auto file = folder.write("out.txt", old);
    // 1 << 20 is 1048576 bytes, sixteen times the 65536-byte limit set in the child.
    const std::string big(1 << 20, 'x');
    const int status = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead
        const rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        return writeWholeFile(file, big) == FileProblem::DiskFull ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(file), old);
    // The failed write left no temporary file beside the target.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace quillmora
