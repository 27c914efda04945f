/*
 * Declares the Platform implementation whose per-window and per-control calls all resolve a
 * WindowId through find into the windows_ map, which owns one NativeWindow per open window. Posted
 * tasks wait in a deque, with fields for a task window and its static procedure beside it. The
 * event sink is a borrowed pointer that stays null until setEventSink, and the public handle
 * lookups give the test driver the same native windows the program uses.
 */
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "ui/Platform.h"

namespace quillmora::win32 {

class NativeWindow;

// The Platform over the Win32 API: native controls, the thread's message queue, the system's
// message box and common dialogs. It holds no rule of the program.
class Win32Platform final : public Platform {
  public:
    // Keeps the module handle in instance_, which instance() then returns.
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;
    // Copying is deleted because the object owns native windows through unique_ptr and holds raw
    // window handles, so two copies would both claim the same windows.
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    // Replaces the sink pointer only; the sink is not owned and must outlive its use here.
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
    // The result is optional and of type std::size_t, so it presumably gives an index into items,
    // with none for a menu closed without a choice.
    std::optional<std::size_t> showContextMenu(WindowId window, std::string_view control,
                                               ControlPoint at,
                                               const std::vector<MenuItem>& items) override;
    bool clipboardHasText() override;
    std::optional<std::u16string> clipboardText() override;
    void setClipboardText(std::u16string_view text) override;

    // The loop is given the done test as a FunctionRef, a non-owning reference, so the callable
    // must live for the whole call.
    LoopEnd runLoop(FunctionRef<bool()> done) override;
    void pumpEvents() override;
    void post(std::function<void()> task) override;
    void postQuit() override;
    std::chrono::steady_clock::time_point now() override;

    MessageBoxResult messageBox(std::string_view text, MessageBoxKind kind,
                                std::string_view title) override;
    std::optional<Text> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> fileDialog(const FileDialogRequest& request) override;
    void openWebPage(std::string_view address) override;

    // For the test driver, which works the real windows from inside the process.
    [[nodiscard]] HWND windowHandle(WindowId window) const;
    // Looks a control up by its name within the window that WindowId names.
    [[nodiscard]] HWND controlHandle(WindowId window, std::string_view control) const;
    [[nodiscard]] WindowId windowOf(HWND handle) const;
    // The list a list box draws its rows from; none before showList.
    [[nodiscard]] const WordList* shownList(WindowId window, std::string_view control) const;

    [[nodiscard]] HINSTANCE instance() const noexcept { return instance_; }
    [[nodiscard]] PlatformEvents* sink() const noexcept { return sink_; }

  private:
    static LRESULT CALLBACK taskProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Maps an id to the window it owns, through windows_.
    NativeWindow* find(WindowId window) const;
    // Esc, Tab and Shift+Tab for the program's windows; true when the message was consumed.
    bool keyboardHandled(MSG& message);
    void dispatch(MSG& message);
    void runNextTask();

    HINSTANCE instance_;
    // Borrowed, not owned; null until setEventSink, so anything that reads it must allow for none.
    PlatformEvents* sink_ = nullptr;
    HWND hiddenOwner_ = nullptr;
    HWND taskWindow_ = nullptr;
    // Starts at kNoWindow, the id that stands for no window.
    WindowId lastId_ = kNoWindow;
    // Owns each native window; erasing an entry destroys its NativeWindow.
    std::map<WindowId, std::unique_ptr<NativeWindow>> windows_;
    // Tasks given to post, each a std::function that owns its captures until it runs.
    std::deque<std::function<void()>> tasks_;
};

}  // namespace quillmora::win32
