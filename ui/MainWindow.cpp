/*
 * Declares the main window and runs it: three word lists, each shown in a list box with a count
 * label, worked through button clicks, list keys, a context menu and dropped files. List actions
 * go through a ListPanel, which pairs a list with its label and box, and key and menu commands are
 * checked by mayRun, so a running combination blocks them the same way. Handlers that show
 * messages or pump events check alive_ before they touch the window's controls again. The
 * combination run stays responsive through RunPacing, with the busy buttons disabled until it
 * ends.
 */
#include "ui/MainWindow.h"

#include <array>
#include <chrono>
#include <memory>
#include <new>
#include <string>

#include "core/Combination.h"
#include "core/ListProcedures.h"
#include "textio/BatchImport.h"
#include "textio/ClipboardText.h"
#include "textio/Export.h"
#include "textio/FileSystem.h"
#include "ui/ImportReport.h"
#include "ui/ImportWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/PasteReport.h"
#include "ui/RefreshingMessages.h"
#include "ui/RulesWindow.h"
#include "ui/SharedTexts.h"
#include "ui/Shell.h"

namespace quillmora {

namespace {

// The words of the list boxes' buttons, which their boxes and the context menu use too.
constexpr std::string_view kDelete = "删除";
constexpr std::string_view kClear = "清空";
constexpr std::string_view kCopyAll = "复制全部";

// The main window's fixed texts besides the captions of its declaration.
constexpr std::string_view kAddPrompt = "请输入词语：";
constexpr std::string_view kAddTitle = "添加词语";
constexpr Message kNoSelection{"请先选中一个项目再删除", MessageBoxKind::Error, kDelete};
constexpr Message kConfirmDelete{"删除选定项目？", MessageBoxKind::Confirmation, kDelete};
constexpr Message kConfirmClear{"确实要清空全部项目？", MessageBoxKind::Confirmation, kClear};
// The context menu of the list boxes, by ListCommand.
struct MenuEntry {
    std::string_view caption;
    std::string_view shortcut;
};
// Indexed by the ListCommand value, so the entries must stay in the enum's order: Copy, CopyAll,
// Paste, Delete, Clear.
constexpr std::array<MenuEntry, 5> kListMenu = {{
    {"复制", "Ctrl+C"},
    {kCopyAll, ""},
    {"粘贴", "Ctrl+V"},
    {kDelete, "Del"},
    {kClear, ""},
}};
// The shift divides the byte limit by 2^20 and drops the remainder, so the message gives whole
// megabytes, rounded down.
std::string listTooLongToCopyText() {
    return "列表太长，无法全部复制到剪贴板（最多 " + std::to_string(kMostCopiedBytes >> 20) +
           " MB）。";
}
constexpr Message kCombinationDone{"组合完成！", MessageBoxKind::Information, kDoneTitle};
constexpr Message kExported{"导出成功！", MessageBoxKind::Information, kDoneTitle};
constexpr std::string_view kSaveDialogTitle = "选定保存的位置";

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

// A control placed on the window itself rather than in a group box.
constexpr std::string_view kOnTheWindow;

ControlDeclaration groupBox(const GroupBox& group, int x, std::string caption) {
    return {.name = std::string(group.name),
            .kind = ControlKind::GroupBox,
            .x = x,
            .y = 9,
            .width = 224,
            .height = 455,
            .caption = std::move(caption)};
}

ControlDeclaration listBox(const ListBox& box, const GroupBox& group, int y) {
    return {.name = std::string(box.name),
            .kind = ControlKind::ListBox,
            .parent = std::string(group.name),
            .x = 8,
            .y = y,
            .width = 207,
            .height = 340};
}

ControlDeclaration button(const Button& button, std::string_view parent, int x, int y, int width,
                          std::string caption) {
    return {.name = std::string(button.name),
            .kind = ControlKind::Button,
            .parent = std::string(parent),
            .x = x,
            .y = y,
            .width = width,
            .height = 24,
            .caption = std::move(caption)};
}

ControlDeclaration countLabel(const Label& label, std::string_view parent, int x, int y, int width,
                              int fontHeight, Rgb color) {
    return {.name = std::string(label.name),
            .kind = ControlKind::Label,
            .parent = std::string(parent),
            .x = x,
            .y = y,
            .width = width,
            .height = 24,
            .visible = false,
            .font = FontDeclaration{.pixelHeight = fontHeight, .bold = true},
            .textColor = color,
            .alignment = TextAlignment::Center};
}

ControlDeclaration picture(const PictureBox& box, int x, Picture image) {
    return {.name = std::string(box.name),
            .kind = ControlKind::PictureBox,
            .x = x,
            .y = 207,
            .width = 32,
            .height = 32,
            .picture = image};
}

// The buttons that the busy state disables and enables again, in this order.
constexpr std::array<Button, 13> kBusyButtons = {
    mainWindow.close,           mainWindow.addMainWord,        mainWindow.batchImport,
    mainWindow.deleteMainWord,  mainWindow.clearMainWords,     mainWindow.addLongTailWord,
    mainWindow.combineRules,    mainWindow.deleteLongTailWord, mainWindow.clearLongTailWords,
    mainWindow.exportCombined,  mainWindow.deleteCombined,     mainWindow.clearCombined,
    mainWindow.startCombination};

// Keeps a run's hooks cheap: a phrase only marks the combined list as changed, and the clock is
// read every few hundred candidates so that events are pumped every few milliseconds, with the
// count label and the list box brought up to date right before.
class RunPacing {
  public:
    // A power of two, so when the candidate counter wraps past its largest value the clock is
    // still read every 256 candidates.
    static constexpr unsigned kCandidatesPerClockLook = 256;
    static constexpr std::chrono::milliseconds kPumpInterval{5};

    // The flag is held by reference, so each check reads the window's flag as it is at that
    // moment. lastPump_ starts at construction, so the first pump comes at least 5 ms into the
    // run.
    RunPacing(Shell& shell, const bool& windowAlive, std::function<void()> flush)
        : shell_(shell),
          alive_(windowAlive),
          flush_(std::move(flush)),
          lastPump_(shell.platform().now()) {}

    // Calls 1 to 255 return Continue without reading the clock. Call 256 reads it: if under 5 ms
    // have passed since the last pump the run goes on and the next look is at call 512. Otherwise
    // pending phrases are flushed so the user sees them, events are pumped, and the time is taken
    // after the pump, so the pump's own duration is not counted.
    RunDecision beforeCandidate() {
        if (++candidates_ % kCandidatesPerClockLook != 0) {
            return RunDecision::Continue;
        }
        if (shell_.platform().now() - lastPump_ < kPumpInterval) {
            return RunDecision::Continue;
        }
        flushIfChanged();
        shell_.pumpEvents();
        lastPump_ = shell_.platform().now();
        // Stops the run when the window is gone or the shell ran out of memory during the pump.
        return alive_ && !shell_.outOfMemory() ? RunDecision::Continue : RunDecision::Stop;
    }
    // Only sets a flag, so adding a phrase never redraws; flushIfChanged brings the display up to
    // date later.
    void phraseAdded() noexcept { changed_ = true; }
    // Clears the flag before calling flush_. For a closed window it does nothing, so the flag
    // stays set and its controls are not touched.
    void flushIfChanged() {
        if (changed_ && alive_) {
            changed_ = false;
            flush_();
        }
    }

  private:
    Shell& shell_;
    const bool& alive_;
    std::function<void()> flush_;
    std::chrono::steady_clock::time_point lastPump_;
    unsigned candidates_ = 0;
    bool changed_ = false;
};

}  // namespace

// Names come from mainWindow, the constants the handlers compare against, so a declaration and its
// handler cannot drift apart.
WindowDeclaration mainWindowDeclaration() {
    const MainWindowControls& m = mainWindow;
    WindowDeclaration window{.role = std::string(m.role),
                             .caption = "Quillmora    by Brenvik",
                             .outerWidth = 795,
                             .outerHeight = 583};
    auto& c = window.controls;
    c.push_back(groupBox(m.mainWordsGroup, 9, "主词："));
    c.push_back(listBox(m.mainWords, m.mainWordsGroup, 19));
    c.push_back(button(m.addMainWord, m.mainWordsGroup.name, 7, 366, 88, "添加"));
    c.push_back(button(m.deleteMainWord, m.mainWordsGroup.name, 7, 399, 88, std::string(kDelete)));
    c.push_back(button(m.clearMainWords, m.mainWordsGroup.name, 122, 399, 88, std::string(kClear)));
    // Count labels are declared invisible, and CountLabel shows a label only once its list has
    // items.
    c.push_back(countLabel(m.mainWordsCount, m.mainWordsGroup.name, 122, 372, 88, 12, kBlue));
    c.push_back(groupBox(m.longTailGroup, 283, "长尾词："));
    c.push_back(listBox(m.longTailWords, m.longTailGroup, 18));
    c.push_back(button(m.addLongTailWord, m.longTailGroup.name, 10, 367, 88, "添加"));
    c.push_back(
        button(m.deleteLongTailWord, m.longTailGroup.name, 10, 400, 88, std::string(kDelete)));
    c.push_back(
        button(m.clearLongTailWords, m.longTailGroup.name, 125, 400, 88, std::string(kClear)));
    c.push_back(countLabel(m.longTailCount, m.longTailGroup.name, 125, 373, 88, 12, kBlue));
    c.push_back(groupBox(m.combinedGroup, 557, "合成词："));
    c.push_back(listBox(m.combined, m.combinedGroup, 18));
    c.push_back(button(m.exportCombined, m.combinedGroup.name, 11, 368, 204, "导出"));
    c.push_back(button(m.deleteCombined, m.combinedGroup.name, 12, 401, 88, std::string(kDelete)));
    c.push_back(button(m.clearCombined, m.combinedGroup.name, 127, 401, 88, std::string(kClear)));
    // The combined count sits on the window itself, just below the combined group, larger and red
    // unlike the two blue labels inside their groups.
    c.push_back(countLabel(m.combinedCount, kOnTheWindow, 616, 465, 112, 14, kRed));
    c.push_back(picture(m.plusSign, 242, Picture::PlusSign));
    c.push_back(picture(m.chevrons, 516, Picture::DoubleChevron));
    // The hand pointer marks this label as a link; labelReleased opens the maker's page when it is
    // released.
    c.push_back(
        {.name = std::string(m.makerLink.name),
         .kind = ControlKind::Label,
         .x = 14,
         .y = 477,
         .width = 560,
         .height = 26,
         .caption = "欢迎访问 Brenvik 发现更多实用软件！",
         .font =
             FontDeclaration{.face = "黑体", .pixelHeight = 21, .bold = true, .underline = true},
         .textColor = kBlue,
         .alignment = TextAlignment::Center,
         .pointer = PointerShape::Hand});
    c.push_back(button(m.batchImport, kOnTheWindow, 18, 517, 200, "批量导入"));
    c.push_back(button(m.combineRules, kOnTheWindow, 254, 517, 200, "合成规则"));
    // The button helper takes no font, so the start button is built first and then given its bold
    // font.
    ControlDeclaration start = button(m.startCombination, kOnTheWindow, 490, 517, 200, "开始合成");
    start.font = FontDeclaration{.pixelHeight = 12, .bold = true};
    c.push_back(std::move(start));
    c.push_back(button(m.close, kOnTheWindow, 729, 516, 51, "关闭"));
    return window;
}

MainWindow::MainWindow(Shell& shell, WindowId window)
    : shell_(shell),
      window_(shell.platform(), window),
      mainLabel_(window_, mainWindow.mainWordsCount, alive_),
      longTailLabel_(window_, mainWindow.longTailCount, alive_),
      combinedLabel_(window_, mainWindow.combinedCount, alive_),
      saveDialog_{.kind = FileDialogRequest::Kind::Save,
                  .title = std::string(kSaveDialogTitle),
                  .filter = std::string(kTextFileFilter),
                  .defaultExtension = "txt",
                  .fileMustExist = true,
                  .overwritePrompt = true,
                  .pathMustExist = true} {
    // Each box is bound to its WordList here. Drops are accepted only by the two boxes whose
    // panels take words, which matches panelOf.
    window_.showList(mainWindow.mainWords, mainWords_);
    window_.showList(mainWindow.longTailWords, longTailWords_);
    window_.showList(mainWindow.combined, combined_);
    window_.acceptDroppedFiles(mainWindow.mainWords);
    window_.acceptDroppedFiles(mainWindow.longTailWords);
}

// Every time the main window is created, the shell's combine rules go back to their defaults.
void MainWindow::created() {
    shell_.rules() = CombineRules{};
}

// A reported name that matches no control is ignored.
void MainWindow::clicked(std::string_view control) {
    const MainWindowControls& m = mainWindow;
    if (control == m.addMainWord) {
        addWord(mainWords_, mainLabel_, m.mainWords);
    } else if (control == m.deleteMainWord) {
        deleteItem(mainWords_, mainLabel_, m.mainWords);
    } else if (control == m.clearMainWords) {
        clearItems(mainWords_, mainLabel_, m.mainWords);
    } else if (control == m.addLongTailWord) {
        addWord(longTailWords_, longTailLabel_, m.longTailWords);
    } else if (control == m.deleteLongTailWord) {
        deleteItem(longTailWords_, longTailLabel_, m.longTailWords);
    } else if (control == m.clearLongTailWords) {
        clearItems(longTailWords_, longTailLabel_, m.longTailWords);
    } else if (control == m.exportCombined) {
        exportCombined();
    } else if (control == m.deleteCombined) {
        deleteItem(combined_, combinedLabel_, m.combined);
    } else if (control == m.clearCombined) {
        clearItems(combined_, combinedLabel_, m.combined);
    } else if (control == m.batchImport) {
        openImportWindow();
    } else if (control == m.combineRules) {
        openRulesWindow();
    } else if (control == m.startCombination) {
        startCombination();
    } else if (control == m.close) {
        shell_.destroyWindow(window_.id());
    }
}

void MainWindow::labelReleased(std::string_view control) {
    if (control == mainWindow.makerLink) {
        shell_.openWebPage(kMakerWebPage);
    }
}

// The box's selection is copied into its WordList, and Copy, Delete and the menu read the
// selection from there.
void MainWindow::selectionChanged(std::string_view control, WordList::Position row) {
    if (control == mainWindow.mainWords) {
        mainWords_.select(row);
    } else if (control == mainWindow.longTailWords) {
        longTailWords_.select(row);
    } else if (control == mainWindow.combined) {
        combined_.select(row);
    }
}

// The last field says whether the list takes words: true for the main-word and long-tail lists,
// false for the combined list, which therefore gets no paste and no drops. Any other control gives
// no panel.
std::optional<MainWindow::ListPanel> MainWindow::panelOf(std::string_view control) {
    if (control == mainWindow.mainWords) {
        return ListPanel{mainWords_, mainLabel_, mainWindow.mainWords, true};
    }
    if (control == mainWindow.longTailWords) {
        return ListPanel{longTailWords_, longTailLabel_, mainWindow.longTailWords, true};
    }
    if (control == mainWindow.combined) {
        return ListPanel{combined_, combinedLabel_, mainWindow.combined, false};
    }
    return std::nullopt;
}

// The clipboard is asked only when askClipboard is set; otherwise clipboardHasText stays false.
ListBoxState MainWindow::stateOf(const ListPanel& panel, bool askClipboard) const {
    return {.busy = busy_,
            .takesWords = panel.takesWords,
            .hasSelection = panel.list.selection() != WordList::kNoSelection,
            .hasItems = panel.list.count() > 0,
            .clipboardHasText = askClipboard && shell_.platform().clipboardHasText()};
}

void MainWindow::listKeyPressed(std::string_view control, ListKey key) {
    if (const auto panel = panelOf(control)) {
        // The key's command goes through run, which checks mayRun, so keys obey the busy state as
        // the menu does.
        run(*panel, commandOf(key));
    }
}

void MainWindow::contextMenuRequested(std::string_view control, ControlPoint at) {
    const auto panel = panelOf(control);
    if (!panel) {
        return;
    }
    // The clipboard is asked only for lists whose menu has a Paste entry.
    const ListBoxState state = stateOf(*panel, panel->takesWords);
    const std::vector<ListCommand> commands = menuCommands(state);
    std::vector<MenuItem> items;
    for (const ListCommand command : commands) {
        // The entry is looked up by the command's enum value; at throws rather than read past the
        // five entries.
        const MenuEntry& entry = kListMenu.at(static_cast<std::size_t>(command));
        // A group starts at Delete, which separates the copy and paste entries from those that
        // change the list.
        items.push_back({.caption = std::string(entry.caption),
                         .shortcut = std::string(entry.shortcut),
                         .enabled = actsFromMenu(command, state),
                         .startsGroup = command == ListCommand::Delete});
    }
    // The chosen index counts within commands, not kListMenu: in the combined list's four-entry
    // menu, index 2 is Delete. run checks mayRun again before it acts.
    if (const auto chosen = shell_.showContextMenu(window_.id(), panel->box, at, items)) {
        run(*panel, commands.at(*chosen));
    }
}

void MainWindow::filesDropped(std::string_view control,
                              const std::vector<std::filesystem::path>& files) {
    const auto panel = panelOf(control);
    // The clipboard is not asked, because mayDropFiles reads only busy and takesWords.
    if (!panel || !mayDropFiles(stateOf(*panel, false))) {
        return;
    }
    // The box is copied out, so the refresh callback holds its own value instead of reaching into
    // panel.
    const ListBox box = panel->box;
    const ImportOutcome outcome = importDroppedFiles(files, panel->list);
    RefreshingMessages messages(shell_, [this, box] { refreshList(box); });
    // Only this list and its label are reported; a last refresh follows once the messages are
    // done.
    reportImport({{panel->list, panel->label}}, outcome, messages);
    refreshList(box);
}

void MainWindow::run(const ListPanel& panel, ListCommand command) {
    // The clipboard is not needed here, because mayRun never reads it.
    if (!mayRun(command, stateOf(panel, false))) {
        return;
    }
    switch (command) {
        case ListCommand::Copy:
            // Nothing selected: the clipboard keeps what it holds.
            if (panel.list.selection() != WordList::kNoSelection) {
                shell_.platform().setClipboardText(itemAsText(panel.list, panel.list.selection()));
            }
            return;
        case ListCommand::CopyAll:
            copyAll(panel);
            return;
        case ListCommand::Paste:
            paste(panel);
            return;
        case ListCommand::Delete:
            deleteItem(panel.list, panel.label, panel.box);
            return;
        case ListCommand::Clear:
            clearItems(panel.list, panel.label, panel.box);
            return;
    }
}

// An empty list copies nothing and shows no message.
void MainWindow::copyAll(const ListPanel& panel) {
    if (panel.list.count() == 0) {
        return;
    }
    std::optional<std::u16string> text;
    try {
        text = listAsText(panel.list);
    } catch (const std::bad_alloc&) {
        // Too large for the memory there is: the same answer as too large for the clipboard.
    }
    // text stays empty when the allocation throws, and the user then gets the message for a list
    // too long for the clipboard.
    if (!text) {
        shell_.showMessageBox(listTooLongToCopyText(), MessageBoxKind::Error, kCopyAll);
        return;
    }
    shell_.platform().setClipboardText(*text);
}

void MainWindow::paste(const ListPanel& panel) {
    // No text on the clipboard: nothing is pasted and no message appears.
    const std::optional<std::u16string> text = shell_.platform().clipboardText();
    if (!text) {
        return;
    }
    // The lines are appended first and then reported; the box is refreshed while messages are open
    // and once more afterwards.
    const PastedLines pasted = appendPastedLines(*text, panel.list);
    const ListBox box = panel.box;
    RefreshingMessages messages(shell_, [this, box] { refreshList(box); });
    reportPaste(pasted, panel.list, panel.label, messages);
    refreshList(box);
}

// Does nothing once the window is gone, so its controls are not touched.
void MainWindow::refreshList(const ListBox& box) {
    if (alive_) {
        window_.refreshList(box);
    }
}

// Only the two word lists; ImportWindow calls this through SourceLists after an import.
void MainWindow::refreshLists() {
    refreshList(mainWindow.mainWords);
    refreshList(mainWindow.longTailWords);
}

// Only an Ok answer confirms; any other result counts as no.
bool MainWindow::confirmed(const Message& question) {
    return shell_.show(question) == MessageBoxResult::Ok;
}

void MainWindow::addWord(WordList& list, CountLabel& label, const ListBox& box) {
    // The input box starts empty; addWordByHand asks through the callback and decides the outcome.
    const AddOutcome outcome =
        addWordByHand(list, [this] { return shell_.inputBox(kAddPrompt, kAddTitle, Text()); });
    if (outcome == AddOutcome::Duplicate) {
        shell_.show(kDuplicateWord);
    } else if (outcome == AddOutcome::Added) {
        // The list now has at least one item, so showCount is called directly instead of
        // refreshCount.
        label.showCount(list);
    }
    // Any other outcome shows nothing, but the box is refreshed in every case.
    refreshList(box);
}

void MainWindow::deleteItem(WordList& list, CountLabel& label, const ListBox& box) {
    // The question is asked only through the callback, so deleteSelectedItem decides whether the
    // confirmation appears at all.
    switch (deleteSelectedItem(list, [this] { return confirmed(kConfirmDelete); })) {
        // Deleting from an empty list says nothing.
        case DeleteOutcome::ListEmpty:
            break;
        case DeleteOutcome::NothingSelected:
            shell_.show(kNoSelection);
            break;
        case DeleteOutcome::Kept:
        case DeleteOutcome::Deleted:
            // Whatever the answer to the question.
            label.refreshCount(list);
            break;
    }
    refreshList(box);
}

void MainWindow::clearItems(WordList& list, CountLabel& label, const ListBox& box) {
    // The label is hidden only when the list was cleared; a declined question leaves it as it was.
    if (clearList(list, [this] { return confirmed(kConfirmClear); }) == ClearOutcome::Cleared) {
        label.hideCount();
    }
    refreshList(box);
}

void MainWindow::openImportWindow() {
    // *this serves as the import window's SourceLists, so the import fills these lists and
    // refreshes these boxes directly.
    shell_.loadWindow(importWindowDeclaration(), [this](WindowId window) {
        return std::make_shared<ImportWindow>(shell_, window, *this);
    });
}

void MainWindow::openRulesWindow() {
    // The rules window gets only the shell, which keeps the rules that the combination run reads.
    shell_.loadWindow(rulesWindowDeclaration(), [this](WindowId window) {
        return std::make_shared<RulesWindow>(shell_, window);
    });
}

void MainWindow::setBusy(bool busy) {
    // busy_ is set first, so key and menu commands are blocked even when the loop stops early on a
    // closed window.
    busy_ = busy;
    for (const Button& button : kBusyButtons) {
        if (!alive_) {
            return;
        }
        window_.setEnabled(button, !busy);
    }
}

void MainWindow::startCombination() {
    // The buttons are disabled before the run, so events pumped during it cannot start a change
    // through them; keys and the menu are held back by busy_.
    setBusy(true);
    // The flush shows the combined count and refreshes the combined box; it runs only when phrases
    // were added since the last flush.
    RunPacing pacing(shell_, alive_, [this] {
        combinedLabel_.showCount(combined_);
        refreshList(mainWindow.combined);
    });
    // The first hook is asked before each candidate and may stop the run; the second only marks a
    // change.
    runCombination(
        mainWords_, longTailWords_, combined_, shell_.rules(), shell_.randomSource(),
        [&pacing] { return pacing.beforeCandidate(); },
        [&pacing](const WordList&) { pacing.phraseAdded(); });
    // Closed during the run: the window and its controls are gone and the program is ending.
    if (!alive_ || shell_.outOfMemory()) {
        return;
    }
    // Shows the phrases added since the last pump before the done message.
    pacing.flushIfChanged();
    shell_.show(kCombinationDone);
    // The buttons are enabled again only after the done message has been shown.
    setBusy(false);
}

void MainWindow::exportCombined() {
    // The picker gives no path when the save dialog is cancelled; the writer writes the whole byte
    // string to the chosen path.
    const ExportOutcome outcome = exportCombinedList(
        combined_,
        [this]() -> std::optional<std::filesystem::path> {
            if (!shell_.showFileDialog(saveDialog_)) {
                return std::nullopt;
            }
            return saveDialog_.fileName;
        },
        [](const std::filesystem::path& path, std::string_view bytes) {
            return writeWholeFile(path, bytes);
        });
    // A failed write says nothing: the file it was to replace is as it was.
    if (outcome.result == ExportResult::Written) {
        // Only a written file gets a message; any other result shows nothing.
        shell_.show(kExported);
    }
}

}  // namespace quillmora
