/*
 * These stories open the combination rules window from the main window and check how it keeps its
 * settings. The window holds two radio groups, sequential or random and main word first or
 * long-tail word first. Confirm stores the choice, and Escape or Alt+F4 closes the window without
 * storing it. While the rules window is open, the main window is disabled.
 */
#include "tests/stories/StoryHelpers.h"

namespace quillmora::stories {
namespace {

// Each pair is one radio group, so exactly one button of each pair must be checked.
void expectChecks(const Screen& s, bool sequential, bool mainFirst) {
    EXPECT_EQ(s.checked(rulesWindow.sequential), sequential);
    EXPECT_EQ(s.checked(rulesWindow.random), !sequential);
    EXPECT_EQ(s.checked(rulesWindow.mainFirst), mainFirst);
    EXPECT_EQ(s.checked(rulesWindow.longTailFirst), !mainFirst);
}

TEST(RulesStory, ConfirmWritesTheRulesAndEscLeavesThem) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.combineRules);
    d.check([](const Screen& s) {
        EXPECT_EQ(s.windowCaption(rulesWindow), "合成规则");
        EXPECT_FALSE(s.windowEnabled(mainWindow));
        EXPECT_EQ(s.caption(rulesWindow.sequential), "顺序合成（主词和长尾词按列表顺序依次合成）");
        EXPECT_EQ(s.caption(rulesWindow.random), "随机合成（主词和长尾词随机排列组合）");
        EXPECT_EQ(s.caption(rulesWindow.mainFirst), "主词+长尾词");
        EXPECT_EQ(s.caption(rulesWindow.longTailFirst), "长尾词+主词");
        EXPECT_EQ(s.caption(rulesWindow.confirm), "确定");
        // A fresh program starts sequential and main word first.
        expectChecks(s, true, true);
    });
    d.click(rulesWindow.random);
    d.click(rulesWindow.longTailFirst);
    d.check([](const Screen& s) { expectChecks(s, false, false); });
    d.click(rulesWindow.confirm);
    d.check([](const Screen& s) {
        EXPECT_FALSE(s.windowShown(rulesWindow));
        EXPECT_TRUE(s.windowEnabled(mainWindow));
    });
    d.click(mainWindow.combineRules);
    // Reopening shows the stored choice.
    d.check([](const Screen& s) { expectChecks(s, false, false); });
    d.click(rulesWindow.sequential);
    d.click(rulesWindow.mainFirst);
    // The changes just made are dropped by Escape: the next opening still shows random and
    // long-tail first.
    d.pressEscape(rulesWindow);
    d.check([](const Screen& s) {
        EXPECT_FALSE(s.windowShown(rulesWindow));
        EXPECT_TRUE(s.windowEnabled(mainWindow));
    });
    d.click(mainWindow.combineRules);
    d.check([](const Screen& s) { expectChecks(s, false, false); });
    // Alt+F4 closes the rules window, and Escape then ends the program.
    d.pressAltF4(rulesWindow);
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
