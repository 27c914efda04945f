/*
 * These stories start a combination run and follow it to completion. The buttons stay greyed from
 * the start of the run until its completion box is closed, and the combined count grows as the run
 * pumps events. The long stories import 2000 words into each list and use afterPumps to check the
 * screen partway through. Steps and checks are queued on the StoryDriver and played by run(), each
 * in its place.
 */
#include <memory>

#include "tests/stories/StoryHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora::stories {
namespace {

using testing::ScratchFolder;

TEST(RunStory, SequentialRunWithBusyStateAndCompletion) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {"a", "b"});
    addByHand(d, mainWindow.addLongTailWord, {"x", "y"});
    d.click(mainWindow.startCombination);
    // Two words in each list finish before the first check, so the completion box is already open
    // when the check runs.
    d.check([](const Screen& s) {
        // The completion message is open and the buttons stay greyed until it is closed.
        expectLastMessageBox(s, "组合完成！", "完成", MessageBoxKind::Information);
        expectAllButtonsEnabled(s, false);
        // Sequential, main word first: each main word is joined with each long-tail word in list
        // order, giving 2 x 2 = 4 rows.
        expectRows(s, mainWindow.combined, {"ax", "ay", "bx", "by"});
        expectCountLabel(s, mainWindow.combinedCount, "4");
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) { expectAllButtonsEnabled(s, true); });
    // A second run adds nothing new and still reports completion.
    d.click(mainWindow.startCombination);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        // The second run's pairs are all in the list already, so the count stays at 4 while a
        // second completion box is shown.
        EXPECT_EQ(s.messageBoxes().size(), 2U);
        expectCountLabel(s, mainWindow.combinedCount, "4");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(RunStory, RandomRunWithTheLongTailWordFirst) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {"a", "b", "c"});
    addByHand(d, mainWindow.addLongTailWord, {"x"});
    d.click(mainWindow.combineRules);
    d.click(rulesWindow.random);
    d.click(rulesWindow.longTailFirst);
    d.click(rulesWindow.confirm);
    d.click(mainWindow.startCombination);
    // The check runs before the completion box is answered, so the buttons are still greyed.
    d.check([](const Screen& s) { expectAllButtonsEnabled(s, false); });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "组合完成！", "完成", MessageBoxKind::Information);
        // With the long-tail word first, "x" comes before each main word.
        expectRows(s, mainWindow.combined, {"xa", "xb", "xc"});
        expectCountLabel(s, mainWindow.combinedCount, "3");
        expectAllButtonsEnabled(s, true);
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(RunStory, AnEmptyMainListStillReportsCompletion) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addLongTailWord, {"x"});
    d.click(mainWindow.startCombination);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "组合完成！", "完成", MessageBoxKind::Information);
        // No main words means no pairs, so the combined label stays hidden.
        expectCountLabel(s, mainWindow.combinedCount, "");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

// A run long enough to pump its events many times on any machine: one of 1,000 x 1,000 of
// these words can end within a few pumps.
constexpr int kWords = 2000;

TEST(RunStory, LongRunShowsARisingCountAndKeepsTheListsLive) {
    ScratchFolder files;
    const auto mainFile = files.write("main.txt", numberedWords("m", kWords));
    const auto longTailFile = files.write("tail.txt", numberedWords("t", kWords));
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    importBothLists(d, mainFile, longTailFile);
    d.click(mainWindow.startCombination);
    // Each check lambda is copied into the queue, so the count is kept in a shared_ptr that the
    // later check can read.
    auto firstCount = std::make_shared<long>(0);
    d.afterPumps(1);
    d.check([firstCount](const Screen& s) {
        expectAllButtonsEnabled(s, false);
        EXPECT_TRUE(s.visible(mainWindow.combinedCount));
        *firstCount = std::stol(s.caption(mainWindow.combinedCount));
        EXPECT_GT(*firstCount, 0);
        EXPECT_EQ(static_cast<long>(s.rows(mainWindow.combined).size()), *firstCount);
    });
    d.click(mainWindow.addMainWord);  // greyed: nothing happens
    d.selectRow(mainWindow.mainWords, 3);
    d.afterPumps(2);
    d.check([firstCount](const Screen& s) {
        // The count has grown after two more pumps.
        EXPECT_GT(std::stol(s.caption(mainWindow.combinedCount)), *firstCount);
        // The greyed add button opened no input box.
        EXPECT_TRUE(s.inputBoxes().empty());
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "组合完成！", "完成", MessageBoxKind::Information);
        // 2000 x 2000 = 4,000,000 pairs, all of them new.
        expectCountLabel(s, mainWindow.combinedCount, "4000000");
        EXPECT_EQ(s.rows(mainWindow.combined).size(), 4000000U);
        expectAllButtonsEnabled(s, true);
    });
    // The selection made during the run holds: deleting removes m0003.
    d.click(mainWindow.deleteMainWord);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        const auto rows = s.rows(mainWindow.mainWords);
        ASSERT_EQ(rows.size(), 1999U);
        // m0003 sat at index 3, so removing it moves m0004 into that place.
        EXPECT_EQ(rows[3], "m0004");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(RunStory, ClosingTheMainWindowDuringARunEndsTheProgram) {
    ScratchFolder files;
    const auto mainFile = files.write("main.txt", numberedWords("m", kWords));
    const auto longTailFile = files.write("tail.txt", numberedWords("t", kWords));
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    importBothLists(d, mainFile, longTailFile);
    d.click(mainWindow.startCombination);
    d.afterPumps(2);
    // Escape two pumps into the run closes the main window and ends the program with status 0.
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
    const auto boxes = d.screen().messageBoxes();
    ASSERT_FALSE(boxes.empty());
    // The last box is the import's, so the run was stopped before its completion box.
    EXPECT_EQ(boxes.back().text, "导入内容完成！");  // no "组合完成！"
    EXPECT_FALSE(d.screen().windowShown(mainWindow));
}

}  // namespace
}  // namespace quillmora::stories
