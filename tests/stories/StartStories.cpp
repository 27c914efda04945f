/*
 * These stories cover the main window as it first opens: the captions, the hidden count labels,
 * the enabled buttons and the empty lists. They also check that each way of closing the window
 * ends the program without a question, and that the link label opens a web page. Each test queues
 * its steps on a StoryDriver, and run() plays them.
 */
#include "tests/stories/StoryHelpers.h"

namespace quillmora::stories {
namespace {

TEST(StartStory, MainWindowOpensWithLabelsHiddenAndEverythingEnabled) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // This check runs the first time the program waits, before any input.
    d.check([](const Screen& s) {
        EXPECT_TRUE(s.windowShown(mainWindow));
        EXPECT_EQ(s.windowCaption(mainWindow), "Quillmora    by Brenvik");
        EXPECT_TRUE(s.windowEnabled(mainWindow));
        expectAllButtonsEnabled(s, true);
        const MainWindowControls& m = mainWindow;
        // All three count labels start hidden, with empty captions.
        for (const Label& label : {m.mainWordsCount, m.longTailCount, m.combinedCount}) {
            EXPECT_FALSE(s.visible(label)) << label.name;
            EXPECT_EQ(s.caption(label), "") << label.name;
        }
        EXPECT_TRUE(s.visible(mainWindow.makerLink));
        EXPECT_TRUE(s.enabled(mainWindow.makerLink));
        EXPECT_EQ(s.caption(mainWindow.makerLink), "欢迎访问 Brenvik 发现更多实用软件！");
        EXPECT_EQ(s.caption(mainWindow.mainWordsGroup), "主词：");
        EXPECT_EQ(s.caption(mainWindow.longTailGroup), "长尾词：");
        EXPECT_EQ(s.caption(mainWindow.combinedGroup), "合成词：");
        const std::vector<std::pair<Button, std::string_view>> buttons = {
            {m.addMainWord, "添加"},
            {m.deleteMainWord, "删除"},
            {m.clearMainWords, "清空"},
            {m.addLongTailWord, "添加"},
            {m.deleteLongTailWord, "删除"},
            {m.clearLongTailWords, "清空"},
            {m.exportCombined, "导出"},
            {m.deleteCombined, "删除"},
            {m.clearCombined, "清空"},
            {m.batchImport, "批量导入"},
            {m.combineRules, "合成规则"},
            {m.startCombination, "开始合成"},
            {m.close, "关闭"}};
        for (const auto& [button, caption] : buttons) {
            // The button's name is streamed so that a failure shows which button it was.
            EXPECT_EQ(s.caption(button), caption) << button.name;
        }
        for (const ListBox& list : {m.mainWords, m.longTailWords, m.combined}) {
            EXPECT_TRUE(s.rows(list).empty()) << list.name;
        }
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.screen().windowShown(mainWindow));
    // Closing an untouched program showed no box at all.
    EXPECT_TRUE(d.screen().messageBoxes().empty());
}

// Every way of closing the main window ends the program at once, without a question.
class ClosingMainWindow : public ::testing::TestWithParam<int> {};

TEST_P(ClosingMainWindow, EndsTheProgramWithoutAQuestion) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // One word is added first, so the list is not empty and closing still asks nothing.
    addByHand(d, mainWindow.addMainWord, {"apple"});
    // Parameter 0 closes with Escape, 1 with Alt+F4, and any other value with the close button.
    switch (GetParam()) {
        case 0:
            d.pressEscape(mainWindow);
            break;
        case 1:
            d.pressAltF4(mainWindow);
            break;
        default:
            d.click(mainWindow.close);
            break;
    }
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.screen().windowShown(mainWindow));
    EXPECT_TRUE(d.screen().messageBoxes().empty());
}

// The values 0, 1 and 2 run each of the three ways of closing once.
INSTANTIATE_TEST_SUITE_P(EscAltF4AndCloseButton, ClosingMainWindow, ::testing::Values(0, 1, 2));

TEST(StartStory, LinkLabelOpensTheMakersPage) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.makerLink);
    d.check([](const Screen& s) {
        // Exactly one page was opened, and its address uses https.
        ASSERT_EQ(s.webPages().size(), 1U);
        EXPECT_TRUE(s.webPages().front().starts_with("https://"));
        EXPECT_TRUE(s.webPages().front().find(".example") != std::string::npos);
        // Opening the page leaves the main window shown.
        EXPECT_TRUE(s.windowShown(mainWindow));
    });
    d.click(mainWindow.close);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
