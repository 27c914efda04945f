/*
 * Declares the batch-import window and handles its clicks. The declaration takes its control names
 * from importWindow, the same constants that clicked compares against, so a declared control and
 * its handler share one name. Each source's five controls are built by addSource, with the group
 * box as their parent. Both browse buttons go through one open-dialog request, and each fills its
 * own path box. "导入！" reads both sources, hands them with the main window's two word lists to
 * batchImport, reports the outcome, refreshes the lists and closes the window.
 */
#include "ui/ImportWindow.h"

#include "textio/BatchImport.h"
#include "ui/ImportReport.h"
#include "ui/ImportWindowControls.h"
#include "ui/RefreshingMessages.h"
#include "ui/SharedTexts.h"
#include "ui/Shell.h"

namespace quillmora {

namespace {

// The import window's fixed texts besides the captions of its declaration; the messages of the
// import are shared (ui/SharedTexts.h).
constexpr std::string_view kOpenDialogTitle = "选择一个内容文件：";

// The group box is pushed before its children, which name it as their parent. The children's
// positions are the same for both sources, so they are taken within the group; only the group's y
// and caption differ between the two calls.
void addSource(std::vector<ControlDeclaration>& c, const ImportSourceControls& source, int y,
               std::string caption) {
    const std::string group(source.group.name);
    c.push_back({.name = group,
                 .kind = ControlKind::GroupBox,
                 .x = 6,
                 .y = y,
                 .width = 409,
                 .height = 98,
                 .caption = std::move(caption)});
    c.push_back({.name = std::string(source.path.name),
                 .kind = ControlKind::EditBox,
                 .parent = group,
                 .x = 13,
                 .y = 24,
                 .width = 328,
                 .height = 20});
    c.push_back({.name = std::string(source.browse.name),
                 .kind = ControlKind::Button,
                 .parent = group,
                 .x = 347,
                 .y = 22,
                 .width = 53,
                 .height = 24,
                 .caption = "浏览..."});
    c.push_back({.name = std::string(source.separatorLabel.name),
                 .kind = ControlKind::Label,
                 .parent = group,
                 .x = 16,
                 .y = 56,
                 .width = 65,
                 .height = 24,
                 .caption = "内容分割："});
    // The separator box offers a single item; sourceIn reads back whatever text the box shows at
    // import time.
    c.push_back({.name = std::string(source.separator.name),
                 .kind = ControlKind::ComboBox,
                 .parent = group,
                 .x = 80,
                 .y = 58,
                 .width = 177,
                 .height = 20,
                 .items = {"回车符"},
                 .droppedHeight = 160});
}

}  // namespace

WindowDeclaration importWindowDeclaration() {
    const ImportWindowControls& w = importWindow;
    WindowDeclaration window{.role = std::string(w.role),
                             .caption = "批量导入内容",
                             .outerWidth = 425,
                             .outerHeight = 293};
    auto& c = window.controls;
    addSource(c, w.mainSource, 6, "主词：");
    addSource(c, w.longTailSource, 113, "长尾词：");
    c.push_back({.name = std::string(w.importWords.name),
                 .kind = ControlKind::Button,
                 .x = 17,
                 .y = 229,
                 .width = 120,
                 .height = 24,
                 .caption = "导入！"});
    c.push_back({.name = std::string(w.cancel.name),
                 .kind = ControlKind::Button,
                 .x = 288,
                 .y = 229,
                 .width = 120,
                 .height = 24,
                 .caption = "取消"});
    return window;
}

// The request lives as long as the window, so after a browse its fileName holds the file chosen
// last, whichever button asked.
ImportWindow::ImportWindow(Shell& shell, WindowId window, SourceLists& lists)
    : shell_(shell),
      window_(shell.platform(), window),
      lists_(lists),
      openDialog_{.kind = FileDialogRequest::Kind::Open,
                  .title = std::string(kOpenDialogTitle),
                  .filter = std::string(kTextFileFilter),
                  .fileMustExist = true,
                  .overwritePrompt = true,
                  .pathMustExist = true} {}

void ImportWindow::clicked(std::string_view control) {
    const ImportWindowControls& w = importWindow;
    // Each comparison matches the reported name against the declared one through Control's
    // operator==. A name that matches no control does nothing.
    if (control == w.mainSource.browse) {
        browseForSource(w.mainSource);
    } else if (control == w.longTailSource.browse) {
        browseForSource(w.longTailSource);
    } else if (control == w.importWords) {
        importBothSources();
    } else if (control == w.cancel) {
        // Cancel closes the window without importing anything.
        shell_.destroyWindow(window_.id());
    }
}

void ImportWindow::browseForSource(const ImportSourceControls& source) {
    // A cancelled dialog leaves the path box as it was.
    if (shell_.showFileDialog(openDialog_)) {
        window_.setPath(source.path, openDialog_.fileName);
    }
}

ImportSource ImportWindow::sourceIn(const ImportSourceControls& source) const {
    // Path and separator are read from the boxes when the import runs, so a path typed by hand
    // counts just as a browsed one does.
    return {window_.path(source.path), window_.text(source.separator)};
}

void ImportWindow::importBothSources() {
    // Both sources go into one call, and outcome.both() then gives a single outcome that covers
    // both lists.
    const BatchImportOutcome outcome =
        batchImport(sourceIn(importWindow.mainSource), sourceIn(importWindow.longTailSource),
                    lists_.mainWords(), lists_.longTailWords());
    // The user sees the imported words while the messages are open.
    RefreshingMessages messages(shell_, [this] { lists_.refreshLists(); });
    // The main-word list is reported before the long-tail list, so its count label is shown first.
    reportImport({{lists_.mainWords(), lists_.mainWordsCount()},
                  {lists_.longTailWords(), lists_.longTailCount()}},
                 outcome.both(), messages);
    // A last refresh after the messages are closed, then the window closes itself.
    lists_.refreshLists();
    shell_.destroyWindow(window_.id());
}

}  // namespace quillmora
