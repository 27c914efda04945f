/*
 * Runs the whole program through runProgram on a headless platform and checks how it ends.
 * Out-of-memory from a handler or from the event loop is reported in an error box and gives a
 * nonzero result. A main window the platform refuses to create gives nonzero with no window made.
 * Closing the main window during a run stops it with no further pumping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "ui/MainWindowControls.h"
#include "ui/Shell.h"
#include "ui/headless/HeadlessPlatform.h"
#include "ui/headless/UserSteps.h"

namespace quillmora {
namespace {

using headless::HeadlessPlatform;
using headless::MessageBoxAnswer;
using headless::UserScript;

// Only the last box shown is checked; the ASSERT returns from this helper, not from the calling
// test.
void expectOutOfMemoryReport(const HeadlessPlatform& platform) {
    ASSERT_FALSE(platform.shown().messageBoxes.empty());
    const auto& box = platform.shown().messageBoxes.back();
    EXPECT_EQ(box.text, "内存不足，程序即将退出。");
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.kind, MessageBoxKind::Error);
}

TEST(Program, MemoryRunningOutInAHandlerIsReportedAndEndsTheProgram) {
    UserScript script;
    HeadlessPlatform platform(script);
    script.click(mainWindow.addMainWord);
    // The check runs while the input box opened by the click is waiting, so the exception leaves a
    // nested loop.
    script.check([] { throw std::bad_alloc(); });  // while the input box is open
    script.answerMessageBox(MessageBoxAnswer::Ok);
    EXPECT_NE(runProgram(platform), 0);
    expectOutOfMemoryReport(platform);
    // An empty script means the Ok answer was used up by the out-of-memory box.
    EXPECT_EQ(script.size(), 0U);
}

TEST(Program, MemoryRunningOutInTheLoopIsReportedAndEndsTheProgram) {
    UserScript script;
    HeadlessPlatform platform(script);
    script.check([] { throw std::bad_alloc(); });
    script.answerMessageBox(MessageBoxAnswer::Ok);
    EXPECT_NE(runProgram(platform), 0);
    expectOutOfMemoryReport(platform);
}

TEST(Program, MainWindowThatCannotBeCreatedEndsTheProgram) {
    UserScript script;
    HeadlessPlatform platform(script);
    platform.failCreationOf(std::string(mainWindow.role));
    EXPECT_NE(runProgram(platform), 0);
    EXPECT_TRUE(platform.windowsCreated().empty());
}

// Closing the main window in the middle of a run stops the run at the very next candidate:
// no event is pumped after the one that closed the window.
TEST(Program, ARunStopsRightAfterTheMainWindowIsClosed) {
    // The folder name carries the test run's random seed, so separate runs using different seeds
    // get separate folders.
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("quillmora-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "words.txt";
    {
        std::ofstream out(file, std::ios::binary);
        // 1000 lines "w0" to "w999" with CR LF; both lists import this same file, giving far more
        // candidates than three pumps can reach.
        for (int i = 0; i < 1000; ++i) {
            out << "w" << i << "\r\n";
        }
    }
    UserScript script;
    HeadlessPlatform platform(script);
    headless::importBothLists(script, file, file);
    script.click(mainWindow.startCombination);
    // The Alt+F4 is held back until three pumps have happened; pumpCount staying at 3 shows that
    // none came after the close.
    script.afterPumps(3);
    script.pressAltF4(mainWindow);
    EXPECT_EQ(runProgram(platform), 0);
    EXPECT_EQ(platform.pumpCount(), 3);
    // The last box is still the import's completion message, so the interrupted run showed no box
    // of its own.
    EXPECT_EQ(platform.shown().messageBoxes.back().text, "导入内容完成！");
    EXPECT_EQ(platform.findWindow(mainWindow), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quillmora
