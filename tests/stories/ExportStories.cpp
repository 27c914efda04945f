/*
 * Story tests of exporting the combined list. Words are added by hand, combined, and exported
 * through a save dialog, and the tests then check the written file and the message boxes. The
 * first story checks the save dialog's request, checks that each later export's dialog starts at
 * the file last written, and checks that a cancelled dialog leaves files as they were. The second
 * story checks that a write into a folder that is not there shows no success box. Actions are
 * queued on the driver and played by run(), which must return 0 after the closing Escape.
 */
#include "tests/stories/StoryHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora::stories {
namespace {

using testing::readFile;
using testing::ScratchFolder;

TEST(ExportStory, SaveDialogRemembersThePathAcrossExportsAndCancelWritesNothing) {
    ScratchFolder files;
    const auto target = files / "phrases.txt";
    const auto other = files.write("other.txt", "keep me");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // With no combined list yet this click opens no dialog; the later check that exactly one
    // dialog was shown depends on it.
    d.click(mainWindow.exportCombined);  // nothing to export: no dialog
    addByHand(d, mainWindow.addMainWord, {"a", "c"});
    addByHand(d, mainWindow.addLongTailWord, {"b"});
    d.click(mainWindow.startCombination);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    // The combination gave one phrase per main word followed by the long-tail word, so the export
    // is expected to hold two lines.
    d.click(mainWindow.exportCombined);
    d.answerFileDialog(target);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([target](const Screen& s) {
        ASSERT_EQ(s.fileDialogs().size(), 1U);
        const FileDialogRequest dialog = s.fileDialogs().back();
        EXPECT_EQ(dialog.kind, FileDialogRequest::Kind::Save);
        EXPECT_EQ(dialog.title, "选定保存的位置");
        ASSERT_EQ(dialog.filters.size(), 1U);
        EXPECT_EQ(dialog.filters[0].description, "文本文件（*.txt）");
        EXPECT_EQ(dialog.filters[0].pattern, "*.txt");
        EXPECT_EQ(dialog.defaultExtension, "txt");
        EXPECT_TRUE(dialog.initialFile.empty());
        EXPECT_TRUE(dialog.overwritePrompt);
        EXPECT_TRUE(dialog.pathMustExist);
        EXPECT_TRUE(dialog.fileMustExist);
        expectLastMessageBox(s, "导出成功！", "完成", MessageBoxKind::Information);
        // Main words a and c are each joined with b, and every line ends in CR LF, the last one
        // too.
        EXPECT_EQ(readFile(target), "ab\r\ncb\r\n");
    });
    // The second export starts at the first one's file; cancelling writes nothing.
    d.click(mainWindow.exportCombined);
    // Cancelling leaves two boxes, the combination's and the first export's, and writes no file.
    d.answerFileDialog(std::nullopt);
    d.check([target, other](const Screen& s) {
        EXPECT_EQ(s.fileDialogs().back().initialFile, target);
        EXPECT_EQ(s.messageBoxes().size(), 2U);
        EXPECT_EQ(readFile(other), "keep me");
    });
    d.click(mainWindow.exportCombined);
    d.answerFileDialog(other);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([target, other](const Screen& s) {
        // This dialog still starts at the first export's file, so a cancelled dialog did not
        // change the remembered path; only a chosen file moves it, as the next check shows.
        EXPECT_EQ(s.fileDialogs().back().initialFile, target);
        EXPECT_EQ(readFile(other), "ab\r\ncb\r\n");
    });
    d.click(mainWindow.exportCombined);
    d.answerFileDialog(std::nullopt);
    d.check([other](const Screen& s) { EXPECT_EQ(s.fileDialogs().back().initialFile, other); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ExportStory, AFailedWriteShowsNoSuccess) {
    ScratchFolder files;
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addMainWord, {"a"});
    addByHand(d, mainWindow.addLongTailWord, {"b"});
    d.click(mainWindow.startCombination);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.click(mainWindow.exportCombined);
    // The parent folder does not exist, so the write fails; the single box left is the
    // combination's, so the failed export added no box of any kind.
    d.answerFileDialog(files / "no such folder" / "phrases.txt");
    d.check([](const Screen& s) {
        EXPECT_EQ(s.messageBoxes().size(), 1U);
        EXPECT_EQ(s.messageBoxes().back().text, "组合完成！");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
