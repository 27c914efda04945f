// The built quillmora-cli.exe, run as Windows runs it: wide arguments with Chinese file names
// typed without a folder, standard output into a pipe, a run ended from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace quillmora {
namespace {

using testing::readFile;
using testing::ScratchFolder;

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// 主 词, 长 尾 and x, y as the word files hold them, in code page 936.
const std::string kMainWords = "\xD6\xF7\r\n\xB4\xCA\r\n";
const std::string kTailWords = "x\r\ny\r\n";
const std::string kPhrases = "\xD6\xF7x\r\n\xD6\xF7y\r\n\xB4\xCAx\r\n\xB4\xCAy\r\n";

std::wstring quoted(const std::wstring& argument) {
    return L"\"" + argument + L"\"";
}

// Starts the tool in `folder` with standard output into `out` (nullptr: nowhere).
Handle startCli(const std::filesystem::path& folder, const std::vector<std::wstring>& arguments,
                HANDLE out) {
    static const std::filesystem::path cli = std::filesystem::absolute(QUILLMORA_CLI);
    std::wstring commandLine = quoted(cli.native());
    for (const auto& argument : arguments) {
        commandLine += L" " + quoted(argument);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(cli.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, folder.c_str(), &startup, &process);
    EXPECT_TRUE(started) << GetLastError();
    if (!started) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return Handle(process.hProcess);
}

DWORD exitCodeOf(const Handle& process) {
    WaitForSingleObject(process.get(), 60'000);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

// Everything the tool writes to standard output, read through a pipe.
std::string runIntoPipe(const std::filesystem::path& folder,
                        const std::vector<std::wstring>& arguments, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const Handle process = startCli(folder, arguments, writeEnd);
    CloseHandle(writeEnd);
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    CloseHandle(readEnd);
    exitCode = process ? exitCodeOf(process) : 999;
    return bytes;
}

class Win32Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.write("主词.txt", kMainWords);
        scratch_.write("长尾.txt", kTailWords);
    }
    ScratchFolder scratch_;
};

// Names typed without a folder, in Chinese, reach the file system as typed; the old file of
// that name is replaced (under Wine ReplaceFileW failed on a name without its folder).
TEST_F(Win32Cli, ChineseNamesWithoutAFolderAreReadAndReplaced) {
    const auto output = scratch_.write("输出.txt", "a longer old file than the new one\r\n");
    for (int round = 0; round < 2; ++round) {
        DWORD exitCode = 0;
        const std::string said = runIntoPipe(
            scratch_.path(), {L"--main", L"主词.txt", L"--tail", L"长尾.txt", L"-o", L"输出.txt"},
            exitCode);
        EXPECT_EQ(exitCode, 0u) << said;
        EXPECT_EQ(readFile(output), kPhrases);
    }
    EXPECT_EQ(scratch_.entries(), (std::vector<std::string>{"主词.txt", "输出.txt", "长尾.txt"}));
}

// Standard output carries exactly the bytes of the file: CR LF stays CR LF in a pipe.
TEST_F(Win32Cli, StandardOutputCarriesTheBytesOfTheFile) {
    DWORD exitCode = 0;
    const std::string piped =
        runIntoPipe(scratch_.path(), {L"--main", L"主词.txt", L"--tail", L"长尾.txt"}, exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(piped, kPhrases);
    EXPECT_EQ(runIntoPipe(scratch_.path(),
                          {L"--main", L"主词.txt", L"--tail", L"长尾.txt", L"-o", L"-"}, exitCode),
              kPhrases);
    EXPECT_EQ(
        runIntoPipe(scratch_.path(),
                    {L"--main", L"主词.txt", L"--tail", L"长尾.txt", L"-o", L"NUL"}, exitCode),
        "");
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(scratch_.entries(), (std::vector<std::string>{"主词.txt", "长尾.txt"}));
}

// Word files in UTF-16 without a byte-order mark, little- and big-endian, give the words of the
// same files in GBK.
TEST_F(Win32Cli, Utf16WithoutAMarkGivesItsWords) {
    using namespace std::string_literals;
    scratch_.write("le.txt", "\x3B\x4E\r\0\n\0\xCD\x8B\r\0\n\0"s);  // 主 词, CR LF
    scratch_.write("be.txt", "\0x\0\n\0y\0\n"s);                    // x y, LF
    DWORD exitCode = 0;
    EXPECT_EQ(runIntoPipe(scratch_.path(), {L"--main", L"le.txt", L"--tail", L"be.txt"}, exitCode),
              kPhrases);
    EXPECT_EQ(exitCode, 0u);
}

// Three lists with Chinese names, an exclusion that must stand on whole characters, the rejects
// file, the forecast and a bad command line, as Windows passes them.
TEST_F(Win32Cli, ACampaignOfThreeListsWithExclusionsAndRejects) {
    scratch_.write("第三.txt", "\xD3\xA2\r\nz\r\n");  // 英, z
    // x英 at a character boundary; F7 x is the end of 主 and x, which is no character.
    scratch_.write("排除.txt", "x\xD3\xA2\r\n\xF7x\r\n");
    const std::vector<std::wstring> lists = {L"--list", L"主词.txt", L"--list",    L"长尾.txt",
                                             L"--list", L"第三.txt", L"--exclude", L"排除.txt"};
    auto with = [&lists](std::vector<std::wstring> more) {
        more.insert(more.begin(), lists.begin(), lists.end());
        return more;
    };
    DWORD exitCode = 0;
    const std::string zhu = "\xD6\xF7";
    const std::string ci = "\xB4\xCA";
    const std::string ying = "\xD3\xA2";
    EXPECT_EQ(runIntoPipe(scratch_.path(), with({L"--match", L"exact", L"--rejects", L"拒绝.txt"}),
                          exitCode),
              "[" + zhu + "xz]\r\n[" + zhu + "y" + ying + "]\r\n[" + zhu + "yz]\r\n[" + ci +
                  "xz]\r\n[" + ci + "y" + ying + "]\r\n[" + ci + "yz]\r\n");
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(readFile(scratch_.path() / L"拒绝.txt"), zhu + "x" + ying + "\texcluded:x" + ying +
                                                           "\r\n" + ci + "x" + ying +
                                                           "\texcluded:x" + ying + "\r\n");
    // The forecast is text, like the help: Windows' line ends, unlike the phrases' bytes.
    EXPECT_EQ(runIntoPipe(scratch_.path(), with({L"--count", L"--join", L" ", L"-o", L"输出.txt"}),
                          exitCode),
              "candidates: 8\r\nphrases: 8\r\nbytes: 68\r\n");
    EXPECT_EQ(exitCode, 0u);
    const std::string said =
        runIntoPipe(scratch_.path(), {L"--list", L"主词.txt", L"-o", L"输出.txt"}, exitCode);
    EXPECT_EQ(exitCode, 2u);
    EXPECT_NE(said.find("two or more times"), std::string::npos) << said;
    EXPECT_EQ(scratch_.entries(), (std::vector<std::string>{"主词.txt", "拒绝.txt", "排除.txt",
                                                            "第三.txt", "长尾.txt"}));
}

std::string manyWords(char first, int count) {
    std::string words;
    for (int i = 0; i < count; ++i) {
        words += first + std::to_string(i) + "\r\n";
    }
    return words;
}

// A run ended from outside in the middle (TerminateProcess, as the task manager does): the old
// file is untouched, and the new content, pending deletion until it is put in place, is gone.
TEST_F(Win32Cli, ARunEndedFromOutsideLeavesTheOldFileAndNothingElse) {
    scratch_.write("big-main.txt", manyWords('m', 4000));
    scratch_.write("big-tail.txt", manyWords('t', 4000));
    const auto target = scratch_.write("phrases.txt", "old\r\n");
    const auto before = scratch_.entries();
    const Handle process = startCli(
        scratch_.path(),
        {L"--main", L"big-main.txt", L"--tail", L"big-tail.txt", L"-o", L"phrases.txt"}, nullptr);
    ASSERT_TRUE(process);
    // Halfway: the new content has grown past a few megabytes beside the target.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool halfway = false;
    while (!halfway && std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
            std::error_code ignored;
            halfway = halfway || (entry.path().filename().native().starts_with(L".quillmora-") &&
                                  entry.file_size(ignored) > (std::uintmax_t{4} << 20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(halfway);
    TerminateProcess(process.get(), 9);
    EXPECT_EQ(exitCodeOf(process), 9u);
    EXPECT_EQ(readFile(target), "old\r\n");
    EXPECT_EQ(scratch_.entries(), before);
}

}  // namespace
}  // namespace quillmora
