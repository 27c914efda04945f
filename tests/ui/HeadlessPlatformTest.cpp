/*
 * Checks how the headless platform ends a scripted story that cannot go on. runProgram throws
 * StoryError when the program waits with no action left, when an answer arrives with no box open,
 * and when a click targets a window behind an open input box. Its clock advances by a set step at
 * each reading.
 */
#include "ui/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "ui/MainWindowControls.h"
#include "ui/Shell.h"

namespace quillmora {
namespace {

using headless::HeadlessPlatform;
using headless::StoryError;
using headless::UserScript;

// A story that leaves the program waiting fails with a message instead of hanging.
TEST(HeadlessPlatform, AWaitWithNoActionLeftEndsTheStory) {
    UserScript script;
    HeadlessPlatform platform(script);
    try {
        runProgram(platform);
        FAIL() << "the program did not wait";
    } catch (const StoryError& error) {
        // The message is matched on a fragment, so wording around "no action left" may change
        // without breaking the test.
        EXPECT_NE(std::string(error.what()).find("no action left"), std::string::npos);
    }
}

TEST(HeadlessPlatform, AnAnswerWithNoBoxOpenEndsTheStory) {
    UserScript script;
    HeadlessPlatform platform(script);
    // The answer comes before any message box is open, so it has nothing to answer.
    script.answerMessageBox(headless::MessageBoxAnswer::Ok);
    EXPECT_THROW(runProgram(platform), StoryError);
}

TEST(HeadlessPlatform, AnActionForAWindowWhileABoxIsOpenEndsTheStory) {
    UserScript script;
    HeadlessPlatform platform(script);
    script.click(mainWindow.addMainWord);
    script.click(mainWindow.addLongTailWord);  // the input box is still open
    EXPECT_THROW(runProgram(platform), StoryError);
}

TEST(HeadlessPlatform, ClockMovesOnAtEveryReading) {
    UserScript script;
    HeadlessPlatform platform(script);
    // Each call to now() advances the clock by this step, so two readings in a row differ by
    // exactly 3 ms.
    platform.setClockStep(std::chrono::milliseconds(3));
    const auto first = platform.now();
    EXPECT_EQ(platform.now() - first, std::chrono::milliseconds(3));
}

}  // namespace
}  // namespace quillmora
