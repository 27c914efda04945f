#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Control.h"
#include "ui/Platform.h"
#include "ui/headless/ShownToUser.h"
#include "ui/headless/UserScript.h"

namespace quillmora::headless {

// The story cannot go on: the program waits for input that the story does not give, or an
// action names something that is not on the screen.
class StoryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A Platform held in memory that plays a user's script: its steps are performed whenever the
// program waits for input (its loops and modal boxes); what a user would see is kept for the
// checks.
class HeadlessPlatform final : public Platform {
  public:
    struct ControlState {
        ControlDeclaration declaration;
        std::string caption;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        Text text;  // edit boxes and combo boxes, code page 936
        const WordList* list = nullptr;
        WordList::Position shownRows = 0;  // the list's count when the box last took it
        bool acceptsFiles = false;
    };
    struct WindowState {
        WindowId id = kNoWindow;
        WindowDeclaration declaration;
        WindowOwner owner = WindowOwner::None;
        bool shown = false;
        bool enabled = true;
        int broughtToFront = 0;
        std::map<std::string, ControlState, std::less<>> controls;
    };

    // The script outlives the platform; steps may be added to it until the program runs.
    explicit HeadlessPlatform(UserScript& script) : script_(script) {}

    // What the user sees. A window must exist to be looked at.
    [[nodiscard]] const WindowState* findWindow(const WindowName& window) const;
    [[nodiscard]] const WindowState& window(const WindowName& window) const;
    [[nodiscard]] const ControlState& control(const Control& control) const;
    // The rows the list box shows: the bound list, as far as the box last took it.
    [[nodiscard]] std::vector<Text> rows(const ListBox& box) const;
    [[nodiscard]] const ShownToUser& shown() const noexcept { return shown_; }
    // The clipboard's text; nothing when it holds none.
    [[nodiscard]] const std::optional<std::u16string>& clipboard() const noexcept {
        return clipboard_;
    }
    // Actions that reached nothing: a disabled or hidden control or window.
    [[nodiscard]] const std::vector<std::string>& ignoredActions() const { return ignored_; }
    [[nodiscard]] std::vector<std::string> windowsCreated() const { return created_; }
    [[nodiscard]] long pumpCount() const noexcept { return pumps_; }
    [[nodiscard]] bool quitPending() const noexcept { return quitPending_; }
    [[nodiscard]] std::size_t postedPending() const noexcept { return posted_.size(); }

    // Every reading of the clock moves it on by this much.
    void setClockStep(std::chrono::nanoseconds step) { clockStep_ = step; }
    // The next window of this role cannot be created.
    void failCreationOf(std::string role) { failRole_ = std::move(role); }

    // Platform
    void setEventSink(PlatformEvents* sink) override { sink_ = sink; }
    WindowId createWindow(const WindowDeclaration& declaration, WindowOwner owner) override;
    void showWindow(WindowId window) override;
    void destroyWindow(WindowId window) override;
    void setWindowEnabled(WindowId window, bool enabled) override;
    bool isWindowEnabled(WindowId window) override;
    void bringToFront(WindowId window) override;
    void setCaption(WindowId window, std::string_view control, std::string_view text) override;
    void setControlVisible(WindowId window, std::string_view control, bool visible) override;
    void setControlEnabled(WindowId window, std::string_view control, bool enabled) override;
    void setChecked(WindowId window, std::string_view control, bool checked) override;
    bool isChecked(WindowId window, std::string_view control) override;
    Text controlText(WindowId window, std::string_view control) override;
    std::filesystem::path controlPath(WindowId window, std::string_view control) override;
    void setControlPath(WindowId window, std::string_view control,
                        const std::filesystem::path& path) override;
    void showList(WindowId window, std::string_view control, const WordList& list) override;
    void refreshList(WindowId window, std::string_view control) override;
    void acceptDroppedFiles(WindowId window, std::string_view control) override;
    std::optional<std::size_t> showContextMenu(WindowId window, std::string_view control,
                                               ControlPoint at,
                                               const std::vector<MenuItem>& items) override;
    bool clipboardHasText() override { return clipboard_.has_value(); }
    std::optional<std::u16string> clipboardText() override { return clipboard_; }
    void setClipboardText(std::u16string_view text) override { clipboard_ = std::u16string(text); }
    LoopEnd runLoop(FunctionRef<bool()> done) override;
    void pumpEvents() override;
    void post(std::function<void()> task) override { posted_.push_back(std::move(task)); }
    void postQuit() override { quitPending_ = true; }
    std::chrono::steady_clock::time_point now() override;
    MessageBoxResult messageBox(std::string_view text, MessageBoxKind kind,
                                std::string_view title) override;
    std::optional<Text> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> fileDialog(const FileDialogRequest& request) override;
    void openWebPage(std::string_view address) override { shown_.webPages.emplace_back(address); }

  private:
    WindowState& existing(WindowId window);
    ControlState& existingControl(WindowId window, std::string_view control);
    WindowState* byRole(std::string_view role);
    // Takes the next action while the program waits in a loop.
    void performWhileWaiting();
    void perform(const UserAction& action);
    // What a user does in a window, as the window would report it.
    void perform(const Click& click);
    void perform(const PressEscape& escape);
    void perform(const PressAltF4& altF4);
    void perform(const SelectRow& select);
    void perform(const TypeText& type);
    void perform(const TypeUnicode& type);
    void perform(const PickItem& pick);
    void perform(const PressListKey& press);
    void perform(const OpenContextMenu& open);
    void perform(const DropFiles& drop);
    void perform(const CopyElsewhere& copy);
    void perform(const Check& check);
    // The rest are taken by the boxes and the pump, never performed in a window.
    void perform(const AfterPumps& /*step*/) {}
    void perform(const AnswerMessageBox& /*answer*/) {}
    void perform(const AnswerInputBox& /*answer*/) {}
    void perform(const AnswerFileDialog& /*answer*/) {}
    void perform(const AnswerContextMenu& /*answer*/) {}
    // The window that takes the action, or null when a user could not reach it.
    WindowState* reachableWindow(const WindowName& window, const UserAction& action);
    // The control that takes the action, or null when a user could not reach it.
    ControlState* reachableControl(const Control& control, const UserAction& action);
    // Runs the checks in front of the box's answer and takes the answer.
    template <class Answer>
    Answer takeAnswer(std::string_view box);
    bool runOnePosted();

    UserScript& script_;
    PlatformEvents* sink_ = nullptr;
    std::map<WindowId, WindowState> windows_;
    WindowId nextId_ = 1;
    std::deque<std::function<void()>> posted_;
    bool quitPending_ = false;
    bool pumpSegment_ = false;  // the actions behind a reached AfterPumps are being performed
    long pumps_ = 0;
    std::chrono::nanoseconds clock_{0};
    std::chrono::nanoseconds clockStep_ = std::chrono::milliseconds(1);
    std::string failRole_;
    ShownToUser shown_;
    std::optional<std::u16string> clipboard_;
    std::vector<std::string> ignored_;
    std::vector<std::string> created_;
};

}  // namespace quillmora::headless
