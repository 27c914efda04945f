/*
 * Implements Platform on Win32. It registers the window classes, keeps each NativeWindow in a map
 * under a WindowId, and forwards control operations to the windows by window id and control name.
 * It also owns a hidden owner window, used for the modal windows and the clipboard, and a
 * message-only window whose kRunTask messages run posted tasks one at a time in order. Keyboard
 * messages pass through keyboardHandled before dispatch, so Esc reaches the shell and Tab moves
 * between controls. runLoop and pumpEvents are the two ways the queue is drained.
 */
#include "ui/win32/Win32Platform.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "ui/win32/FileDialogs.h"
#include "ui/win32/InputBox.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowServices.h"
#include "ui/win32/WordField.h"

namespace quillmora::win32 {
namespace {

// One kRunTask message is posted per queued task, and each message runs at most one task.
constexpr UINT kRunTask = WM_APP + 1;
constexpr const wchar_t* kTaskClass = L"QuillmoraTasks";
constexpr const wchar_t* kOwnerClass = L"QuillmoraOwner";

// Two helper classes: the task window's class, which runs posted tasks, and a plain class for the
// hidden owner.
void registerHelperClasses(HINSTANCE instance, WNDPROC taskProcedure) {
    WNDCLASSEXW tasks{};
    tasks.cbSize = sizeof tasks;
    tasks.lpfnWndProc = taskProcedure;
    tasks.hInstance = instance;
    tasks.lpszClassName = kTaskClass;
    RegisterClassExW(&tasks);
    WNDCLASSEXW owner{};
    owner.cbSize = sizeof owner;
    owner.lpfnWndProc = DefWindowProcW;
    owner.hInstance = instance;
    owner.lpszClassName = kOwnerClass;
    RegisterClassExW(&owner);
}

// The program's kinds of message box are the system's styles 16, 49 and 64.
static_assert((MB_ICONERROR | MB_OK) == 16);
static_assert((MB_ICONEXCLAMATION | MB_OKCANCEL) == 49);
static_assert((MB_ICONINFORMATION | MB_OK) == 64);

// Any other kind value falls back to a plain OK box.
UINT messageBoxStyle(MessageBoxKind kind) {
    switch (kind) {
        case MessageBoxKind::Error:
            return MB_ICONERROR | MB_OK;
        case MessageBoxKind::Confirmation:
            return MB_ICONEXCLAMATION | MB_OKCANCEL;
        case MessageBoxKind::Information:
            return MB_ICONINFORMATION | MB_OK;
    }
    return MB_OK;
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    // Common controls are initialized before any window class or control exists.
    InitCommonControlsEx(&controls);
    NativeWindow::registerClass(instance_);
    registerHelperClasses(instance_, &Win32Platform::taskProcedure);
    // Never shown: it owns the modal windows, which therefore get no task-bar button.
    hiddenOwner_ = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0,
                                   nullptr, nullptr, instance_, nullptr);
    // HWND_MESSAGE makes a message-only window: it is never visible and receives only what is
    // posted or sent to it.
    taskWindow_ = CreateWindowExW(0, kTaskClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance_, nullptr);
    // taskProcedure finds this object through the user data; until it is set, a kRunTask is
    // ignored.
    SetWindowLongPtrW(taskWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Platform::~Win32Platform() {
    // The windows go first, while the hidden owner of some of them still exists. The task window's
    // user data is then cleared, so no task runs during teardown.
    windows_.clear();
    if (taskWindow_ != nullptr) {
        SetWindowLongPtrW(taskWindow_, GWLP_USERDATA, 0);
        DestroyWindow(taskWindow_);
    }
    if (hiddenOwner_ != nullptr) {
        DestroyWindow(hiddenOwner_);
    }
}

NativeWindow* Win32Platform::find(WindowId window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
}

WindowId Win32Platform::createWindow(const WindowDeclaration& declaration, WindowOwner owner) {
    // The id is committed only after creation succeeds. With lastId_ at 3 the window gets 4; a
    // failure leaves lastId_ at 3, so the next attempt gets 4 again. The lambda reads sink_ on
    // each call, so windows report to whatever sink_ holds at that moment.
    const WindowId id = lastId_ + 1;
    auto window = std::make_unique<NativeWindow>(
        WindowServices{instance_, [this] { return sink_; }}, id, declaration,
        owner == WindowOwner::HiddenOwner ? hiddenOwner_ : nullptr);
    if (!window->created()) {
        return kNoWindow;
    }
    lastId_ = id;
    windows_.emplace(id, std::move(window));
    return id;
}

void Win32Platform::showWindow(WindowId window) {
    if (NativeWindow* native = find(window)) {
        native->show();
    }
}

void Win32Platform::destroyWindow(WindowId window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return;
    }
    // Out of the map first: the messages sent while it is torn down find no window to report.
    std::unique_ptr<NativeWindow> native = std::move(found->second);
    windows_.erase(found);
    native.reset();
}

void Win32Platform::setWindowEnabled(WindowId window, bool enabled) {
    if (NativeWindow* native = find(window)) {
        EnableWindow(native->handle(), enabled ? TRUE : FALSE);
    }
}

bool Win32Platform::isWindowEnabled(WindowId window) {
    const NativeWindow* native = find(window);
    return native != nullptr && IsWindowEnabled(native->handle()) != FALSE;
}

void Win32Platform::bringToFront(WindowId window) {
    if (NativeWindow* native = find(window)) {
        // A minimized window is restored, which also activates it; otherwise the window is brought
        // to the foreground and activated.
        if (IsIconic(native->handle())) {
            ShowWindow(native->handle(), SW_RESTORE);
        } else {
            SetForegroundWindow(native->handle());
            SetActiveWindow(native->handle());
        }
    }
}

HWND Win32Platform::windowHandle(WindowId window) const {
    const NativeWindow* native = find(window);
    return native != nullptr ? native->handle() : nullptr;
}

HWND Win32Platform::controlHandle(WindowId window, std::string_view control) const {
    const NativeWindow* native = find(window);
    const NativeWindow::Control* found = native != nullptr ? native->control(control) : nullptr;
    return found != nullptr ? found->handle : nullptr;
}

const WordList* Win32Platform::shownList(WindowId window, std::string_view control) const {
    const NativeWindow* native = find(window);
    const NativeWindow::Control* found = native != nullptr ? native->control(control) : nullptr;
    return found != nullptr && found->listBox ? found->listBox->list() : nullptr;
}

WindowId Win32Platform::windowOf(HWND handle) const {
    if (handle == nullptr) {
        return kNoWindow;
    }
    // GA_ROOT maps a control, or a combo box's inner edit, to its top-level window. The map is
    // scanned linearly, and a window not in it, such as a message box, gives kNoWindow.
    const HWND root = GetAncestor(handle, GA_ROOT);
    for (const auto& [id, window] : windows_) {
        if (window->handle() == root) {
            return id;
        }
    }
    return kNoWindow;
}

void Win32Platform::setCaption(WindowId window, std::string_view control, std::string_view text) {
    if (const HWND handle = controlHandle(window, control)) {
        SetWindowTextW(handle, wideFromUtf8(text).c_str());
    }
}

void Win32Platform::setControlVisible(WindowId window, std::string_view control, bool visible) {
    if (const HWND handle = controlHandle(window, control)) {
        ShowWindow(handle, visible ? SW_SHOWNA : SW_HIDE);
    }
}

void Win32Platform::setControlEnabled(WindowId window, std::string_view control, bool enabled) {
    if (const HWND handle = controlHandle(window, control)) {
        EnableWindow(handle, enabled ? TRUE : FALSE);
    }
}

void Win32Platform::setChecked(WindowId window, std::string_view control, bool checked) {
    if (const HWND handle = controlHandle(window, control)) {
        SendMessageW(handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool Win32Platform::isChecked(WindowId window, std::string_view control) {
    const HWND handle = controlHandle(window, control);
    return handle != nullptr && SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Text Win32Platform::controlText(WindowId window, std::string_view control) {
    const HWND handle = controlHandle(window, control);
    // An unknown window or control gives an empty Text.
    return handle != nullptr ? wordFieldText(windowText(handle)) : Text();
}

std::filesystem::path Win32Platform::controlPath(WindowId window, std::string_view control) {
    const HWND handle = controlHandle(window, control);
    return handle != nullptr ? std::filesystem::path(windowText(handle)) : std::filesystem::path();
}

void Win32Platform::setControlPath(WindowId window, std::string_view control,
                                   const std::filesystem::path& path) {
    if (const HWND handle = controlHandle(window, control)) {
        SetWindowTextW(handle, path.wstring().c_str());
    }
}

void Win32Platform::showList(WindowId window, std::string_view control, const WordList& list) {
    NativeWindow* native = find(window);
    NativeWindow::Control* found = native != nullptr ? native->control(control) : nullptr;
    if (found != nullptr && found->listBox) {
        found->listBox->show(list);
    }
}

void Win32Platform::refreshList(WindowId window, std::string_view control) {
    NativeWindow* native = find(window);
    NativeWindow::Control* found = native != nullptr ? native->control(control) : nullptr;
    if (found != nullptr && found->listBox) {
        found->listBox->refresh();
    }
}

void Win32Platform::acceptDroppedFiles(WindowId window, std::string_view control) {
    if (const HWND handle = controlHandle(window, control)) {
        // The control then receives WM_DROPFILES for files dropped on it.
        DragAcceptFiles(handle, TRUE);
    }
}

std::optional<std::size_t> Win32Platform::showContextMenu(WindowId window, std::string_view control,
                                                          ControlPoint at,
                                                          const std::vector<MenuItem>& items) {
    const HWND owner = windowHandle(window);
    const HWND box = controlHandle(window, control);
    const HMENU menu = CreatePopupMenu();
    // If the owner, the control or the menu is missing, no choice is returned, and the menu is
    // destroyed if it was made.
    if (owner == nullptr || box == nullptr || menu == nullptr) {
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        // A separator goes before an entry that starts a group, but never before the first entry.
        if (item.startsGroup && i > 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
        std::wstring text = wideFromUtf8(item.caption);
        if (!item.shortcut.empty()) {
            // Shown at the right of the entry, as the key that does the same.
            text += L'\t' + wideFromUtf8(item.shortcut);
        }
        // Entry ids are the item index plus one, because TrackPopupMenu returns 0 for no choice.
        // Choosing the second of three items returns 2, and the method answers index 1.
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), i + 1, text.c_str());
    }
    POINT place{at.x, at.y};
    // `at` is relative to the control's client area, while the menu needs screen coordinates.
    ClientToScreen(box, &place);
    // The chosen entry's number comes back instead of a command message; 0 is none.
    const BOOL chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_LEFTALIGN,
                       place.x, place.y, 0, owner, nullptr);
    DestroyMenu(menu);
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > items.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(chosen) - 1;
}

namespace {

// The clipboard, open for as long as this lives. Another program may hold it for a moment.
class OpenClipboardScope {
  public:
    // Up to 10 attempts with a 10 ms pause after each failure, about 100 ms at most, while another
    // program holds the clipboard; open() tells whether an attempt succeeded.
    explicit OpenClipboardScope(HWND owner) {
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = OpenClipboard(owner) != FALSE;
            if (!open_) {
                Sleep(10);
            }
        }
    }
    ~OpenClipboardScope() {
        if (open_) {
            CloseClipboard();
        }
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    [[nodiscard]] bool open() const noexcept { return open_; }

  private:
    bool open_ = false;
};

}  // namespace

bool Win32Platform::clipboardHasText() {
    // Availability is checked without opening the clipboard.
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

std::optional<std::u16string> Win32Platform::clipboardText() {
    const OpenClipboardScope clipboard(hiddenOwner_);
    // The clipboard keeps ownership of the data handle; here it is only locked and read, never
    // freed.
    const HANDLE data = clipboard.open() ? GetClipboardData(CF_UNICODETEXT) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    const auto* units = static_cast<const char16_t*>(GlobalLock(data));
    if (units == nullptr) {
        return std::nullopt;
    }
    // The text ends at its NUL, or with its memory when another program left the NUL out.
    const std::size_t room = GlobalSize(data) / sizeof(char16_t);
    // A 12-byte block gives room for 6 units, and the scan stops at the first 0 or after 6 units.
    std::size_t length = 0;
    while (length < room && units[length] != 0) {
        ++length;
    }
    // The text is copied out before the unlock, because the memory belongs to the clipboard.
    std::u16string text(units, length);
    GlobalUnlock(data);
    return text;
}

void Win32Platform::setClipboardText(std::u16string_view text) {
    const OpenClipboardScope clipboard(hiddenOwner_);
    if (!clipboard.open()) {
        return;
    }
    // One more unit is allocated for the terminating 0, so a 4-unit text takes 10 bytes.
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* units = data != nullptr ? static_cast<char16_t*>(GlobalLock(data)) : nullptr;
    if (units == nullptr) {
        if (data != nullptr) {
            GlobalFree(data);
        }
        return;
    }
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = 0;
    GlobalUnlock(data);
    // The clipboard is emptied only once the data is ready, so a failed allocation leaves it as it
    // was. EmptyClipboard also makes the hidden owner the clipboard's owner.
    EmptyClipboard();
    // On success the system owns the memory, and it is not freed here.
    if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
        GlobalFree(data);  // still ours
    }
}

bool Win32Platform::keyboardHandled(MSG& message) {
    // Only keyboard messages are considered. A nonzero answer from IsDialogMessageW at the end
    // means it has already dispatched the message, so dispatch skips it.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
        return false;
    }
    const WindowId window = windowOf(message.hwnd);
    if (window == kNoWindow) {
        return false;  // a message box, the input box or a file dialog: its own handling
    }
    // windowOf found the window in the map, so find cannot return null here.
    const HWND root = find(window)->handle();
    if (message.wParam == VK_ESCAPE) {
        // Only WM_KEYDOWN reports Esc. Its WM_CHAR and WM_KEYUP are swallowed too, so no control
        // receives them; system key messages go on as usual.
        if (message.message != WM_KEYDOWN) {
            return message.message == WM_CHAR || message.message == WM_KEYUP;
        }
        // An open drop-down list takes its Esc to close itself.
        const HWND focus = GetFocus();
        // The focus may be the edit control inside a combo box, so its parent is asked as well.
        const HWND combo = focus != nullptr ? GetAncestor(focus, GA_PARENT) : nullptr;
        for (HWND box : {focus, combo}) {
            if (box != nullptr && SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == TRUE) {
                return false;
            }
        }
        // A disabled window, as under a modal box, swallows Esc without a report.
        if (IsWindowEnabled(root) && sink_ != nullptr) {
            sink_->escapePressed(window);
        }
        return true;
    }
    // Enter goes to the focused control: no button of the program is a default button.
    if (message.wParam == VK_RETURN) {
        return false;
    }
    // Tab, Shift+Tab and the arrows between the radio buttons of a pair.
    return IsDialogMessageW(root, &message) != FALSE;
}

void Win32Platform::dispatch(MSG& message) {
    if (!keyboardHandled(message)) {
        // TranslateMessage turns key presses into WM_CHAR messages for the controls.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LoopEnd Win32Platform::runLoop(FunctionRef<bool()> done) {
    // The condition is checked before each wait, so if it is already met the loop returns at once
    // without taking a message. It is checked again after each dispatch.
    while (!done()) {
        MSG message{};
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // 0 means WM_QUIT was taken off the queue; -1 is a failure, which also ends the loop.
        if (got == 0 || got == -1) {
            return LoopEnd::QuitTaken;
        }
        dispatch(message);
    }
    return LoopEnd::ConditionMet;
}

void Win32Platform::pumpEvents() {
    MSG message{};
    // Look first: a quit request stays queued for the event loop.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            return;
        }
        // Removes the message that was just seen.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) {
            return;
        }
        if (message.message == WM_QUIT) {
            // If the queue changed between the two peeks and a quit was removed after all, it is
            // posted again for the event loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

void Win32Platform::post(std::function<void()> task) {
    // Tasks run in the order they were posted, one per message, on the thread that pumps the task
    // window's messages.
    tasks_.push_back(std::move(task));
    PostMessageW(taskWindow_, kRunTask, 0, 0);
}

void Win32Platform::runNextTask() {
    if (tasks_.empty()) {
        return;
    }
    // The task is moved out and popped before it runs, so it can post more tasks, or pump messages
    // that run further tasks, without disturbing itself.
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
}

LRESULT CALLBACK Win32Platform::taskProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == kRunTask) {
        if (auto* self =
                reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            self->runNextTask();
        }
        // kRunTask is answered even with no object attached, which simply drops the message.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Platform::postQuit() {
    // runLoop ends with LoopEnd::QuitTaken once it takes this message.
    PostQuitMessage(0);
}

std::chrono::steady_clock::time_point Win32Platform::now() {
    return std::chrono::steady_clock::now();
}

MessageBoxResult Win32Platform::messageBox(std::string_view text, MessageBoxKind kind,
                                           std::string_view title) {
    // Task modal with no owner: every window of the program is disabled while it is open.
    const int pressed =
        MessageBoxW(nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(title).c_str(),
                    messageBoxStyle(kind) | MB_TASKMODAL);
    // Only OK gives Ok; Cancel, or closing the box, gives Cancel.
    return pressed == IDOK ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

// Both are owned by the window active at the call, which takes no input until they close.
std::optional<Text> Win32Platform::inputBox(const InputBoxRequest& request) {
    return runInputBox(instance_, GetActiveWindow(), request, [this] { return sink_; });
}

std::optional<std::filesystem::path> Win32Platform::fileDialog(const FileDialogRequest& request) {
    return runFileDialog(GetActiveWindow(), request);
}

void Win32Platform::openWebPage(std::string_view address) {
    const std::wstring wide = wideFromUtf8(address);
    // The address is handed to the shell, which opens it with its default handler.
    ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace quillmora::win32
