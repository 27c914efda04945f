/*
 * These stories cover the add, delete and clear buttons of the word lists. Each test queues
 * clicks, answers to input boxes and message boxes, and checks of the Screen on a StoryDriver.
 * run() then plays the queue in order whenever the program waits, so a check sees the screen as it
 * is at that point in the story. Every story ends by closing the main window and expects exit
 * status 0.
 */
#include "tests/stories/StoryHelpers.h"

namespace quillmora::stories {
namespace {

TEST(ListStory, AddByHandWithADuplicateAndAnEmptyEntry) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {"apple"});
    d.check([](const Screen& s) {
        // Exactly one input box: the single addByHand call opened one.
        ASSERT_EQ(s.inputBoxes().size(), 1U);
        const InputBoxRequest box = s.inputBoxes().front();
        EXPECT_EQ(box.caption, "添加词语");
        EXPECT_EQ(box.prompt, "请输入词语：");
        EXPECT_EQ(box.layout, InputBoxLayout::WithPrompt);
        EXPECT_EQ(box.initialText, "");
        expectRows(s, mainWindow.mainWords, {"apple"});
        expectCountLabel(s, mainWindow.mainWordsCount, "1");
        // The long-tail label is untouched and stays hidden.
        expectCountLabel(s, mainWindow.longTailCount, "");
    });
    addByHand(d, mainWindow.addMainWord, {"apple"});
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "列表中存在相同的项目，不能重复添加！", "重复",
                             MessageBoxKind::Error);
        expectRows(s, mainWindow.mainWords, {"apple"});
        expectCountLabel(s, mainWindow.mainWordsCount, "1");
    });
    // An empty entry is refused without a box.
    addByHand(d, mainWindow.addMainWord, {""});
    d.click(mainWindow.addMainWord);
    // Cancelling the input box adds nothing either.
    d.answerInputBox(std::nullopt);
    // The long-tail list is a list of its own: the same word is welcome there.
    addByHand(d, mainWindow.addLongTailWord, {"apple", "pie"});
    d.check([](const Screen& s) {
        // One box in all: only the duplicate warned, and the empty and cancelled entries were
        // silent.
        EXPECT_EQ(s.messageBoxes().size(), 1U);
        expectRows(s, mainWindow.mainWords, {"apple"});
        expectCountLabel(s, mainWindow.mainWordsCount, "1");
        expectRows(s, mainWindow.longTailWords, {"apple", "pie"});
        expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListStory, DeleteWithoutSelectionWithCancelAndWithOk) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.deleteLongTailWord);  // an empty list: nothing at all
    addByHand(d, mainWindow.addLongTailWord, {"x", "y"});
    // With rows but no selection, the button shows an error instead of a question.
    d.click(mainWindow.deleteLongTailWord);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        // There is only one box, so the Delete on the empty list showed nothing.
        ASSERT_EQ(s.messageBoxes().size(), 1U);
        expectLastMessageBox(s, "请先选中一个项目再删除", "删除", MessageBoxKind::Error);
    });
    d.selectRow(mainWindow.longTailWords, 0);
    d.click(mainWindow.deleteLongTailWord);
    d.answerMessageBox(MessageBoxAnswer::Cancel);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "删除选定项目？", "删除", MessageBoxKind::Confirmation);
        expectRows(s, mainWindow.longTailWords, {"x", "y"});
        expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    d.click(mainWindow.deleteLongTailWord);
    d.answerMessageBox(MessageBoxAnswer::Escape);  // closing the question is a Cancel too
    d.click(mainWindow.deleteLongTailWord);
    // The selection has survived the Cancel and the Escape, so this Ok removes "x".
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.longTailWords, {"y"});
        expectCountLabel(s, mainWindow.longTailCount, "1");
    });
    // The deleted row took the selection with it.
    d.click(mainWindow.deleteLongTailWord);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "请先选中一个项目再删除", "删除", MessageBoxKind::Error);
    });
    d.selectRow(mainWindow.longTailWords, 0);
    d.click(mainWindow.deleteLongTailWord);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.longTailWords, {});
        // Removing the last row hides the count label.
        expectCountLabel(s, mainWindow.longTailCount, "");
    });
    // The close button ends the program in the same way as Escape.
    d.click(mainWindow.close);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListStory, ClearAsksAndHidesTheLabel) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.clearMainWords);  // an empty list: no question
    addByHand(d, mainWindow.addMainWord, {"a", "b"});
    d.click(mainWindow.clearMainWords);
    d.answerMessageBox(MessageBoxAnswer::Cancel);
    d.check([](const Screen& s) {
        // Exactly one box: clearing the empty list asked nothing.
        ASSERT_EQ(s.messageBoxes().size(), 1U);
        expectLastMessageBox(s, "确实要清空全部项目？", "清空", MessageBoxKind::Confirmation);
        expectRows(s, mainWindow.mainWords, {"a", "b"});
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
    });
    d.click(mainWindow.clearMainWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.mainWords, {});
        expectCountLabel(s, mainWindow.mainWordsCount, "");
        EXPECT_EQ(s.caption(mainWindow.mainWordsCount), "2");  // hiding leaves the caption
    });
    addByHand(d, mainWindow.addMainWord, {"c"});
    // Adding a word shows the label again, with the new count.
    d.check([](const Screen& s) { expectCountLabel(s, mainWindow.mainWordsCount, "1"); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
