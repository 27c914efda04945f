// Plays the stories on the real Win32 windows, from inside the process: a 10 ms timer takes the
// next action whenever the program waits in any loop (its own, a modal window's, a message box's,
// the input box's or a file dialog's), finds the control or dialog a user would act on, and works
// it with the messages a real click or key would give.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "tests/stories/StoryDriver.h"
#include "tests/stories/Win32PopupMenu.h"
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

// The head of a drop's memory, as the desktop writes it: DROPFILES of <shlobj.h>, a header
// whose own declarations clash with the program's names.
struct DropHead {
    DWORD pFiles;  // where the names begin
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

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
    std::optional<std::string> clipboard() const override {
        if (OpenClipboard(nullptr) == FALSE) {
            ADD_FAILURE() << "win32: the clipboard cannot be opened";
            return std::nullopt;
        }
        std::optional<std::string> text;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = utf8FromWide(units);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }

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
        platform_.afterPump = [this] { onPump(); };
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

    // Called after every pump of a combination run. Once the run has pumped as often as the
    // story waits for, the inputs that follow are given at once, not a tick apart, and their
    // messages are taken then, within the run: a run on a fast machine would end before the
    // timer took them one by one, or before it pumped again.
    void onPump() {
        if (!failure_.empty() || empty()) {
            return;
        }
        auto* wait = std::get_if<headless::AfterPumps>(&front());
        if (wait == nullptr) {
            return;
        }
        if (!waitStartedAt_) {
            waitStartedAt_ = platform_.pumps;
        }
        if (platform_.pumps - *waitStartedAt_ < wait->count) {
            return;
        }
        waitStartedAt_.reset();
        takeFront();
        // The timer, which fires in the pumps here, leaves the inputs to this loop.
        inputsAtOnce_ = true;
        while (failure_.empty() && !empty() && isWindowInput(front())) {
            const UserAction taken = takeFront();
            if (std::holds_alternative<headless::Check>(taken)) {
                real_.pumpEvents();  // what the inputs before it posted
            }
            std::visit([this](const auto& step) { perform(step); }, taken);
        }
        inputsAtOnce_ = false;
        waitingSince_ = Clock::now();
        real_.pumpEvents();
    }

    // True when the action at the front was performed and removed; false to try again later.
    bool performNext() {
        UserAction& action = front();
        if (inputsAtOnce_ && isWindowInput(action)) {
            return false;
        }
        if (std::holds_alternative<headless::AfterPumps>(action)) {
            // Taken by onPump, inside the run: a timer may fire after the run has ended.
            if (!waitStartedAt_) {
                waitStartedAt_ = platform_.pumps;
            }
            return false;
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
        if (auto* menu = std::get_if<headless::AnswerContextMenu>(&action)) {
            return answerMenu(*menu);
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
    // A key goes to the list box, which takes the focus first. Ctrl+C and Ctrl+V reach it as
    // the characters the keyboard translates them into.
    void perform(const headless::PressListKey& press) {
        const HWND box = controlFor(press.box);
        if (box == nullptr || !takesInput(box)) {
            return;
        }
        SetFocus(box);
        switch (press.key) {
            case ListKey::Delete:
                PostMessageW(box, WM_KEYDOWN, VK_DELETE, 0x01530001);
                PostMessageW(box, WM_KEYUP, VK_DELETE, static_cast<LPARAM>(0xC1530001));
                return;
            case ListKey::Copy:
                PostMessageW(box, WM_CHAR, 0x03, 0x002E0001);
                return;
            case ListKey::Paste:
                PostMessageW(box, WM_CHAR, 0x16, 0x002F0001);
                return;
        }
    }
    // The right button goes down and up over the row, or the menu key down and up.
    void perform(const headless::OpenContextMenu& open) {
        const HWND box = controlFor(open.box);
        if (box == nullptr || !takesInput(box)) {
            return;
        }
        if (!open.row) {
            SetFocus(box);
            PostMessageW(box, WM_KEYDOWN, VK_APPS, 0x015D0001);
            PostMessageW(box, WM_KEYUP, VK_APPS, static_cast<LPARAM>(0xC15D0001));
            return;
        }
        RECT row{};
        if (SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(*open.row),
                         reinterpret_cast<LPARAM>(&row)) == LB_ERR) {
            fail("cannot " + describe(open));
            return;
        }
        const LPARAM middle = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
        PostMessageW(box, WM_RBUTTONDOWN, MK_RBUTTON, middle);
        PostMessageW(box, WM_RBUTTONUP, 0, middle);
    }
    // As the desktop's drag does: only a window that accepts files takes a drop.
    void perform(const headless::DropFiles& drop) {
        const HWND box = controlFor(drop.box);
        if (box == nullptr || !takesInput(box) ||
            (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
            return;
        }
        std::wstring names;
        for (const auto& file : drop.files) {
            names += file.wstring();
            names += L'\0';
        }
        names += L'\0';
        const std::size_t size = sizeof(DropHead) + names.size() * sizeof(wchar_t);
        const HGLOBAL memory = GlobalAlloc(GHND, size);
        auto* files = static_cast<DropHead*>(GlobalLock(memory));
        files->pFiles = sizeof(DropHead);
        files->fWide = TRUE;
        std::copy(names.begin(), names.end(),
                  reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(files) + sizeof(DropHead)));
        GlobalUnlock(memory);
        // The box finishes the drop, which frees the memory.
        PostMessageW(box, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }
    // Another program's copy: text, or a picture, which is no text.
    void perform(const headless::CopyElsewhere& copy) {
        if (OpenClipboard(timerWindow_) == FALSE) {
            fail("the clipboard cannot be opened");
            return;
        }
        EmptyClipboard();
        if (copy.utf8) {
            const std::wstring text = win32::wideFromUtf8(*copy.utf8);
            const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
            std::copy(text.c_str(), text.c_str() + text.size() + 1,
                      static_cast<wchar_t*>(GlobalLock(data)));
            GlobalUnlock(data);
            SetClipboardData(CF_UNICODETEXT, data);
        } else {
            const HGLOBAL data =
                GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + 4);
            auto* picture = static_cast<BITMAPINFOHEADER*>(GlobalLock(data));
            picture->biSize = sizeof(BITMAPINFOHEADER);
            picture->biWidth = 1;
            picture->biHeight = 1;
            picture->biPlanes = 1;
            picture->biBitCount = 32;
            picture->biCompression = BI_RGB;
            GlobalUnlock(data);
            SetClipboardData(CF_DIB, data);
        }
        CloseClipboard();
    }
    void perform(const headless::Check& check) { check.check(); }
    // Taken by performNext, never performed in a window.
    void perform(const headless::AfterPumps& /*step*/) {}
    void perform(const headless::AnswerMessageBox& /*answer*/) {}
    void perform(const headless::AnswerInputBox& /*answer*/) {}
    void perform(const headless::AnswerFileDialog& /*answer*/) {}
    void perform(const headless::AnswerContextMenu& /*answer*/) {}

    // Clicks the entry, as the user does; a greyed one takes no click, and the user gives up
    // with Esc. The menu on the screen shows what the program asked for.
    bool answerMenu(const headless::AnswerContextMenu& answer) {
        const HWND window = openPopupMenu();
        const HMENU menu = window != nullptr
                               ? reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0))
                               : nullptr;
        if (menu == nullptr || platform_.shown.contextMenus.empty()) {
            return false;
        }
        const std::vector<MenuItem>& asked = platform_.shown.contextMenus.back();
        std::size_t entry = 0;
        int chosen = -1;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            item.dwTypeData = text;
            item.cch = 64;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
            if ((item.fType & MFT_SEPARATOR) != 0) {
                continue;
            }
            std::wstring caption = text;
            caption = caption.substr(0, caption.find(L'\t'));
            if (entry < asked.size()) {
                EXPECT_EQ(utf8FromWide(caption), asked[entry].caption);
                EXPECT_EQ((item.fState & MFS_GRAYED) == 0, asked[entry].enabled)
                    << asked[entry].caption;
            }
            if (answer.entry && utf8FromWide(caption) == *answer.entry) {
                chosen = i;
            }
            ++entry;
        }
        EXPECT_EQ(entry, asked.size());
        if (answer.entry && chosen < 0) {
            fail("the context menu has no entry \"" + *answer.entry + "\"");
            return false;
        }
        takeFront();
        yielded_ = true;
        if (chosen >= 0) {
            // By the keyboard, which no other program's pointer can disturb: the arrow goes from
            // entry to entry over the separators, and Enter takes the entry it is on.
            for (int i = 0; i <= chosen; ++i) {
                if ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) == 0) {
                    PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0x01500001);
                }
            }
            PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        }
        // A greyed entry keeps the menu open; the user closes it.
        if (chosen < 0 ||
            (GetMenuState(menu, static_cast<UINT>(chosen), MF_BYPOSITION) & MF_GRAYED) != 0) {
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        }
        return true;
    }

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
    // onPump gives the inputs that follow a wait for the run's pumps.
    bool inputsAtOnce_ = false;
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
