// Plays the stories on the real Win32 windows, from inside the process: a 10 ms timer takes the
// next action whenever the program waits in any loop (its own, a modal window's, a message box's,
// the input box's or a file dialog's), finds the control or dialog a user would act on, and works
// it with the messages a real click or key would give.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "tests/stories/StoryDriver.h"
#include "ui/Shell.h"
#include "ui/headless/RecordingPlatform.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32Platform.h"
#include "ui/win32/WordField.h"

namespace quillmora::stories {
namespace {

using headless::RecordingPlatform;
using headless::UserAction;
using win32::utf8FromWide;
using win32::wideFromText;
using win32::Win32Platform;
using Clock = std::chrono::steady_clock;

constexpr UINT kTick = 10;  // ms
// The first file dialog in a new Wine prefix takes many seconds to set itself up.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kIdleTicksBeforeFailing = 30;
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kFileNameCombo = 0x047C;
constexpr int kFileNameEdit = 0x0480;

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

bool isDialog(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring_view(name) == L"#32770";
}

// The visible dialogs of this thread, newest first as the system lists them.
std::vector<HWND> visibleDialogs() {
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM into) -> BOOL {
            if (IsWindowVisible(window) && isDialog(window)) {
                reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A message box: its text, and no field of any kind (the input box and file dialogs have one).
bool isMessageBox(HWND dialog) {
    return GetDlgItem(dialog, kMessageBoxTextId) != nullptr &&
           FindWindowExW(dialog, nullptr, L"Edit", nullptr) == nullptr &&
           FindWindowExW(dialog, nullptr, L"ComboBox", nullptr) == nullptr &&
           FindWindowExW(dialog, nullptr, L"ComboBoxEx32", nullptr) == nullptr;
}

void pressButton(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

class Win32Screen final : public Screen {
  public:
    Win32Screen(const Win32Platform& real, const RecordingPlatform& recorded)
        : real_(real), recorded_(recorded) {}

    bool windowShown(const WindowName& window) const override {
        const HWND handle = windowHandle(window);
        return handle != nullptr && IsWindowVisible(handle);
    }
    std::string windowCaption(const WindowName& window) const override {
        const HWND handle = windowHandle(window);
        return handle != nullptr ? utf8FromWide(windowText(handle)) : std::string();
    }
    bool windowEnabled(const WindowName& window) const override {
        const HWND handle = windowHandle(window);
        return handle != nullptr && IsWindowEnabled(handle);
    }
    std::string caption(const Control& control) const override {
        const HWND handle = controlHandle(control);
        return handle != nullptr ? utf8FromWide(windowText(handle)) : std::string();
    }
    bool visible(const Control& control) const override {
        const HWND handle = controlHandle(control);
        return handle != nullptr && (GetWindowLongW(handle, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool enabled(const Control& control) const override {
        const HWND handle = controlHandle(control);
        return handle != nullptr && IsWindowEnabled(handle);
    }
    bool checked(const RadioButton& button) const override {
        const HWND handle = controlHandle(button);
        return handle != nullptr && SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    Text text(const Control& field) const override {
        const HWND handle = controlHandle(field);
        return handle != nullptr ? win32::wordFieldText(windowText(handle)) : Text();
    }
    // What the box shows: as many rows as it holds, each drawn from its list.
    std::vector<Text> rows(const ListBox& box) const override {
        const HWND handle = controlHandle(box);
        const WordList* list =
            real_.shownList(recorded_.windowOf(WindowName{box.window}), box.name);
        std::vector<Text> shown;
        if (handle == nullptr || list == nullptr) {
            return shown;
        }
        const auto count = SendMessageW(handle, LB_GETCOUNT, 0, 0);
        shown.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
        for (LRESULT row = 0; row < count; ++row) {
            shown.push_back(list->itemAt(static_cast<WordList::Position>(row)));
        }
        return shown;
    }
    const headless::ShownToUser& shown() const override { return recorded_.shown; }

    [[nodiscard]] HWND windowHandle(const WindowName& window) const {
        return real_.windowHandle(recorded_.windowOf(window));
    }
    [[nodiscard]] HWND controlHandle(const Control& control) const {
        return real_.controlHandle(recorded_.windowOf(WindowName{control.window}), control.name);
    }

  private:
    const Win32Platform& real_;
    const RecordingPlatform& recorded_;
};

class Win32StoryDriver final : public StoryDriver {
  public:
    Win32StoryDriver()
        : real_(GetModuleHandleW(nullptr)), platform_(real_), screen_(real_, platform_) {
        timerWindow_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(timerWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(timerWindow_, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&Win32StoryDriver::timerProcedure));
    }
    ~Win32StoryDriver() override {
        KillTimer(timerWindow_, 1);
        DestroyWindow(timerWindow_);
    }
    Win32StoryDriver(const Win32StoryDriver&) = delete;
    Win32StoryDriver& operator=(const Win32StoryDriver&) = delete;

    int run() override {
        SetTimer(timerWindow_, 1, kTick, nullptr);
        const int status = runProgram(platform_);
        KillTimer(timerWindow_, 1);
        if (!failure_.empty()) {
            throw std::runtime_error("win32: " + failure_);
        }
        if (!empty()) {
            throw std::runtime_error("win32: the program ended with " + std::to_string(size()) +
                                     " actions of the story left, the first: " + describe(front()));
        }
        return status;
    }
    const Screen& screen() const override { return screen_; }

  private:
    static LRESULT CALLBACK timerProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
        if (message == WM_TIMER) {
            auto* self =
                reinterpret_cast<Win32StoryDriver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self != nullptr) {
                self->tick();
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // A story that cannot go on ends the program: every loop gives way to the quit request.
    void fail(std::string message) {
        if (failure_.empty()) {
            failure_ = std::move(message);
        }
        clear();
        for (HWND dialog : visibleDialogs()) {
            pressButton(dialog, IDCANCEL);
        }
        PostQuitMessage(3);
    }

    void tick() {
        if (!failure_.empty()) {
            PostQuitMessage(3);
            return;
        }
        if (empty()) {
            // Waiting for input with nothing left to do; during a run the pump only looks.
            if (platform_.pumpDepth == 0 && ++idleTicks_ > kIdleTicksBeforeFailing) {
                fail("the program waits for input and the story has no action left");
            }
            return;
        }
        idleTicks_ = 0;
        // Actions performed here may run nested loops in which this timer fires again: each
        // is taken off the queue before it is performed.
        for (int performed = 0; !empty() && performed < 50; ++performed) {
            if (!performNext()) {
                if (Clock::now() - waitingSince_ > kPatience) {
                    for (HWND dialog : visibleDialogs()) {
                        std::fprintf(stderr, "visible dialog: %s\n",
                                     utf8FromWide(windowText(dialog)).c_str());
                    }
                    fail("an action waited too long for its window or dialog: " +
                         describe(front()));
                }
                return;
            }
            waitingSince_ = Clock::now();
            if (yielded_) {
                yielded_ = false;
                return;
            }
        }
    }

    // True when the action at the front was performed and removed; false to try again later.
    bool performNext() {
        UserAction& action = front();
        if (auto* wait = std::get_if<headless::AfterPumps>(&action)) {
            if (!waitStartedAt_) {
                waitStartedAt_ = platform_.pumps;
            }
            if (platform_.pumps - *waitStartedAt_ < wait->count) {
                return false;
            }
            waitStartedAt_.reset();
            takeFront();
            return true;
        }
        if (auto* box = std::get_if<headless::AnswerMessageBox>(&action)) {
            return answerBox(*box);
        }
        if (auto* input = std::get_if<headless::AnswerInputBox>(&action)) {
            return answerInput(*input);
        }
        if (auto* file = std::get_if<headless::AnswerFileDialog>(&action)) {
            return answerFile(*file);
        }
        const UserAction taken = takeFront();
        std::visit([this](const auto& step) { perform(step); }, taken);
        if (!std::holds_alternative<headless::Check>(taken)) {
            // What follows a user action happens once the program waits again.
            yielded_ = true;
        }
        return true;
    }

    HWND controlFor(const Control& control) {
        const HWND handle = screen_.controlHandle(control);
        if (handle == nullptr) {
            fail("no control " + std::string(control.name) + " in window " +
                 std::string(control.window));
        }
        return handle;
    }

    // As the mouse would: nothing happens on a greyed control or in a disabled window.
    static bool takesInput(HWND control) {
        return IsWindowEnabled(control) && IsWindowVisible(control) &&
               IsWindowEnabled(GetAncestor(control, GA_ROOT));
    }

    void perform(const headless::Click& click) {
        const HWND control = controlFor(click.control);
        if (control == nullptr || !takesInput(control)) {
            return;
        }
        wchar_t name[16] = {};
        GetClassNameW(control, name, 16);
        if (std::wstring_view(name) == L"Static") {
            // A label reacts to the mouse button going down and up over it.
            RECT area{};
            GetClientRect(control, &area);
            const LPARAM centre = MAKELPARAM(area.right / 2, area.bottom / 2);
            SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
            SendMessageW(control, WM_LBUTTONUP, 0, centre);
        } else {
            SendMessageW(control, BM_CLICK, 0, 0);
        }
    }
    void perform(const headless::PressEscape& escape) {
        postKey(escape.window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    }
    void perform(const headless::PressAltF4& altF4) {
        const HWND window = screen_.windowHandle(altF4.window);
        if (window == nullptr) {
            fail("no window " + std::string(altF4.window.role));
            return;
        }
        // What the system makes of Alt+F4 in a window that has the keyboard.
        if (IsWindowEnabled(window)) {
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    void perform(const headless::SelectRow& select) {
        const HWND box = controlFor(select.box);
        if (box != nullptr && takesInput(box)) {
            SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(select.row), 0);
            SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(box));
        }
    }
    void perform(const headless::TypeText& type) {
        const HWND field = controlFor(type.field);
        if (field != nullptr && takesInput(field)) {
            SetWindowTextW(field, wideFromText(type.text).c_str());
        }
    }
    // Over the whole text of the combo box's field, in one stroke, as an input method commits.
    void perform(const headless::TypeUnicode& type) {
        const HWND combo = controlFor(type.box);
        const HWND field = combo != nullptr ? win32::comboBoxEdit(combo) : nullptr;
        if (field != nullptr && takesInput(combo)) {
            SendMessageW(field, EM_SETSEL, 0, -1);
            SendMessageW(field, EM_REPLACESEL, TRUE,
                         reinterpret_cast<LPARAM>(win32::wideFromUtf8(type.utf8).c_str()));
        }
    }
    void perform(const headless::PickItem& pick) {
        const HWND combo = controlFor(pick.box);
        if (combo != nullptr && takesInput(combo)) {
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(pick.index), 0);
        }
    }
    void perform(const headless::Check& check) { check.check(); }
    // Taken by performNext, never performed in a window.
    void perform(const headless::AfterPumps& /*step*/) {}
    void perform(const headless::AnswerMessageBox& /*answer*/) {}
    void perform(const headless::AnswerInputBox& /*answer*/) {}
    void perform(const headless::AnswerFileDialog& /*answer*/) {}

    void postKey(const WindowName& role, UINT message, WPARAM key, LPARAM flags) {
        const HWND window = screen_.windowHandle(role);
        if (window == nullptr) {
            fail("no window " + std::string(role.role));
            return;
        }
        // The key goes where the keyboard focus is, as a real key press does.
        const HWND focus = GetFocus();
        const HWND target =
            focus != nullptr && GetAncestor(focus, GA_ROOT) == window ? focus : window;
        PostMessageW(target, message, key, flags);
    }

    static HWND programMessageBox() {
        for (HWND dialog : visibleDialogs()) {
            if (isMessageBox(dialog)) {
                return dialog;
            }
        }
        return nullptr;
    }

    bool answerBox(const headless::AnswerMessageBox answer) {
        const HWND box = programMessageBox();
        if (box == nullptr || platform_.messageBoxesOpen == 0) {
            return false;
        }
        // The box on screen says what the program asked for.
        const SeenMessageBox& asked = platform_.shown.messageBoxes.back();
        EXPECT_EQ(utf8FromWide(windowText(GetDlgItem(box, kMessageBoxTextId))), asked.text);
        EXPECT_EQ(utf8FromWide(windowText(box)), asked.title);
        EXPECT_EQ(GetDlgItem(box, IDCANCEL) != nullptr, asked.kind == MessageBoxKind::Confirmation);
        takeFront();
        yielded_ = true;
        if (answer.answer == MessageBoxAnswer::Escape) {
            const HWND focus = GetFocus();
            PostMessageW(focus != nullptr && GetAncestor(focus, GA_ROOT) == box ? focus : box,
                         WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        } else {
            pressButton(box, answer.answer == MessageBoxAnswer::Ok ? IDOK : IDCANCEL);
        }
        return true;
    }

    static HWND dialogTitled(const std::string& title) {
        for (HWND dialog : visibleDialogs()) {
            if (!isMessageBox(dialog) && utf8FromWide(windowText(dialog)) == title) {
                return dialog;
            }
        }
        return nullptr;
    }

    bool answerInput(const headless::AnswerInputBox& answer) {
        if (platform_.shown.inputBoxes.empty()) {
            return false;
        }
        const InputBoxRequest& asked = platform_.shown.inputBoxes.back();
        const HWND dialog = dialogTitled(asked.caption);
        if (dialog == nullptr) {
            return false;
        }
        const std::optional<Text> typed = answer.answer;
        takeFront();
        yielded_ = true;
        if (typed) {
            SetDlgItemTextW(dialog, 102, wideFromText(*typed).c_str());
            pressButton(dialog, IDOK);
        } else {
            pressButton(dialog, IDCANCEL);
        }
        return true;
    }

    bool answerFile(const headless::AnswerFileDialog& answer) {
        if (platform_.shown.fileDialogs.empty()) {
            return false;
        }
        const HWND dialog = dialogTitled(platform_.shown.fileDialogs.back().title);
        if (fileSubmitted_) {
            if (dialog == nullptr) {
                takeFront();  // confirmed, or given up after a refusal
                fileSubmitted_ = false;
                fileRefused_ = false;
                yielded_ = true;
                return true;
            }
            // The dialog's own question or complaint about the name.
            for (HWND box : visibleDialogs()) {
                if (box != dialog && isMessageBox(box)) {
                    if (GetDlgItem(box, IDYES) != nullptr) {
                        pressButton(box, IDYES);  // replace the existing file
                    } else {
                        pressButton(box, IDOK);  // refused: the user gives up
                        fileRefused_ = true;
                    }
                    return false;
                }
            }
            if (fileRefused_) {
                pressButton(dialog, IDCANCEL);
            }
            return false;
        }
        if (dialog == nullptr) {
            return false;
        }
        fileSubmitted_ = true;
        if (!answer.answer) {
            pressButton(dialog, IDCANCEL);
            return false;
        }
        HWND name = GetDlgItem(dialog, kFileNameCombo);
        if (name == nullptr) {
            name = GetDlgItem(dialog, kFileNameEdit);
        }
        if (name == nullptr) {
            fail("the file dialog has no file name field");
            return false;
        }
        SetWindowTextW(name, answer.answer->wstring().c_str());
        pressButton(dialog, IDOK);
        return false;
    }

    Win32Platform real_;
    RecordingPlatform platform_;
    Win32Screen screen_;
    HWND timerWindow_ = nullptr;
    std::string failure_;
    int idleTicks_ = 0;
    bool yielded_ = false;
    // The pump count when the AfterPumps step at the front was reached.
    std::optional<long> waitStartedAt_;
    // The file dialog's answer at the front has been given, and the dialog refused it.
    bool fileSubmitted_ = false;
    bool fileRefused_ = false;
    Clock::time_point waitingSince_ = Clock::now();
};

}  // namespace

std::unique_ptr<StoryDriver> makeStoryDriver() {
    return std::make_unique<Win32StoryDriver>();
}

}  // namespace quillmora::stories
