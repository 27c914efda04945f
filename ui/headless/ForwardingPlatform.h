/*
 * Implements every Platform call by relaying it unchanged to a wrapped Platform, so a derived
 * class can intercept single calls while the rest reach the inner platform. The wrapper holds only
 * a reference and no state of its own, so the inner platform's windows, queue and clock are the
 * ones that act. Events that the inner platform reports go straight to whatever sink it was given,
 * not through this wrapper.
 */
#pragma once

#include "ui/Platform.h"

namespace quillmora::headless {

// A Platform that passes every call on to another one. A test or a benchmark derives from it
// and overrides only the calls it watches or answers itself.
class ForwardingPlatform : public Platform {
  public:
    // inner is held by reference and not owned; it must outlive this object.
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    // The sink is registered on the inner platform, which then calls it directly. An override here
    // sees the registration, but it never sees the events themselves.
    void setEventSink(PlatformEvents* sink) override { inner_.setEventSink(sink); }
    WindowId createWindow(const WindowDeclaration& declaration, WindowOwner owner) override {
        return inner_.createWindow(declaration, owner);
    }
    void showWindow(WindowId window) override { inner_.showWindow(window); }
    void destroyWindow(WindowId window) override { inner_.destroyWindow(window); }
    void setWindowEnabled(WindowId window, bool enabled) override {
        inner_.setWindowEnabled(window, enabled);
    }
    bool isWindowEnabled(WindowId window) override { return inner_.isWindowEnabled(window); }
    void bringToFront(WindowId window) override { inner_.bringToFront(window); }
    void setCaption(WindowId window, std::string_view control, std::string_view text) override {
        inner_.setCaption(window, control, text);
    }
    void setControlVisible(WindowId window, std::string_view control, bool visible) override {
        inner_.setControlVisible(window, control, visible);
    }
    void setControlEnabled(WindowId window, std::string_view control, bool enabled) override {
        inner_.setControlEnabled(window, control, enabled);
    }
    void setChecked(WindowId window, std::string_view control, bool checked) override {
        inner_.setChecked(window, control, checked);
    }
    bool isChecked(WindowId window, std::string_view control) override {
        return inner_.isChecked(window, control);
    }
    Text controlText(WindowId window, std::string_view control) override {
        return inner_.controlText(window, control);
    }
    std::filesystem::path controlPath(WindowId window, std::string_view control) override {
        return inner_.controlPath(window, control);
    }
    void setControlPath(WindowId window, std::string_view control,
                        const std::filesystem::path& path) override {
        inner_.setControlPath(window, control, path);
    }
    void showList(WindowId window, std::string_view control, const WordList& list) override {
        inner_.showList(window, control, list);
    }
    void refreshList(WindowId window, std::string_view control) override {
        inner_.refreshList(window, control);
    }
    void acceptDroppedFiles(WindowId window, std::string_view control) override {
        inner_.acceptDroppedFiles(window, control);
    }
    std::optional<std::size_t> showContextMenu(WindowId window, std::string_view control,
                                               ControlPoint at,
                                               const std::vector<MenuItem>& items) override {
        return inner_.showContextMenu(window, control, at, items);
    }
    bool clipboardHasText() override { return inner_.clipboardHasText(); }
    std::optional<std::u16string> clipboardText() override { return inner_.clipboardText(); }
    void setClipboardText(std::u16string_view text) override { inner_.setClipboardText(text); }
    // The inner loop calls done itself, so an override that wraps the condition must keep the
    // callable alive while the loop runs.
    LoopEnd runLoop(FunctionRef<bool()> done) override { return inner_.runLoop(done); }
    void pumpEvents() override { inner_.pumpEvents(); }
    // The task is moved on, so the inner queue holds the only copy.
    void post(std::function<void()> task) override { inner_.post(std::move(task)); }
    void postQuit() override { inner_.postQuit(); }
    // Time comes from the inner platform's clock, so every reading advances whatever clock it
    // keeps.
    std::chrono::steady_clock::time_point now() override { return inner_.now(); }
    MessageBoxResult messageBox(std::string_view text, MessageBoxKind kind,
                                std::string_view title) override {
        return inner_.messageBox(text, kind, title);
    }
    std::optional<Text> inputBox(const InputBoxRequest& request) override {
        return inner_.inputBox(request);
    }
    std::optional<std::filesystem::path> fileDialog(const FileDialogRequest& request) override {
        return inner_.fileDialog(request);
    }
    void openWebPage(std::string_view address) override { inner_.openWebPage(address); }

  protected:
    // Lets a derived class reach the inner platform directly, for example to pass a call on after
    // watching it.
    [[nodiscard]] Platform& inner() const noexcept { return inner_; }

  private:
    // A plain reference: the wrapper can neither replace nor release the platform it forwards to.
    Platform& inner_;
};

}  // namespace quillmora::headless
