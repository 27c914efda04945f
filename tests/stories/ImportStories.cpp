#include "tests/stories/StoryHelpers.h"

namespace quillmora::stories {
namespace {

TEST(ImportStory, WindowIsModalAndStartsEmpty) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.batchImport);
    d.check([](const Screen& s) {
        EXPECT_TRUE(s.windowShown(importWindow));
        EXPECT_EQ(s.windowCaption(importWindow), "批量导入内容");
        EXPECT_FALSE(s.windowEnabled(mainWindow));
        const ImportWindowControls& w = importWindow;
        for (const Control& field :
             {Control(w.mainSource.path), Control(w.longTailSource.path),
              Control(w.mainSource.separator), Control(w.longTailSource.separator)}) {
            EXPECT_EQ(s.text(field), "") << field.name;
        }
        EXPECT_EQ(s.caption(importWindow.mainSource.group), "主词：");
        EXPECT_EQ(s.caption(importWindow.longTailSource.group), "长尾词：");
        EXPECT_EQ(s.caption(importWindow.mainSource.separatorLabel), "内容分割：");
        EXPECT_EQ(s.caption(importWindow.mainSource.browse), "浏览...");
        EXPECT_EQ(s.caption(importWindow.importWords), "导入！");
        EXPECT_EQ(s.caption(importWindow.cancel), "取消");
    });
    // The main window takes no input while the import window is open.
    d.click(mainWindow.addMainWord);
    d.typeText(importWindow.mainSource.path, "somewhere.txt");
    d.click(importWindow.cancel);
    d.check([](const Screen& s) {
        EXPECT_FALSE(s.windowShown(importWindow));
        EXPECT_TRUE(s.windowEnabled(mainWindow));
        EXPECT_TRUE(s.inputBoxes().empty());
        EXPECT_TRUE(s.messageBoxes().empty());
    });
    // Each opening starts from the declaration again; Esc closes it like 取消.
    d.click(mainWindow.batchImport);
    d.check([](const Screen& s) { EXPECT_EQ(s.text(importWindow.mainSource.path), ""); });
    d.pressEscape(importWindow);
    d.check([](const Screen& s) {
        EXPECT_FALSE(s.windowShown(importWindow));
        EXPECT_TRUE(s.windowEnabled(mainWindow));
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ImportStory, CarriageReturnChoiceAndTypedSeparator) {
    StoryFiles files;
    const auto mainFile = files.write("main.txt", "a\r\nb\r\n\r\na\r\n");
    const auto longTailFile = files.write("tail.txt", "x,y,,z");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    addByHand(d, mainWindow.addLongTailWord, {"y"});
    d.click(mainWindow.batchImport);
    d.typeText(importWindow.mainSource.path, mainFile.string());
    d.pickItem(importWindow.mainSource.separator, 0);
    d.typeText(importWindow.longTailSource.path, longTailFile.string());
    d.typeText(importWindow.longTailSource.separator, ",");
    d.check([](const Screen& s) {
        EXPECT_EQ(s.text(importWindow.mainSource.separator), Text(kCarriageReturnChoice));
    });
    d.click(importWindow.importWords);
    d.check([](const Screen& s) {
        // The labels and lists are up to date while the completion message is open.
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
        expectCountLabel(s, mainWindow.longTailCount, "3");
        expectRows(s, mainWindow.mainWords, {"a", "b"});
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        EXPECT_FALSE(s.windowShown(importWindow));
        EXPECT_TRUE(s.windowEnabled(mainWindow));
        expectRows(s, mainWindow.mainWords, {"a", "b"});
        expectRows(s, mainWindow.longTailWords, {"y", "x", "z"});
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ImportStory, TwoEmptyPathsStillReportCompletion) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.batchImport);
    d.click(importWindow.importWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        ASSERT_EQ(s.messageBoxes().size(), 1U);
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        EXPECT_FALSE(s.windowShown(importWindow));
        expectCountLabel(s, mainWindow.mainWordsCount, "");
        expectCountLabel(s, mainWindow.longTailCount, "");
        expectRows(s, mainWindow.mainWords, {});
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ImportStory, BrowseButtonsShareOneDialogForOneOpening) {
    StoryFiles files;
    const auto first = files.write("first.txt", "m\r\n");
    const auto second = files.write("second.txt", "t\r\n");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.batchImport);
    d.click(importWindow.mainSource.browse);
    d.answerFileDialog(first);
    d.check([first](const Screen& s) {
        ASSERT_EQ(s.fileDialogs().size(), 1U);
        const FileDialogRequest dialog = s.fileDialogs().back();
        EXPECT_EQ(dialog.kind, FileDialogRequest::Kind::Open);
        EXPECT_EQ(dialog.title, "选择一个内容文件：");
        ASSERT_EQ(dialog.filters.size(), 1U);
        EXPECT_EQ(dialog.filters[0].description, "文本文件（*.txt）");
        EXPECT_EQ(dialog.filters[0].pattern, "*.txt");
        EXPECT_EQ(dialog.selectedFilter, 0);
        EXPECT_TRUE(dialog.initialFile.empty());
        EXPECT_EQ(dialog.defaultExtension, "");
        EXPECT_TRUE(dialog.fileMustExist);
        EXPECT_TRUE(dialog.pathMustExist);
        EXPECT_EQ(s.text(importWindow.mainSource.path), first.string());
    });
    d.typeText(importWindow.longTailSource.path, "typed by hand");
    d.click(importWindow.longTailSource.browse);
    d.answerFileDialog(std::nullopt);
    d.check([first](const Screen& s) {
        EXPECT_EQ(s.fileDialogs().back().initialFile, first);
        EXPECT_EQ(s.text(importWindow.longTailSource.path), "typed by hand");
    });
    d.click(importWindow.longTailSource.browse);
    d.answerFileDialog(second);
    d.check([second](const Screen& s) {
        EXPECT_EQ(s.text(importWindow.longTailSource.path), second.string());
    });
    d.pickItem(importWindow.mainSource.separator, 0);
    d.pickItem(importWindow.longTailSource.separator, 0);
    d.click(importWindow.importWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectRows(s, mainWindow.mainWords, {"m"});
        expectRows(s, mainWindow.longTailWords, {"t"});
    });
    // A new opening has a dialog that remembers no file.
    d.click(mainWindow.batchImport);
    d.click(importWindow.mainSource.browse);
    d.answerFileDialog(std::nullopt);
    d.check([](const Screen& s) { EXPECT_TRUE(s.fileDialogs().back().initialFile.empty()); });
    d.pressAltF4(importWindow);
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
