/*
 * Tests the file-dialog helpers. normalizedFilter and parseFilter turn a "description|pattern|..."
 * filter string into an ended form and a list of pairs. fileDialogRequest maps a FileDialog's
 * settings onto the request handed to the platform. showFileDialog is run on a headless platform
 * whose answers come from a UserScript.
 */
#include "ui/FileDialog.h"

#include <gtest/gtest.h>

#include "ui/headless/HeadlessPlatform.h"

namespace quillmora {
namespace {

// The table shows that trailing spaces, tabs and line ends are cut before "||" is added, and that
// an already ended filter is not ended twice. Pairs stop at the first empty field, so
// "Text|*.txt||All|*.*" gives only Text. A description with no pattern is dropped, and empty or
// blank input gives "" and no pairs.
TEST(FileDialogFilter, IsTrimmedEndedAndParsedIntoPairs) {
    struct Case {
        std::string_view filter;
        std::string_view normalized;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Case cases[] = {
        {"文本文件（*.txt）|*.txt", "文本文件（*.txt）|*.txt||", {{"文本文件（*.txt）", "*.txt"}}},
        {"文本文件（*.txt）|*.txt||",
         "文本文件（*.txt）|*.txt||",
         {{"文本文件（*.txt）", "*.txt"}}},
        {"Text|*.txt \t\r\n", "Text|*.txt||", {{"Text", "*.txt"}}},
        {"Text|*.txt|All|*.*", "Text|*.txt|All|*.*||", {{"Text", "*.txt"}, {"All", "*.*"}}},
        {"Text|*.txt||All|*.*", "Text|*.txt||All|*.*||", {{"Text", "*.txt"}}},
        {"Text|*.txt|All", "Text|*.txt|All||", {{"Text", "*.txt"}}},
        {"Text", "Text||", {}},
        {"", "", {}},
        {" \t\r\n", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizedFilter(c.filter), c.normalized) << c.filter;
        std::vector<std::pair<std::string, std::string>> entries;
        // parseFilter is given the raw filter, not the normalized one, so both functions are
        // checked on the same untouched input.
        for (const auto& f : parseFilter(c.filter)) {
            entries.emplace_back(f.description, f.pattern);
        }
        EXPECT_EQ(entries, c.entries) << c.filter;
    }
}

// Settings the dialog leaves unset, such as createPrompt and keepCurrentDirectory, come through as
// false, while the set flags are passed on unchanged.
TEST(FileDialogRequestFromSettings, SelectsAnEntryAndPassesTheSettingsOn) {
    FileDialog dialog{.kind = FileDialogRequest::Kind::Save,
                      .title = "选定保存的位置",
                      .filter = "A|*.a|B|*.b",
                      .initialFilter = -3,
                      .defaultExtension = "txt",
                      .fileMustExist = true,
                      .overwritePrompt = true,
                      .pathMustExist = true};
    FileDialogRequest request = fileDialogRequest(dialog);
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, "选定保存的位置");
    EXPECT_EQ(request.filters.size(), 2U);
    EXPECT_EQ(request.selectedFilter, 0);  // below 0 counts as 0
    EXPECT_TRUE(request.initialFile.empty());
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_FALSE(request.createPrompt);
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_FALSE(request.keepCurrentDirectory);

    // Index 1 picks the second of the two entries; with an empty filter there are no entries, and
    // the selection falls back to 0.
    dialog.initialFilter = 1;
    EXPECT_EQ(fileDialogRequest(dialog).selectedFilter, 1);
    dialog.filter = "";
    EXPECT_EQ(fileDialogRequest(dialog).selectedFilter, 0);
    EXPECT_TRUE(fileDialogRequest(dialog).filters.empty());
}

// The first answer is a path, so the dialog reports true and takes it as fileName. The second
// answer, nullopt, is a cancel.
TEST(ShowFileDialog, KeepsTheFileNameUnlessConfirmed) {
    headless::UserScript script;
    headless::HeadlessPlatform platform(script);
    FileDialog dialog{.filter = "Text|*.txt"};
    script.answerFileDialog(std::filesystem::path("/data/first.txt"));
    EXPECT_TRUE(showFileDialog(platform, dialog));
    EXPECT_EQ(dialog.fileName, "/data/first.txt");

    script.answerFileDialog(std::nullopt);
    EXPECT_FALSE(showFileDialog(platform, dialog));
    EXPECT_EQ(dialog.fileName, "/data/first.txt");
    // The cancelled dialog was opened with the name kept from the confirmed one as its initial
    // file.
    EXPECT_EQ(platform.shown().fileDialogs.back().initialFile, "/data/first.txt");
}

}  // namespace
}  // namespace quillmora
