// What the list boxes do besides their buttons: the Delete key, the clipboard, the context menu
// and files dropped from the desktop; and what none of them may do during a run or under a
// modal window.
#include <utility>

#include "tests/stories/StoryHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora::stories {
namespace {

using testing::ScratchFolder;

// "北京", "上海", "旅游" and "北京旅游" in code page 936.
const Text kBeijing = "\xB1\xB1\xBE\xA9";
// The next three constants are the code page 936 bytes of the words named in the comment above,
// which is the form the list rows take on Screen.
const Text kShanghai = "\xC9\xCF\xBA\xA3";
const Text kTravel = "\xC2\xC3\xD3\xCE";
// Joining the two byte strings gives the phrase, in the main-word-first order the default run
// rules produce, so the copy story can compare it with a combined row.
const Text kBeijingTravel = kBeijing + kTravel;

// The last context menu: each entry's caption and whether it can be chosen.
void expectMenu(const Screen& s, const std::vector<std::pair<std::string, bool>>& entries) {
    // A fatal assertion in this helper returns only from the helper, so the story goes on to its
    // other checks, but back() is never reached when no menu has been shown.
    ASSERT_FALSE(s.contextMenus().empty());
    std::vector<std::pair<std::string, bool>> shown;
    // Only the most recently opened menu is compared, entry by entry and in order, so the position
    // of each caption matters as much as its enabled flag.
    for (const MenuItem& item : s.contextMenus().back()) {
        shown.emplace_back(item.caption, item.enabled);
    }
    EXPECT_EQ(shown, entries);
}

TEST(ListBoxStory, PastedGbkTextAndChineseWithLineFeedsBecomeWords) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // Copied from a chat window: Chinese with LF line ends and a repeat.
    d.copyElsewhere("北京\n上海\n北京\n");
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.mainWords, {kBeijing, kShanghai});
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
        EXPECT_TRUE(s.messageBoxes().empty());
    });
    // From a spreadsheet, CR LF and a word GBK cannot hold, by the menu's "粘贴".
    d.copyElsewhere("旅游\r\nab 😀\r\nc\r\n");
    // The menu is opened on the empty long-tail list: only "粘贴" can be chosen, because nothing is
    // selected, nothing is there to copy or clear, and the clipboard holds text.
    d.pressMenuKey(mainWindow.longTailWords);
    d.check([](const Screen& s) {
        expectMenu(s, {{"复制", false},
                       {"复制全部", false},
                       {"粘贴", true},
                       {"删除", false},
                       {"清空", false}});
    });
    // The menu is answered first and the error box after it, because the paste shows the box only
    // after the menu entry is chosen.
    d.answerContextMenu("粘贴");
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        // The line "ab 😀" is refused as a whole and counts as 1 word; "旅游" and "c" on either side
        // of it are still added, and the trailing CR LF adds no empty row.
        expectLastMessageBox(s,
                             "“😀”不是 GBK 字符，词语中不能使用，含有这类字符的 1 个词语没有粘贴。",
                             "无法粘贴", MessageBoxKind::Error);
        expectRows(s, mainWindow.longTailWords, {kTravel, "c"});
        expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    // Only words the list holds: the same box as adding one by hand.
    d.copyElsewhere("上海");
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    // This answers the duplicate box; the rows stay as they were.
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "列表中存在相同的项目，不能重复添加！", "重复",
                             MessageBoxKind::Error);
        expectRows(s, mainWindow.mainWords, {kBeijing, kShanghai});
    });
    // A picture on the clipboard: nothing to paste, and the menu says so.
    d.copyElsewhere(std::nullopt);
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    d.pressMenuKey(mainWindow.mainWords);
    // "粘贴" is shown disabled, so choosing it does nothing: the box count below stays at the two
    // boxes shown earlier.
    d.answerContextMenu("粘贴");
    d.check([](const Screen& s) {
        // "复制全部" and "清空" are enabled because the list has rows; "复制" is disabled because no row
        // is selected.
        expectMenu(s, {{"复制", false},
                       {"复制全部", true},
                       {"粘贴", false},
                       {"删除", false},
                       {"清空", true}});
        // The two boxes are the GBK error and the duplicate warning; the paste key and menu added
        // none.
        EXPECT_EQ(s.messageBoxes().size(), 2U);
        expectRows(s, mainWindow.mainWords, {kBeijing, kShanghai});
    });
    // The combined list takes no words but from a run.
    d.copyElsewhere("x");
    d.pressListKey(mainWindow.combined, ListKey::Paste);
    d.pressMenuKey(mainWindow.combined);
    // Dismissing the menu without a choice keeps the story going.
    d.answerContextMenu(std::nullopt);
    d.check([](const Screen& s) {
        // The combined list's menu has no "粘贴" entry at all, so it has four entries, and all of
        // them are disabled while the list is empty.
        expectMenu(s, {{"复制", false}, {"复制全部", false}, {"删除", false}, {"清空", false}});
        expectRows(s, mainWindow.combined, {});
    });
    // Escape on the main window ends the program. run() then plays the steps queued above, and the
    // program must exit with status 0.
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListBoxStory, ACopiedPhraseComesBackAsTheSameWord) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {kBeijing});
    addByHand(d, mainWindow.addLongTailWord, {kTravel});
    d.click(mainWindow.startCombination);
    // The run on one word in each list finishes at once; this Ok closes its completion box.
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.copyElsewhere("before");
    d.pressListKey(mainWindow.combined, ListKey::Copy);  // nothing selected: nothing copied
    // The clipboard is untouched, which shows that the copy with nothing selected did not even
    // clear it.
    d.check([](const Screen& s) { EXPECT_EQ(s.clipboard(), "before"); });
    d.selectRow(mainWindow.combined, 0);
    d.pressListKey(mainWindow.combined, ListKey::Copy);
    // The copied row is converted from code page 936 to UTF-8 text.
    d.check([](const Screen& s) { EXPECT_EQ(s.clipboard(), "北京旅游"); });
    d.pressListKey(mainWindow.longTailWords, ListKey::Paste);
    d.check([](const Screen& s) {
        // Pasting it back converts it to the same bytes as kBeijingTravel, so the phrase comes
        // back as one word, not as two.
        expectRows(s, mainWindow.longTailWords, {kTravel, kBeijingTravel});
        expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    // "复制全部" by the menu, on the row the right click selects.
    d.rightClick(mainWindow.longTailWords, 1);
    d.answerContextMenu("复制全部");
    d.check([](const Screen& s) {
        // Every entry is enabled: there are rows, a row is selected and the clipboard holds text.
        expectMenu(
            s,
            {{"复制", true}, {"复制全部", true}, {"粘贴", true}, {"删除", true}, {"清空", true}});
        // "复制全部" joins every row with CR LF and puts no line end after the last row.
        EXPECT_EQ(s.clipboard(), "旅游\r\n北京旅游");
    });
    d.rightClick(mainWindow.longTailWords, 0);
    // "复制" takes only the row that the right click just selected.
    d.answerContextMenu("复制");
    d.check([](const Screen& s) { EXPECT_EQ(s.clipboard(), "旅游"); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListBoxStory, DeleteKeyAndMenuRunTheButtonsProcedures) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // Nothing is shown, so the single box counted below comes from the next Delete.
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);  // an empty list: nothing at all
    addByHand(d, mainWindow.addMainWord, {"a", "b", "c"});
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        ASSERT_EQ(s.messageBoxes().size(), 1U);
        // With rows but no selection, Delete gives the same error as the button.
        expectLastMessageBox(s, "请先选中一个项目再删除", "删除", MessageBoxKind::Error);
    });
    d.selectRow(mainWindow.mainWords, 1);
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);
    // Cancel on the question leaves all three rows.
    d.answerMessageBox(MessageBoxAnswer::Cancel);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "删除选定项目？", "删除", MessageBoxKind::Confirmation);
        expectRows(s, mainWindow.mainWords, {"a", "b", "c"});
    });
    // The selection survives the cancelled question, so this Delete asks about "b" again, and Ok
    // removes it.
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.mainWords, {"a", "c"});
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
    });
    // After "b" is removed, row 1 is "c". The right click selects it, and "删除" asks the same
    // question as the key.
    d.rightClick(mainWindow.mainWords, 1);
    d.answerContextMenu("删除");
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "删除选定项目？", "删除", MessageBoxKind::Confirmation);
        expectRows(s, mainWindow.mainWords, {"a"});
    });
    d.pressMenuKey(mainWindow.mainWords);
    d.answerContextMenu("清空");
    // The first "清空" is cancelled, and the second one, answered Ok, empties the list.
    d.answerMessageBox(MessageBoxAnswer::Cancel);
    d.pressMenuKey(mainWindow.mainWords);
    d.answerContextMenu("清空");
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "确实要清空全部项目？", "清空", MessageBoxKind::Confirmation);
        expectRows(s, mainWindow.mainWords, {});
        // An empty count label here is the cleared state; ListStory shows that the hidden label
        // keeps its old caption.
        expectCountLabel(s, mainWindow.mainWordsCount, "");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListBoxStory, FilesDroppedOnAListAreImportedIntoIt) {
    const ScratchFolder files;
    // The GBK file ends its lines in CR LF and the UTF-8 file in LF, so one drop covers both
    // encodings and both line ends.
    const auto gbkFile = files.write("gbk.txt", kBeijing + "\r\n" + kShanghai + "\r\n");
    const auto utf8File = files.write("utf8.txt", "上海\n旅游\n");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addLongTailWord, {"x"});
    // Both files are dropped at once. Their words follow "x" in file order, and 上海, which is in
    // both files, is added only once.
    d.dropFiles(mainWindow.longTailWords, {gbkFile, utf8File});
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.longTailWords, {"x", kBeijing, kShanghai, kTravel});
        expectCountLabel(s, mainWindow.longTailCount, "4");
        // The check runs while the one completion box for the whole drop is still open; the next
        // step closes it.
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    // The combined list takes no files.
    d.dropFiles(mainWindow.combined, {gbkFile});
    // Only the drop on the main list shows a box, which makes two boxes in all; the drop on the
    // combined list showed none and added nothing.
    d.dropFiles(mainWindow.mainWords, {utf8File});
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        EXPECT_EQ(s.messageBoxes().size(), 2U);
        expectRows(s, mainWindow.combined, {});
        expectRows(s, mainWindow.mainWords, {kShanghai, kTravel});
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

// Words enough for a run that pumps its events many times, and outlasts the steps taken in it
// on the slowest front end.
constexpr int kMainWords = 1000;
constexpr int kLongTailWords = 2000;

TEST(ListBoxStory, DuringARunOnlyTheCopiesAct) {
    const ScratchFolder files;
    const auto mainFile = files.write("main.txt", numberedWords("m", kMainWords));
    const auto tailFile = files.write("tail.txt", numberedWords("t", kLongTailWords));
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // The import fills both lists before the run, so the run has 1000 x 2000 pairs to work
    // through.
    importBothLists(d, mainFile, tailFile);
    // The clipboard is given text so that a paste during the run would have something to add if it
    // were let through.
    d.copyElsewhere("pasted");
    d.click(mainWindow.startCombination);
    // All of it while the run goes on: the steps from here to the menu are taken in one look
    // at the events, and the open menu holds the run.
    d.afterPumps(1);
    // Selecting a row still works during the run, and it gives the Copy below its row.
    d.selectRow(mainWindow.mainWords, 2);
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    // Dropping the main file on the long-tail list would add 1000 rows; the size check below shows
    // 2000, so the drop is ignored.
    d.dropFiles(mainWindow.longTailWords, {mainFile});
    d.pressListKey(mainWindow.mainWords, ListKey::Copy);
    d.check([](const Screen& s) {
        expectAllButtonsEnabled(s, false);
        // Only the Copy acted: it copied row 2 of the main list, and the numbered words start at
        // 0.
        EXPECT_EQ(s.clipboard(), "m0002");
        // No context menu was opened and no paste or delete box was shown.
        EXPECT_EQ(s.messageBoxes().size(), 1U);  // the import's
    });
    // The right click during the run still selects row 5 and opens the menu, and the menu holds
    // the run until it is answered.
    d.rightClick(mainWindow.longTailWords, 5);
    d.answerContextMenu("复制");
    // The completion box comes only after the menu is closed and the run has finished.
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        // During the run the menu lets the user copy but not paste, delete or clear.
        expectMenu(s, {{"复制", true},
                       {"复制全部", true},
                       {"粘贴", false},
                       {"删除", false},
                       {"清空", false}});
        // The key presses made earlier in the run opened no menu; only the right click did.
        EXPECT_EQ(s.contextMenus().size(), 1U);
        expectLastMessageBox(s, "组合完成！", "完成", MessageBoxKind::Information);
        EXPECT_EQ(s.clipboard(), "t0005");
        // The Delete, the Paste and the drop changed neither list.
        EXPECT_EQ(s.rows(mainWindow.mainWords).size(), static_cast<std::size_t>(kMainWords));
        EXPECT_EQ(s.rows(mainWindow.longTailWords).size(),
                  static_cast<std::size_t>(kLongTailWords));
        expectCountLabel(s, mainWindow.mainWordsCount, "1000");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ListBoxStory, UnderAModalWindowNothingReachesTheLists) {
    const ScratchFolder files;
    const auto file = files.write("words.txt", "w\r\n");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {"a"});
    d.selectRow(mainWindow.mainWords, 0);
    d.copyElsewhere("pasted");
    // The rules window is modal. Until it closes, every key, drop and click aimed at the main
    // window's lists below is ignored.
    d.click(mainWindow.combineRules);
    d.pressListKey(mainWindow.mainWords, ListKey::Delete);
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    d.pressListKey(mainWindow.mainWords, ListKey::Copy);
    d.dropFiles(mainWindow.mainWords, {file});
    d.rightClick(mainWindow.mainWords, 0);
    d.pressMenuKey(mainWindow.longTailWords);
    d.check([](const Screen& s) {
        EXPECT_TRUE(s.windowShown(rulesWindow));
        // The right click and the menu key opened no menu, and the Delete showed no question.
        EXPECT_TRUE(s.contextMenus().empty());
        EXPECT_TRUE(s.messageBoxes().empty());
        // The Copy did not act, so the clipboard still holds the text set before the modal window
        // opened.
        EXPECT_EQ(s.clipboard(), "pasted");
        expectRows(s, mainWindow.mainWords, {"a"});
        expectRows(s, mainWindow.longTailWords, {});
    });
    d.pressEscape(rulesWindow);
    // Once the rules window is closed, Copy acts on the row selected before it opened.
    d.pressListKey(mainWindow.mainWords, ListKey::Copy);
    d.check([](const Screen& s) { EXPECT_EQ(s.clipboard(), "a"); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
