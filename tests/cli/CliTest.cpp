// Runs the built quillmora-cli and checks its bytes, messages and exit status: on small files,
// on every kind of output target, and under real signals and a reader that leaves early.

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora {
namespace {

using testing::appendingTo;
using testing::CliRun;
using testing::errFileOf;
using testing::Launch;
using testing::limitedTo;
using testing::outFileOf;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;
using testing::startCli;
using testing::statusOf;
using testing::toClosedPipe;
using testing::toDevice;

class Cli : public ::testing::Test {
  protected:
    ScratchFolder folder;
    std::string mainFile = folder.write("main.txt", "one\r\ntwo\r\nsix\r\n").string();
    std::string tailFile = folder.write("tail.txt", "x\r\ny\r\nz\r\n").string();
    std::string out = (folder / "out.txt").string();
};

TEST_F(Cli, SequentialPhrasesToStandardOutputAndToAFile) {
    const CliRun run = runCli(folder, {"--main", mainFile, "--tail", tailFile});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string expected =
        "onex\r\noney\r\nonez\r\ntwox\r\ntwoy\r\ntwoz\r\nsixx\r\nsixy\r\nsixz\r\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", out}).status, 0);
    EXPECT_EQ(readFile(out), expected);
}

TEST_F(Cli, TailFirstStillWalksTheMainWordsOutside) {
    const CliRun run =
        runCli(folder, {"--main", mainFile, "--tail", tailFile, "--order", "tail-first"});
    EXPECT_EQ(run.out, "xone\r\nyone\r\nzone\r\nxtwo\r\nytwo\r\nztwo\r\nxsix\r\nysix\r\nzsix\r\n");
}

TEST_F(Cli, ARandomRunWithASeedGivesTheDrawsOfThatSeed) {
    const std::vector<std::string> arguments = {"--main", mainFile, "--tail", tailFile,
                                                "--mode", "random", "--seed", "1"};
    const CliRun first = runCli(folder, arguments);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "onez\r\ntwoz\r\nsixy\r\n");
    EXPECT_EQ(runCli(folder, arguments).out, first.out);
    // Without a tail every main word is a phrase by itself.
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--mode", "random"}).out,
              "one\r\ntwo\r\nsix\r\n");
}

TEST_F(Cli, SeparatorsWithEscapesDuplicatesAndEmptyPieces) {
    const auto commas = folder.write("commas.txt", "a,b,,a,\xB0,c").string();
    const auto tabs = folder.write("tabs.txt", "1\t2\t").string();
    EXPECT_EQ(
        runCli(folder, {"--main", commas, "--main-sep", ",", "--tail", tabs, "--tail-sep", "\\t"})
            .out,
        "a1\r\na2\r\nb1\r\nb2\r\n\xB0,c1\r\n\xB0,c2\r\n");
    EXPECT_EQ(runCli(folder, {"--main", commas, "--main-sep", "\\x2c"}).status, 0);
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--main-sep", "", "--mode", "random"}).out,
              "one\r\ntwo\r\nsix\r\n\r\n");
    // An empty file is an empty list, and no phrase gives an empty file.
    const auto empty = folder.write("empty.txt", "").string();
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--tail", empty, "-o", out}).status, 0);
    EXPECT_EQ(readFile(out), "");
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(Cli, AFileThatCannotBeReadIsAnErrorAndTouchesNoOutput) {
    std::filesystem::create_directory(folder / "dir");
    const auto big = folder / "big.txt";
    std::ofstream(big).put('x');
    std::filesystem::resize_file(big, std::uint64_t{1} << 31);
    const auto held = folder.write("held.txt", "w\r\n");
    const int lock = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--main", (folder / "missing.txt").string()}, "missing.txt", "no such file"},
        {{"--tail", (folder / "dir").string()}, "dir", "folder"},
        {{"--main", big.string()}, "big.txt", "2 GiB"},
        {{"--main", mainFile, "--tail", held.string()}, "held.txt", "in use"},
    };
    folder.write("old.txt", "old\r\n");
    for (const auto& c : cases) {
        for (const std::string target : {"old.txt", "new.txt"}) {
            auto arguments = c.arguments;
            arguments.emplace_back("-o");
            arguments.push_back((folder / target).string());
            const CliRun run = runCli(folder, arguments);
            EXPECT_EQ(run.status, 1) << c.named;
            EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    ::close(lock);
    EXPECT_EQ(readFile(folder / "old.txt"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
}

TEST_F(Cli, AnOutputThatCannotBeWrittenIsAnError) {
    const auto readOnly = folder.write("readonly.txt", "old");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder / "dir");
    for (const auto& target : {readOnly, folder / "dir", folder / "missing" / "x.txt"}) {
        const CliRun run = runCli(folder, {"--main", mainFile, "-o", target.string()});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_NE(run.err.find(target.filename().string()), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(readOnly), "old");

    // A full disk: the old file stays whole and no temporary file is left.
    folder.write("phrases.txt", "old\r\n");
    std::string many;
    for (int i = 0; i < 5000; ++i) {
        many += "word" + std::to_string(i) + "\r\n";
    }
    const auto manyFile = folder.write("many.txt", many).string();
    const auto before = folder.entries();
    const CliRun full = runCli(
        folder, {"--main", manyFile, "--tail", tailFile, "-o", (folder / "phrases.txt").string()},
        limitedTo(8192));
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("disk full"), std::string::npos) << full.err;
    EXPECT_EQ(readFile(folder / "phrases.txt"), "old\r\n");
    EXPECT_EQ(folder.entries(), before);
}

TEST_F(Cli, StandardOutputThatFailsIsAnError) {
    const CliRun full =
        runCli(folder, {"--main", mainFile, "--tail", tailFile}, toDevice("/dev/full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
}

// A reader that has what it wants and closes its end (`| head -1`) ends the run the way it ends
// any filter's: without a word, and with status 0.
TEST_F(Cli, AReaderThatStopsEarlyEndsTheRunQuietly) {
    const CliRun closed = runCli(folder, {"--main", mainFile, "--tail", tailFile}, toClosedPipe());
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.err, "");
}

// What the small run writes, whatever the target.
const std::string kPhrases =
    "onex\r\noney\r\nonez\r\ntwox\r\ntwoy\r\ntwoz\r\nsixx\r\nsixy\r\nsixz\r\n";

bool isCharacterDevice(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

// -o to what is not a regular file writes it as the stream it is, in place: a FIFO, a device
// node, this process's standard output through its descriptor (after what a log opened for
// appending holds), "-". None of them is replaced, and nothing is left beside them.
TEST_F(Cli, StreamTargetsAreWrittenAsTheyStand) {
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string fromFifo;
    std::thread reader([&] { fromFifo = readFile(fifo); });
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", fifo.string()}).status,
              0);
    reader.join();
    EXPECT_EQ(fromFifo, kPhrases);

    const auto log = folder.write("app.log", "kept\n");
    std::filesystem::create_symlink("/proc/self/fd/1", folder / "stdout-link");
    for (const std::string& target :
         {std::string("/proc/self/fd/1"), (folder / "stdout-link").string()}) {
        const CliRun run = runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", target},
                                  appendingTo(log));
        EXPECT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(readFile(log), "kept\n" + kPhrases + kPhrases);
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", "-"}).out, kPhrases);

    const auto null = folder / "null";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(
            runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", null.string()}).status,
            0);
        EXPECT_TRUE(isCharacterDevice(null.c_str()));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"app.log", "fifo", "main.txt", "null",
                                                          "stdout-link", "tail.txt"}));
    EXPECT_TRUE(isCharacterDevice("/dev/null"));
}

// The system's own names, /dev/stdout, /dev/stderr and /dev/fd/N, tried only in a private mount
// namespace with a /dev of its own on a tmpfs, so that a fault could not replace the machine's
// device nodes: the output is added to the log that standard output appends to.
TEST_F(Cli, TheSystemsNamesForStandardOutputAddToWhatItPointsTo) {
    const auto log = folder.write("app.log", "kept\n");
    Launch launch = appendingTo(log);
    launch.prepare = [] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", "/dev", "tmpfs", 0, "size=64k") == 0 &&
               ::symlink("/proc/self/fd", "/dev/fd") == 0 &&
               ::symlink("/proc/self/fd/1", "/dev/stdout") == 0 &&
               ::symlink("/proc/self/fd/2", "/dev/stderr") == 0 &&
               ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    std::string expected = "kept\n";
    for (const char* target : {"/dev/stdout", "/dev/fd/1"}) {
        const CliRun run =
            runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", target}, launch);
        if (run.status == 77) {
            GTEST_SKIP() << "no private mount namespace here";
        }
        EXPECT_EQ(run.status, 0) << target << run.err;
        expected += kPhrases;
    }
    EXPECT_EQ(readFile(log), expected);
    const CliRun toStderr =
        runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", "/dev/stderr"}, launch);
    EXPECT_EQ(toStderr.status, 0);
    EXPECT_EQ(toStderr.err, kPhrases);
    EXPECT_TRUE(isCharacterDevice("/dev/null"));
}

TEST_F(Cli, HardLinksAreKeptAndALinkToNothingIsNamedAsSuch) {
    const auto file = folder.write("phrases.txt", "old\r\n");
    std::filesystem::create_hard_link(file, folder / "second-name.txt");
    EXPECT_EQ(runCli(folder, {"--main", mainFile, "--tail", tailFile, "-o", file.string()}).status,
              0);
    EXPECT_EQ(readFile(folder / "second-name.txt"), kPhrases);
    EXPECT_EQ(std::filesystem::hard_link_count(file), 2u);

    std::filesystem::create_symlink("missing.txt", folder / "dangling");
    const CliRun run = runCli(
        folder, {"--main", mainFile, "--tail", tailFile, "-o", (folder / "dangling").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.txt"));
}

// Words enough for a run that writes hundreds of megabytes: long enough to be caught halfway.
std::string manyWords(char first, int count) {
    std::string words;
    for (int i = 0; i < count; ++i) {
        words += first + std::to_string(i) + "\r\n";
    }
    return words;
}

// How many bytes the process has handed to write() so far.
std::uint64_t bytesWritten(pid_t process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    return 0;
}

// A real signal to the real tool in the middle of a large run: it ends by that signal (the
// shell sees 128 + the signal), the old file is byte for byte as it was, and nothing is left
// in the folder, not even after SIGKILL.
TEST_F(Cli, AnInterruptedRunLeavesTheOldFileAndNothingElse) {
    const auto bigMain = folder.write("big-main.txt", manyWords('m', 5000)).string();
    const auto bigTail = folder.write("big-tail.txt", manyWords('t', 5000)).string();
    const auto target = folder.write("phrases.txt", "old\r\n");
    folder.write(".stdout", "");  // where the launch puts the tool's own output
    folder.write(".stderr", "");
    const auto before = folder.entries();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(::strsignal(signal));
        const pid_t child = startCli(
            folder,
            {"--main", bigMain, "--tail", bigTail, "-o", target.string(), "--order", "tail-first"},
            Launch{});
        // Halfway: a few blocks of phrases have gone out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (bytesWritten(child) < (std::uint64_t{4} << 20) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(::kill(child, signal), 0);
        EXPECT_EQ(statusOf(child), 128 + signal);
        EXPECT_EQ(readFile(target), "old\r\n");
        EXPECT_EQ(readFile(errFileOf(folder)), "");
        EXPECT_EQ(folder.entries(), before);
    }
}

// Like `quillmora-cli ... | head -1`: the reader takes the first line and closes its end while
// the run goes on. The run ends at once, without a word, with status 0.
TEST_F(Cli, AReaderThatTakesOneLineEndsALargeRunQuietly) {
    const auto bigMain = folder.write("big-main.txt", manyWords('m', 5000)).string();
    const auto bigTail = folder.write("big-tail.txt", manyWords('t', 5000)).string();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);  // the tool must not hold the reading end itself
    Launch launch;
    launch.stdoutPipe = ends[1];
    const pid_t child = startCli(folder, {"--main", bigMain, "--tail", bigTail}, launch);
    ::close(ends[1]);
    std::string line;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(ends[0]);
    EXPECT_EQ(line, "m0t0\r");
    EXPECT_EQ(statusOf(child), 0);
    EXPECT_EQ(readFile(errFileOf(folder)), "");
}

// 北京, 上海 and x, y in GBK, and the phrases of the two.
constexpr std::string_view kGbkMain = "\xB1\xB1\xBE\xA9\r\n\xC9\xCF\xBA\xA3\r\n";
constexpr std::string_view kGbkPhrases =
    "\xB1\xB1\xBE\xA9x\r\n\xB1\xB1\xBE\xA9y\r\n\xC9\xCF\xBA\xA3x\r\n\xC9\xCF\xBA\xA3y\r\n";

TEST_F(Cli, UnicodeWordFilesGiveTheirWords) {
    using namespace std::string_literals;
    const auto tail = folder.write("xy.txt", "x\r\ny\r\n").string();
    for (const std::string& main :
         {std::string(kGbkMain), "\xEF\xBB\xBF北京\r\n上海\r\n"s, "北京\n上海"s,
          "\xFF\xFE\x17\x53\xAC\x4E\n\0\x0A\x4E\x77\x6D\r\0\n\0"s,
          "\xFE\xFF\x53\x17\x4E\xAC\0\n\x4E\x0A\x6D\x77"s,
          // UTF-16 without a mark, little- and big-endian: its NUL bytes tell.
          "\x17\x53\xAC\x4E\r\0\n\0\x0A\x4E\x77\x6D\r\0\n\0"s,
          "\x53\x17\x4E\xAC\0\n\x4E\x0A\x6D\x77\0\n"s}) {
        const CliRun run =
            runCli(folder, {"--main", folder.write("main.txt", main).string(), "--tail", tail});
        EXPECT_EQ(run.status, 0) << main;
        EXPECT_EQ(run.err, "") << main;
        EXPECT_EQ(run.out, kGbkPhrases) << main;
    }
    // With no long-tail file a random run gives each main word as its phrase.
    // --encoding gbk takes the bytes as they are, as the program did before.
    const auto utf8 = folder
                          .write("utf8.txt",
                                 "\xEF\xBB\xBF"
                                 "a\nb")
                          .string();
    EXPECT_EQ(runCli(folder, {"--main", utf8, "--encoding", "gbk", "--mode", "random"}).out,
              "\xEF\xBB\xBF"
              "a\nb\r\n");
    // --encoding utf-16 reads a file without a mark as little-endian.
    const auto bare = folder.write("bare.txt", "a\0\n\0b\0"s).string();
    EXPECT_EQ(runCli(folder, {"--main", bare, "--encoding", "utf-16", "--mode", "random"}).out,
              "a\r\nb\r\n");
}

TEST_F(Cli, AWordWithACharacterGbkCannotHoldStopsTheRunUnlessSkipped) {
    const auto main = folder.write("emoji.txt", "北京\n上海😀\n广州\n€\n").string();
    const auto tail = folder.write("xy.txt", "x\r\ny\r\n").string();
    const std::string target = (folder / "phrases.txt").string();
    const CliRun stopped = runCli(folder, {"--main", main, "--tail", tail, "-o", target});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err,
              "quillmora-cli: main-word file '" + main +
                  "', line 2: '😀' (U+1F600) is not a GBK character, which no word can hold "
                  "(--skip-unencodable leaves such words out)\n");
    EXPECT_FALSE(std::filesystem::exists(target));

    const CliRun skipped =
        runCli(folder, {"--main", main, "--tail", tail, "--skip-unencodable", "-o", target});
    EXPECT_EQ(skipped.status, 0);
    EXPECT_EQ(skipped.err, "quillmora-cli: main-word file '" + main +
                               "': 2 words left out for characters GBK cannot hold, the first "
                               "'😀' (U+1F600) on line 2\n");
    EXPECT_EQ(readFile(target),
              "\xB1\xB1\xBE\xA9x\r\n\xB1\xB1\xBE\xA9y\r\n\xB9\xE3\xD6\xDDx\r\n"
              "\xB9\xE3\xD6\xDDy\r\n");
}

TEST_F(Cli, BrokenUtf16IsReadUpToTheFault) {
    using namespace std::string_literals;
    // a, b, then a high surrogate that no low one follows, in the middle of cd.
    const auto main = folder
                          .write("broken.txt",
                                 "\xFF\xFE"
                                 "a\0\n\0b\0\n\0c\0\x3D\xD8"
                                 "d\0\n\0e\0"s)
                          .string();
    const CliRun run = runCli(folder, {"--main", main, "--mode", "random"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "a\r\nb\r\n");
    EXPECT_EQ(run.err, "quillmora-cli: main-word file '" + main +
                           "', line 3: a UTF-16 surrogate without its partner (byte 12); the "
                           "words from there on are not imported\n");
    const auto odd = folder
                         .write("odd.txt",
                                "\xFF\xFE"
                                "a\0\n\0b"s)
                         .string();
    const CliRun oddRun = runCli(folder, {"--main", odd, "--mode", "random"});
    EXPECT_EQ(oddRun.status, 0);
    EXPECT_EQ(oddRun.out, "a\r\n");
    EXPECT_NE(oddRun.err.find("half a UTF-16 character (byte 6)"), std::string::npos) << oddRun.err;
}

TEST_F(Cli, PhrasesInUtf8) {
    const auto main = folder.write("main.txt", std::string(kGbkMain)).string();
    const auto tail = folder.write("xy.txt", "x\r\ny\r\n").string();
    const std::string utf8 = "北京x\r\n北京y\r\n上海x\r\n上海y\r\n";
    EXPECT_EQ(runCli(folder, {"--main", main, "--tail", tail, "--output-encoding", "utf-8"}).out,
              utf8);
    const std::string target = (folder / "phrases.txt").string();
    EXPECT_EQ(runCli(folder,
                     {"--main", main, "--tail", tail, "--output-encoding=utf-8-bom", "-o", target})
                  .status,
              0);
    EXPECT_EQ(readFile(target), "\xEF\xBB\xBF" + utf8);
    // Phrases in blocks of a megabyte: each block is converted whole, none split.
    std::string many;
    for (int i = 0; i < 40000; ++i) {
        many += "\xB4\xCA" + std::to_string(i) + "\r\n";
    }
    const auto manyFile = folder.write("many.txt", many).string();
    const std::string manyOut =
        runCli(folder, {"--main", manyFile, "--tail", tail, "--output-encoding", "utf-8"}).out;
    EXPECT_EQ(manyOut.substr(0, 10), "词0x\r\n词");
    EXPECT_EQ(manyOut.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(std::count(manyOut.begin(), manyOut.end(), '\n'), 80000);
    // No phrase: the mark alone.
    EXPECT_EQ(runCli(folder, {"--output-encoding", "utf-8-bom", "-o", target}).status, 0);
    EXPECT_EQ(readFile(target), "\xEF\xBB\xBF");

    // A word that is no whole GBK characters cannot be written as UTF-8.
    const auto broken = folder.write("broken.txt", "ok\r\nb\xB0\r\n").string();
    const CliRun stopped =
        runCli(folder, {"--main", broken, "--output-encoding", "utf-8", "--mode", "random"});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err, "quillmora-cli: main-word file '" + broken +
                               "', line 2: bytes B0 0D are no GBK character, so the word cannot "
                               "be written as UTF-8 (--skip-unencodable leaves such words out)\n");
    const CliRun skipped = runCli(folder, {"--main", broken, "--output-encoding", "utf-8",
                                           "--skip-unencodable", "--mode", "random"});
    EXPECT_EQ(skipped.status, 0);
    EXPECT_EQ(skipped.out, "ok\r\n");
    // In GBK the same word goes out as it came in.
    EXPECT_EQ(runCli(folder, {"--main", broken, "--mode", "random"}).out, "ok\r\nb\xB0\r\n\r\n");
}

TEST_F(Cli, BadCommandLinesGiveTheUsageAndStatus2) {
    for (const auto& arguments :
         {std::vector<std::string>{"--mode", "shuffle"}, {"--seed", "-3"}, {"stray"}, {"-o"}}) {
        const CliRun run = runCli(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments.front();
        EXPECT_NE(run.err.find("Usage: quillmora-cli"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
    const CliRun help = runCli(folder, {"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: quillmora-cli", 0), 0u);
    EXPECT_EQ(help.err, "");
    const CliRun version = runCli(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("quillmora-cli ", 0), 0u);
    // Nothing given: no words, no phrases, an empty output.
    const CliRun nothing = runCli(folder, {});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(nothing.out, "");
}

}  // namespace
}  // namespace quillmora
