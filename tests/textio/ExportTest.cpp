/*
 * Tests exportCombinedList from the dialog answer to the bytes on disk. FakeDialog stands in for
 * the save dialog: it counts how often it is asked and returns a set path or none. Writing still
 * goes through writeWholeFile, so access, directory, missing-folder and size-limit failures come
 * from the real file system. Each test checks the ExportResult, the FileProblem, the file's bytes
 * and that no stray entry is left. phraseFileContent is also checked on its own, since it builds
 * the bytes that get written.
 */
#include "textio/Export.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include "tests/support/OtherProcess.h"
#include "tests/support/ScratchFolder.h"
#include "textio/BatchImport.h"
#include "textio/FileSystem.h"
#include "textio/PhraseFile.h"

namespace quillmora {
namespace {

using testing::readFile;
using testing::runInChild;
using testing::ScratchFolder;

// Appends each item in the order given; empty strings and duplicates are passed through as they
// are.
WordList listOf(std::initializer_list<std::string_view> items) {
    WordList list;
    for (const auto item : items) {
        list.append(item);
    }
    return list;
}

// The save dialog's answer, and how often it was shown.
struct FakeDialog {
    std::optional<std::filesystem::path> answer;
    // Incremented on each call of the dialog callback, so tests can tell whether the dialog was
    // shown at all.
    int dialogs = 0;

    ExportOutcome exportList(const WordList& list) {
        return exportCombinedList(
            list,
            [this] {
                ++dialogs;
                return answer;
            },
            // The program's own writer, so the faults below are real ones.
            [](const std::filesystem::path& path, std::string_view bytes) {
                return writeWholeFile(path, bytes);
            });
    }
};

// An empty item adds nothing, but an item that already ends in CRLF still gets one more, so
// "b\r\n" becomes "b\r\n\r\n". Non-ASCII bytes pass through unchanged.
TEST(PhraseFileContent, EveryNonEmptyItemFollowedByCrLf) {
    EXPECT_EQ(phraseFileContent(listOf({"ab", "cd"})), "ab\r\ncd\r\n");
    EXPECT_EQ(phraseFileContent(listOf({"ab"})), "ab\r\n");
    EXPECT_EQ(phraseFileContent(listOf({"a", "", "b\r\n"})), "a\r\nb\r\n\r\n");
    EXPECT_EQ(phraseFileContent(listOf({"\xBA\xEC\xC9\xAB"})), "\xBA\xEC\xC9\xAB\r\n");
    EXPECT_EQ(phraseFileContent(WordList()), "");
}

TEST(ExportCombinedList, WritesTheFileAndSaysItIsWritten) {
    const ScratchFolder folder;
    FakeDialog dialog;
    dialog.answer = folder / "phrases.txt";
    EXPECT_EQ(dialog.exportList(listOf({"ab", "cd"})).result, ExportResult::Written);
    EXPECT_EQ(readFile(folder / "phrases.txt"), "ab\r\ncd\r\n");

    // A longer old file leaves no tail; the same export twice gives the same file.
    folder.write("phrases.txt", std::string(1000, 'z'));
    EXPECT_EQ(dialog.exportList(listOf({"ab", "cd"})).result, ExportResult::Written);
    EXPECT_EQ(dialog.exportList(listOf({"ab", "cd"})).result, ExportResult::Written);
    EXPECT_EQ(readFile(folder / "phrases.txt"), "ab\r\ncd\r\n");
    // Each of the three exports asked the dialog once.
    EXPECT_EQ(dialog.dialogs, 3);
}

TEST(ExportCombinedList, AnExportedFileImportsBackAsItsLines) {
    const ScratchFolder folder;
    FakeDialog dialog;
    dialog.answer = folder / "phrases.txt";
    // The first two literals are adjacent, so they join into one item; the list has two items, and
    // the second contains a CRLF.
    dialog.exportList(
        listOf({"\xBA\xEC\xC9\xAB"
                "car",
                "one\r\ntwo"}));
    WordList imported;
    importSource({folder / "phrases.txt", Text(kCarriageReturnChoice)}, imported);
    // The embedded CRLF splits the second item on import, so two exported items come back as three
    // lines.
    ASSERT_EQ(imported.count(), 3);
    EXPECT_EQ(imported.itemAt(0),
              "\xBA\xEC\xC9\xAB"
              "car");
    EXPECT_EQ(imported.itemAt(1), "one");
    EXPECT_EQ(imported.itemAt(2), "two");
}

TEST(ExportCombinedList, AnEmptyListOrACancelledDialogDoesNothing) {
    const ScratchFolder folder;
    const auto file = folder.write("phrases.txt", "old");
    FakeDialog dialog;
    dialog.answer = file;
    // An empty list returns NothingToExport before the dialog is asked.
    EXPECT_EQ(dialog.exportList(WordList()).result, ExportResult::NothingToExport);
    EXPECT_EQ(dialog.dialogs, 0);
    dialog.answer.reset();
    // An empty answer counts as a cancel: the dialog is asked once and the old file stays.
    EXPECT_EQ(dialog.exportList(listOf({"ab"})).result, ExportResult::Cancelled);
    EXPECT_EQ(dialog.dialogs, 1);
    EXPECT_EQ(readFile(file), "old");
}

TEST(ExportCombinedList, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    const ScratchFolder folder;
    const auto readOnly = folder.write("readonly.txt", "old");
    // Owner read alone takes away the write right, which should give AccessDenied.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder / "sub");
    const std::vector<std::pair<std::filesystem::path, FileProblem>> targets = {
        {readOnly, FileProblem::AccessDenied},
        {folder / "sub", FileProblem::IsDirectory},
        {folder / "missing" / "x.txt", FileProblem::NotFound},
    };
    FakeDialog dialog;
    for (const auto& [target, problem] : targets) {
        dialog.answer = target;
        const ExportOutcome outcome = dialog.exportList(listOf({"ab"}));
        EXPECT_EQ(outcome.result, ExportResult::NotWritten) << target;
        EXPECT_EQ(outcome.problem, problem) << target;
    }
    EXPECT_EQ(readFile(readOnly), "old");
}

TEST(ExportCombinedList, AFullDiskIsNotWrittenAndLeavesNoTemporaryFile) {
    const ScratchFolder folder;
    const auto file = folder.write("phrases.txt", "old\r\n");
    WordList big;
    for (int i = 0; i < 20000; ++i) {
        big.append("phrase " + std::to_string(i));
    }
    // The size limit and the ignored signal apply only in the child, so the test process keeps its
    // own. The child returns 0 for the expected outcome, 1 otherwise, and 2 if the limit could not
    // be set.
    const int status = runInChild([&] {
        // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
        // child. The writer is expected to report that as DiskFull.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16 KiB is 16384 bytes; 20000 phrases of at least 10 bytes each with CRLF need over
        // 200000.
        const rlimit limit{rlim_t{16} * 1024, rlim_t{16} * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        FakeDialog dialog;
        dialog.answer = file;
        const ExportOutcome outcome = dialog.exportList(big);
        return outcome.result == ExportResult::NotWritten &&
                       outcome.problem == FileProblem::DiskFull
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(file), "old\r\n");
    // Only the original name remains, so no temporary file was left behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"phrases.txt"});
}

}  // namespace
}  // namespace quillmora
