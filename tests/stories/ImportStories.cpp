/*
 * Story tests of the batch import window. They cover opening it modally over the main window,
 * reading two files with a picked or typed separator, the file dialog shared by its browse
 * buttons, files in GBK, UTF-8 and UTF-16, and words or separators holding characters GBK cannot
 * hold. Each story queues clicks, typing and answers on a headless driver, checks the screen
 * between them, closes the main window with Escape and expects run() to return 0. List rows hold
 * GBK bytes, so expected rows with non-ASCII words are written as byte strings.
 */
#include "tests/stories/StoryHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora::stories {
namespace {

using testing::ScratchFolder;

TEST(ImportStory, WindowIsModalAndStartsEmpty) {
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.batchImport);
    d.check([](const Screen& s) {
        EXPECT_TRUE(s.windowShown(importWindow));
        EXPECT_EQ(s.windowCaption(importWindow), "批量导入内容");
        // While the import window is shown the main window is disabled, which is what makes it
        // modal here.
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
    // The click on the main window's add button just before has no effect, which the empty
    // input-box list below proves.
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
    // Reopening starts the path field empty again even though text was typed before the cancel.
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
    ScratchFolder files;
    // The main file holds an empty line and a second "a"; the expected rows a, b show that both
    // are dropped.
    const auto mainFile = files.write("main.txt", "a\r\nb\r\n\r\na\r\n");
    // The doubled comma makes an empty item, which is dropped as well.
    const auto longTailFile = files.write("tail.txt", "x,y,,z");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // "y" is in the long-tail list before the import, so the imported y is a duplicate: the list
    // keeps y first, appends x and z, and counts 3.
    addByHand(d, mainWindow.addLongTailWord, {"y"});
    d.click(mainWindow.batchImport);
    d.typeText(importWindow.mainSource.path, mainFile.string());
    // Item 0 of the separator box is the carriage-return choice, as the next check of the field's
    // text shows.
    d.pickItem(importWindow.mainSource.separator, 0);
    d.typeText(importWindow.longTailSource.path, longTailFile.string());
    d.typeText(importWindow.longTailSource.separator, ",");
    d.check([](const Screen& s) {
        EXPECT_EQ(s.text(importWindow.mainSource.separator), Text(kCarriageReturnChoice));
    });
    d.click(importWindow.importWords);
    // Checked before the completion box is answered, so the lists and counts must already be
    // updated while it is open.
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

// With both paths empty nothing is read, yet completion is still reported and the count labels
// stay blank.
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
    ScratchFolder files;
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
        // The open dialog has no default extension and no initial file on its first use in an
        // opening.
        EXPECT_EQ(dialog.selectedFilter, 0);
        EXPECT_TRUE(dialog.initialFile.empty());
        EXPECT_EQ(dialog.defaultExtension, "");
        EXPECT_TRUE(dialog.fileMustExist);
        EXPECT_TRUE(dialog.pathMustExist);
        EXPECT_EQ(s.text(importWindow.mainSource.path), first.string());
    });
    // Typing a path by hand does not change the dialog's remembered file; the next dialog still
    // starts at the file the other browse button chose.
    d.typeText(importWindow.longTailSource.path, "typed by hand");
    d.click(importWindow.longTailSource.browse);
    d.answerFileDialog(std::nullopt);
    d.check([first](const Screen& s) {
        EXPECT_EQ(s.fileDialogs().back().initialFile, first);
        // A cancelled dialog leaves the typed path in place.
        EXPECT_EQ(s.text(importWindow.longTailSource.path), "typed by hand");
    });
    d.click(importWindow.longTailSource.browse);
    d.answerFileDialog(second);
    d.check([second](const Screen& s) {
        EXPECT_EQ(s.text(importWindow.longTailSource.path), second.string());
    });
    // The carriage-return choice for both sources, so the CR LF lines of the files split into
    // words.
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
    // Alt+F4 closes the import window, so the Escape that follows reaches the main window.
    d.pressAltF4(importWindow);
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

// A word list saved by Notepad today (UTF-8, LF or CR LF, with or without a mark) or as
// "Unicode" (UTF-16) gives the same words as the same list in GBK.
TEST(ImportStory, UnicodeFilesGiveTheListsGbkFilesGive) {
    using namespace std::string_literals;
    const ScratchFolder files;
    // The expected words are the GBK bytes of the list the Unicode files below hold; this GBK file
    // imports them directly.
    const std::string gbk = "\xB1\xB1\xBE\xA9\xCA\xD0\r\n\xC9\xCF\xBA\xA3\r\n\xC2\xC3\xD3\xCE\r\n";
    const std::vector<Text> words = {"\xB1\xB1\xBE\xA9\xCA\xD0", "\xC9\xCF\xBA\xA3",
                                     "\xC2\xC3\xD3\xCE"};
    const auto gbkFile = files.write("gbk.txt", gbk);
    // Mixes LF and CR LF line ends and has no final line end.
    const auto utf8File = files.write("utf8.txt", "北京市\n上海\r\n旅游");
    // Starts with the UTF-8 byte-order mark, which must not end up in the first word.
    const auto markedFile = files.write("marked.txt", "\xEF\xBB\xBF北京市\r\n上海\r\n旅游\r\n");
    // UTF-16 with a little-endian mark; the s suffix keeps the zero bytes, where a plain C string
    // would end at the first one.
    const auto utf16File = files.write(
        "utf16.txt",
        "\xFF\xFE\x17\x53\xAC\x4E\x02\x5E\n\0\x0A\x4E\x77\x6D\n\0\xC5\x65\x38\x6E\n\0"s);
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    // The first pass imports GBK as main words and UTF-8 as long-tail words; both lists are then
    // cleared (each clear asks for an Ok) before the marked UTF-8 and the UTF-16 files are
    // imported.
    importBothLists(d, gbkFile, utf8File);
    d.check([words](const Screen& s) {
        expectRows(s, mainWindow.mainWords, words);
        expectRows(s, mainWindow.longTailWords, words);
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        EXPECT_EQ(s.messageBoxes().size(), 1U);
    });
    d.click(mainWindow.clearMainWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.click(mainWindow.clearLongTailWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    importBothLists(d, markedFile, utf16File);
    d.check([words](const Screen& s) {
        expectRows(s, mainWindow.mainWords, words);
        expectRows(s, mainWindow.longTailWords, words);
        expectCountLabel(s, mainWindow.longTailCount, "3");
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

// A list some exporters write as UTF-16 without a byte-order mark, little- or big-endian, gives
// the words the same list in GBK gives, not junk cut at the first NUL byte.
TEST(ImportStory, Utf16WithoutAMarkGivesItsWords) {
    // Writes each code unit as two bytes with no mark, the high byte first for big-endian: unit
    // 0x1234 gives 12 34 big-endian and 34 12 little-endian.
    const auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes;
        for (const char16_t unit : text) {
            const auto high = static_cast<char>(unit >> 8);
            const auto low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const ScratchFolder files;
    // The little-endian file has CR LF and no final line end, and the big-endian one has LF with a
    // final one; both must give the same three words.
    const auto littleEndian = files.write("le.txt", utf16(u"北京市\r\n上海\r\nSEO培训", false));
    const auto bigEndian = files.write("be.txt", utf16(u"北京市\n上海\nSEO培训\n", true));
    // The third word mixes ASCII with GBK bytes, so ASCII must survive the UTF-16 reading
    // unchanged.
    const std::vector<Text> words = {"\xB1\xB1\xBE\xA9\xCA\xD0", "\xC9\xCF\xBA\xA3",
                                     "SEO\xC5\xE0\xD1\xB5"};
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    importBothLists(d, littleEndian, bigEndian);
    d.check([words](const Screen& s) {
        expectRows(s, mainWindow.mainWords, words);
        expectRows(s, mainWindow.longTailWords, words);
        expectCountLabel(s, mainWindow.mainWordsCount, "3");
        expectCountLabel(s, mainWindow.longTailCount, "3");
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        EXPECT_EQ(s.messageBoxes().size(), 1U);
    });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

TEST(ImportStory, WordsWithCharactersGbkCannotHoldAreLeftOutAndTold) {
    const ScratchFolder files;
    // Two lines hold the emoji, one alone and one after a valid word; both are left out whole, so
    // the message counts 2 and only two main words remain.
    const auto mainFile = files.write("main.txt", "北京\n北京😀\n上海\n😀\n");
    const auto tailFile = files.write("tail.txt", "x\r\ny\r\n");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    startImport(d, mainFile, tailFile);
    d.check([](const Screen& s) {
        // The error box shows before the completion box, with the lists already updated.
        expectLastMessageBox(s,
                             "“😀”不是 GBK 字符，词语中不能使用，含有这类字符的 2 个词语没有导入。",
                             "无法导入", MessageBoxKind::Error);
        expectRows(s, mainWindow.mainWords, {"\xB1\xB1\xBE\xA9", "\xC9\xCF\xBA\xA3"});
        expectCountLabel(s, mainWindow.mainWordsCount, "2");
        expectCountLabel(s, mainWindow.longTailCount, "2");
    });
    // Answering the error box brings the completion box, two boxes in all; the import window
    // closes only after the second answer.
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "导入内容完成！", "完成", MessageBoxKind::Information);
        EXPECT_EQ(s.messageBoxes().size(), 2U);
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) { EXPECT_FALSE(s.windowShown(importWindow)); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

// A separator box takes what GBK holds, typed or pasted, and refuses the rest with a box that
// names the character; it keeps the text it had.
TEST(ImportStory, ASeparatorBoxRefusesCharactersGbkCannotHold) {
    const ScratchFolder files;
    const auto mainFile = files.write("main.txt", "a；b；c");
    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.click(mainWindow.batchImport);
    d.typeText(importWindow.mainSource.path, mainFile.string());
    // Accepted: the field then holds that character's GBK bytes.
    d.typeUnicode(importWindow.mainSource.separator, "，");
    // The whole typing is refused because one character is outside GBK; the field keeps its
    // earlier text and the valid semicolon in it is not added either.
    d.typeUnicode(importWindow.mainSource.separator, "；😀");
    d.check([](const Screen& s) {
        expectLastMessageBox(s, "“😀”不是 GBK 字符，词语中不能使用，没有输入。", "无法输入",
                             MessageBoxKind::Error);
        EXPECT_EQ(s.text(importWindow.mainSource.separator), "\xA3\xAC");
    });
    d.answerMessageBox(MessageBoxAnswer::Ok);
    // Accepted now; the field shows only this character's bytes, so each typing replaces the
    // field's text.
    d.typeUnicode(importWindow.mainSource.separator, "；");
    d.check([](const Screen& s) {
        EXPECT_EQ(s.text(importWindow.mainSource.separator), "\xA3\xBB");
        EXPECT_EQ(s.messageBoxes().size(), 1U);
    });
    d.click(importWindow.importWords);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    // The file is split on the semicolon separator into a, b and c.
    d.check([](const Screen& s) { expectRows(s, mainWindow.mainWords, {"a", "b", "c"}); });
    d.pressEscape(mainWindow);
    EXPECT_EQ(d.run(), 0);
}

}  // namespace
}  // namespace quillmora::stories
