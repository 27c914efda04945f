/*
 * Stands in for a real platform in tests: windows and their controls live as plain state in
 * windows_, and a story script of UserActions plays the user. runLoop runs posted tasks first,
 * then takes a pending quit, then performs the next window input from the script. pumpEvents
 * performs window input only within a segment opened by an AfterPumps step. Modal boxes, menus and
 * file dialogs take their answers from the script through takeAnswer. Input that a user could not
 * reach is recorded in ignored_ instead of reported, and a story out of step with the program
 * throws StoryError.
 */
#include "ui/headless/HeadlessPlatform.h"

#include <utility>
#include <variant>

#include "textio/GbkText.h"
#include "textio/Unicode.h"

namespace quillmora::headless {

namespace {

// The fixed texts that a story picks from a drop-down list, in code page 936.
Text toCodePage936(std::string_view utf8) {
    // A picked item whose text has no code page 936 form is a fault of the story and throws.
    GbkConversion gbk = gbkFromUtf8(utf8);
    if (!gbk.held()) {
        throw StoryError("headless: no code page 936 form of \"" + std::string(utf8) + "\"");
    }
    return std::move(gbk.text);
}

}  // namespace

// --- what is seen ---

const HeadlessPlatform::WindowState* HeadlessPlatform::findWindow(const WindowName& window) const {
    // The first window with the role is returned; a role stands for one window.
    for (const auto& [id, state] : windows_) {
        if (state.declaration.role == window.role) {
            return &state;
        }
    }
    return nullptr;
}

const HeadlessPlatform::WindowState& HeadlessPlatform::window(const WindowName& window) const {
    // Unlike findWindow, a missing window is a story error.
    const WindowState* state = findWindow(window);
    if (!state) {
        throw StoryError("headless: no " + std::string(window.role) + " window is open");
    }
    return *state;
}

const HeadlessPlatform::ControlState& HeadlessPlatform::control(const Control& control) const {
    // The window is found by role, then the control by name; either missing throws.
    const WindowState& w = window(WindowName{control.window});
    const auto it = w.controls.find(control.name);
    if (it == w.controls.end()) {
        throw StoryError("headless: the " + std::string(control.window) +
                         " window has no control " + std::string(control.name));
    }
    return it->second;
}

std::vector<Text> HeadlessPlatform::rows(const ListBox& box) const {
    const ControlState& c = control(box);
    std::vector<Text> rows;
    if (c.list) {
        // Only the rows counted at the last showList or refreshList appear. Example: a list shown
        // with 5 items that then gains 2 shows 5 rows until refreshList.
        for (WordList::Position i = 0; i < c.shownRows; ++i) {
            rows.push_back(c.list->itemAt(i));
        }
    }
    return rows;
}

// --- windows and controls ---

HeadlessPlatform::WindowState& HeadlessPlatform::existing(WindowId window) {
    const auto it = windows_.find(window);
    // A window id the platform never issued, or one already destroyed, is a program error and
    // throws.
    if (it == windows_.end()) {
        throw StoryError("headless: the program used window " + std::to_string(window) +
                         ", which does not exist");
    }
    return it->second;
}

HeadlessPlatform::ControlState& HeadlessPlatform::existingControl(WindowId window,
                                                                  std::string_view control) {
    WindowState& w = existing(window);
    const auto it = w.controls.find(control);
    if (it == w.controls.end()) {
        throw StoryError("headless: the program used control " + std::string(control) +
                         ", which the " + w.declaration.role + " window does not declare");
    }
    return it->second;
}

HeadlessPlatform::WindowState* HeadlessPlatform::byRole(std::string_view role) {
    for (auto& [id, state] : windows_) {
        if (state.declaration.role == role) {
            return &state;
        }
    }
    return nullptr;
}

WindowId HeadlessPlatform::createWindow(const WindowDeclaration& declaration, WindowOwner owner) {
    // A failure set for a role fires once; the next window of that role is created normally.
    if (!failRole_.empty() && declaration.role == failRole_) {
        failRole_.clear();
        return kNoWindow;
    }
    // Ids only increase, so a destroyed window's id never returns.
    const WindowId id = nextId_++;
    WindowState& w = windows_[id];
    w.id = id;
    w.declaration = declaration;
    w.owner = owner;
    for (const ControlDeclaration& c : declaration.controls) {
        // Each control starts with its declared caption, visibility and check state.
        w.controls[c.name] = ControlState{
            .declaration = c, .caption = c.caption, .visible = c.visible, .checked = c.checked};
    }
    created_.push_back(declaration.role);
    return id;
}

void HeadlessPlatform::showWindow(WindowId window) {
    existing(window).shown = true;
}
void HeadlessPlatform::destroyWindow(WindowId window) {
    // Destroying an unknown or already destroyed window throws before the erase.
    existing(window);
    windows_.erase(window);
}
void HeadlessPlatform::setWindowEnabled(WindowId window, bool enabled) {
    existing(window).enabled = enabled;
}
bool HeadlessPlatform::isWindowEnabled(WindowId window) {
    return existing(window).enabled;
}
void HeadlessPlatform::bringToFront(WindowId window) {
    ++existing(window).broughtToFront;
}

void HeadlessPlatform::setCaption(WindowId window, std::string_view control,
                                  std::string_view text) {
    existingControl(window, control).caption = std::string(text);
}
void HeadlessPlatform::setControlVisible(WindowId window, std::string_view control, bool visible) {
    existingControl(window, control).visible = visible;
}
void HeadlessPlatform::setControlEnabled(WindowId window, std::string_view control, bool enabled) {
    existingControl(window, control).enabled = enabled;
}
void HeadlessPlatform::setChecked(WindowId window, std::string_view control, bool checked) {
    existingControl(window, control).checked = checked;
}
bool HeadlessPlatform::isChecked(WindowId window, std::string_view control) {
    return existingControl(window, control).checked;
}
Text HeadlessPlatform::controlText(WindowId window, std::string_view control) {
    return existingControl(window, control).text;
}
std::filesystem::path HeadlessPlatform::controlPath(WindowId window, std::string_view control) {
    // The path is the control's text; setControlPath stores path.string() there.
    return {existingControl(window, control).text};
}
void HeadlessPlatform::setControlPath(WindowId window, std::string_view control,
                                      const std::filesystem::path& path) {
    existingControl(window, control).text = path.string();
}
void HeadlessPlatform::showList(WindowId window, std::string_view control, const WordList& list) {
    ControlState& c = existingControl(window, control);
    // Only a pointer is kept, so the list must stay at the same address while it is shown; the row
    // count is a snapshot.
    c.list = &list;
    c.shownRows = list.count();
}
void HeadlessPlatform::refreshList(WindowId window, std::string_view control) {
    ControlState& c = existingControl(window, control);
    // Refreshing a box that was never given a list is a program error.
    if (!c.list) {
        throw StoryError("headless: refreshList on " + std::string(control) +
                         ", which shows no list");
    }
    c.shownRows = c.list->count();
}

void HeadlessPlatform::acceptDroppedFiles(WindowId window, std::string_view control) {
    existingControl(window, control).acceptsFiles = true;
}

// --- the loop ---

bool HeadlessPlatform::runOnePosted() {
    if (posted_.empty()) {
        return false;
    }
    // The task is taken off the queue before it runs, so it may post further tasks, which queue
    // behind the rest.
    auto task = std::move(posted_.front());
    posted_.pop_front();
    task();
    return true;
}

LoopEnd HeadlessPlatform::runLoop(FunctionRef<bool()> done) {
    for (;;) {
        // The condition is checked first, then posted tasks, and the quit only once the queue is
        // empty. Example: a posted destruction and a quit run the destruction first.
        if (done()) {
            return LoopEnd::ConditionMet;
        }
        if (runOnePosted()) {
            continue;
        }
        if (quitPending_) {
            quitPending_ = false;
            return LoopEnd::QuitTaken;
        }
        // Nothing is queued and no quit is pending: the program waits, so the story must supply
        // window input.
        performWhileWaiting();
    }
}

void HeadlessPlatform::pumpEvents() {
    // pumps_ counts every pump. An AfterPumps step at the script front counts down one per pump;
    // at zero it is removed and a segment opens. Example: count 3 means the third pump performs
    // the window inputs that follow.
    ++pumps_;
    if (!pumpSegment_ && !script_.empty()) {
        if (auto* wait = std::get_if<AfterPumps>(&script_.front()); wait && --wait->count <= 0) {
            script_.takeFront();
            pumpSegment_ = true;
        }
    }
    for (;;) {
        if (runOnePosted()) {
            continue;
        }
        // A pending quit is left set for runLoop to take.
        if (quitPending_) {
            return;
        }
        // The segment performs consecutive window inputs at the script front and closes at the
        // first step of another kind, or when the script is empty.
        if (pumpSegment_ && !script_.empty() && isWindowInput(script_.front())) {
            perform(script_.takeFront());
            continue;
        }
        pumpSegment_ = false;
        return;
    }
}

std::chrono::steady_clock::time_point HeadlessPlatform::now() {
    // Each reading moves the fake clock on by one step, so time passes only by being read: with
    // step s, two readings differ by s.
    clock_ += clockStep_;
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(clock_));
}

void HeadlessPlatform::performWhileWaiting() {
    // Running out of script, or finding a step that is not window input, means the story is out of
    // step with the program.
    if (script_.empty()) {
        throw StoryError("headless: the program waits for input, but the story has no action left");
    }
    const UserAction action = script_.takeFront();
    if (!isWindowInput(action)) {
        throw StoryError("headless: the story says \"" + describe(action) +
                         "\", but the program waits for input in a window");
    }
    perform(action);
}

void HeadlessPlatform::perform(const UserAction& action) {
    // Each alternative of the action goes to the perform overload for its type.
    std::visit([this](const auto& step) { perform(step); }, action);
}

HeadlessPlatform::WindowState* HeadlessPlatform::reachableWindow(const WindowName& window,
                                                                 const UserAction& action) {
    WindowState* state = byRole(window.role);
    // A window that is missing, hidden or disabled cannot be reached by a user, so the action is
    // recorded as ignored, not raised as an error.
    if (!state || !state->shown || !state->enabled) {
        ignored_.push_back(describe(action));
        return nullptr;
    }
    return state;
}

HeadlessPlatform::ControlState* HeadlessPlatform::reachableControl(const Control& control,
                                                                   const UserAction& action) {
    WindowState* window = reachableWindow(WindowName{control.window}, action);
    if (!window) {
        return nullptr;
    }
    const auto it = window->controls.find(control.name);
    if (it == window->controls.end()) {
        // A control the window does not declare is a story error, while a hidden or disabled
        // control only makes the action ignored.
        throw StoryError("headless: the " + std::string(control.window) +
                         " window has no control " + std::string(control.name));
    }
    ControlState& c = it->second;
    if (!c.visible || !c.enabled) {
        ignored_.push_back(describe(action));
        return nullptr;
    }
    return &c;
}

void HeadlessPlatform::perform(const Click& click) {
    ControlState* c = reachableControl(click.control, click);
    if (!c) {
        return;
    }
    const WindowId id = byRole(click.control.window)->id;
    switch (c->declaration.kind) {
        case ControlKind::Button:
            sink_->clicked(id, click.control.name);
            return;
        case ControlKind::Label:
            sink_->labelReleased(id, click.control.name);
            return;
        // The radio button is handled here without any event to the sink. Every radio button with
        // the same parent is unchecked, except the clicked one.
        case ControlKind::RadioButton:
            // A radio button checks itself and unchecks the other of its group.
            for (auto& [name, other] : byRole(click.control.window)->controls) {
                if (other.declaration.kind == ControlKind::RadioButton &&
                    other.declaration.parent == c->declaration.parent) {
                    other.checked = name == click.control.name;
                }
            }
            return;
        default:
            // Other kinds of control cannot be clicked.
            throw StoryError("headless: cannot " + describe(click));
    }
}

void HeadlessPlatform::perform(const PressEscape& escape) {
    if (const WindowState* window = reachableWindow(escape.window, escape)) {
        sink_->escapePressed(window->id);
    }
}

void HeadlessPlatform::perform(const PressAltF4& altF4) {
    if (const WindowState* window = reachableWindow(altF4.window, altF4)) {
        sink_->closeRequested(window->id);
    }
}

void HeadlessPlatform::perform(const SelectRow& select) {
    const ControlState* c = reachableControl(select.box, select);
    if (!c) {
        return;
    }
    // Row -1, meaning no selection, up to the last shown row are allowed.
    if (!c->list || select.row < -1 || select.row >= c->shownRows) {
        throw StoryError("headless: cannot " + describe(select));
    }
    sink_->selectionChanged(byRole(select.box.window)->id, select.box.name, select.row);
}

void HeadlessPlatform::perform(const TypeText& type) {
    if (ControlState* c = reachableControl(type.field, type)) {
        // The text is set directly, without asking the sink.
        c->text = type.text;
    }
}

void HeadlessPlatform::perform(const TypeUnicode& type) {
    ControlState* c = reachableControl(type.box, type);
    if (!c) {
        return;
    }
    // The sink decides; only on approval is the text stored in its GBK form, and otherwise the
    // field keeps its old text.
    const std::u16string typed = utf16FromUtf8(type.utf8);
    if (sink_->wordFieldChanging(typed)) {
        c->text = gbkFromUtf16(typed).text;
    }
}

void HeadlessPlatform::perform(const PickItem& pick) {
    ControlState* c = reachableControl(pick.box, pick);
    if (!c) {
        return;
    }
    if (pick.index < 0 || pick.index >= static_cast<int>(c->declaration.items.size())) {
        throw StoryError("headless: cannot " + describe(pick));
    }
    // The declared item text is what a real drop-down would put into the field.
    c->text = toCodePage936(c->declaration.items[static_cast<std::size_t>(pick.index)]);
}

void HeadlessPlatform::perform(const PressListKey& press) {
    if (reachableControl(press.box, press)) {
        sink_->listKeyPressed(byRole(press.box.window)->id, press.box.name, press.key);
    }
}

void HeadlessPlatform::perform(const OpenContextMenu& open) {
    const ControlState* c = reachableControl(open.box, open);
    if (!c) {
        return;
    }
    const WindowId id = byRole(open.box.window)->id;
    // With a row, the right-click first selects it, as on a real list, and only then asks for the
    // menu.
    if (open.row) {
        if (!c->list || *open.row < 0 || *open.row >= c->shownRows) {
            throw StoryError("headless: cannot " + describe(open));
        }
        sink_->selectionChanged(id, open.box.name, *open.row);
    }
    // The point is always the default one.
    sink_->contextMenuRequested(id, open.box.name, ControlPoint{});
}

void HeadlessPlatform::perform(const DropFiles& drop) {
    const ControlState* c = reachableControl(drop.box, drop);
    if (!c) {
        return;
    }
    if (!c->acceptsFiles) {
        ignored_.push_back(describe(drop));  // the pointer says the box takes no files
        return;
    }
    sink_->filesDropped(byRole(drop.box.window)->id, drop.box.name, drop.files);
}

void HeadlessPlatform::perform(const CopyElsewhere& copy) {
    // A step without text leaves the clipboard holding no text.
    clipboard_ = copy.utf8 ? std::optional(utf16FromUtf8(*copy.utf8)) : std::nullopt;
}

void HeadlessPlatform::perform(const Check& check) {
    // The check runs at its place in the story, against the state at that moment.
    check.check();
}

// --- modal boxes ---

template <class Answer>
Answer HeadlessPlatform::takeAnswer(std::string_view box) {
    // Checks before the answer run in order; any other step while the box is open throws.
    for (;;) {
        if (script_.empty()) {
            throw StoryError("headless: " + std::string(box) +
                             " is open, but the story has no action left");
        }
        UserAction action = script_.takeFront();
        if (const auto* check = std::get_if<Check>(&action)) {
            check->check();
            continue;
        }
        auto* answer = std::get_if<Answer>(&action);
        if (!answer) {
            throw StoryError("headless: " + std::string(box) + " is open, but the story says \"" +
                             describe(action) + "\"");
        }
        // An answered box closes any pump segment, so window inputs after it wait for the next
        // AfterPumps step or the main loop.
        pumpSegment_ = false;
        return std::move(*answer);
    }
}

MessageBoxResult HeadlessPlatform::messageBox(std::string_view text, MessageBoxKind kind,
                                              std::string_view title) {
    // Every box is recorded before it is answered, so a check can inspect it.
    shown_.messageBoxes.push_back({std::string(text), std::string(title), kind});
    const auto answer =
        takeAnswer<AnswerMessageBox>("the message box \"" + std::string(text) + "\"");
    // Only a confirmation box has a Cancel button. Esc gives Cancel there and Ok on any other box,
    // while an explicit Cancel on a box without one throws.
    const bool hasCancel = kind == MessageBoxKind::Confirmation;
    switch (answer.answer) {
        case MessageBoxAnswer::Ok:
            return MessageBoxResult::Ok;
        case MessageBoxAnswer::Cancel:
            if (!hasCancel) {
                throw StoryError("headless: the message box \"" + std::string(text) +
                                 "\" has no Cancel button");
            }
            return MessageBoxResult::Cancel;
        case MessageBoxAnswer::Escape:
            return hasCancel ? MessageBoxResult::Cancel : MessageBoxResult::Ok;
    }
    // Any answer value outside the listed ones gives Ok.
    return MessageBoxResult::Ok;
}

std::optional<Text> HeadlessPlatform::inputBox(const InputBoxRequest& request) {
    shown_.inputBoxes.push_back(request);
    return takeAnswer<AnswerInputBox>("the input box \"" + request.caption + "\"").answer;
}

std::optional<std::size_t> HeadlessPlatform::showContextMenu(WindowId window,
                                                             std::string_view control,
                                                             ControlPoint /*at*/,
                                                             const std::vector<MenuItem>& items) {
    // Only the control's existence is checked, and a missing control throws; the menu is then
    // recorded and answered by caption.
    existingControl(window, control);
    shown_.contextMenus.push_back(items);
    const auto answer = takeAnswer<AnswerContextMenu>("a context menu");
    if (!answer.entry) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first entry whose caption matches is taken. A disabled entry is recorded as ignored
        // and gives nothing, as a greyed item would.
        if (items[i].caption == *answer.entry) {
            if (!items[i].enabled) {
                ignored_.push_back(describe(answer));
                return std::nullopt;
            }
            return i;
        }
    }
    // A caption that no entry has is a story error.
    throw StoryError("headless: the context menu has no entry \"" + *answer.entry + "\"");
}

std::optional<std::filesystem::path> HeadlessPlatform::fileDialog(
    const FileDialogRequest& request) {
    // The dialog is recorded, and the script's answer, a path or nothing, is returned unchanged.
    shown_.fileDialogs.push_back(request);
    return takeAnswer<AnswerFileDialog>("the file dialog \"" + request.title + "\"").answer;
}

}  // namespace quillmora::headless
