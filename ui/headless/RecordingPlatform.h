#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ui/headless/ForwardingPlatform.h"
#include "ui/headless/ShownToUser.h"

namespace quillmora::headless {

// A front end's platform with what the program showed the user written down, for a story
// driver that plays a script on the real windows: what the windows alone do not tell (a
// message box's kind, the input box's layout, a file dialog's settings), the run's event pumps,
// the modal boxes open and returned, and the tasks the shell posted. A web page is written
// down instead of opened.
class RecordingPlatform final : public ForwardingPlatform {
  public:
    using ForwardingPlatform::ForwardingPlatform;

    ShownToUser shown;
    std::map<std::string, WindowId, std::less<>> windowOfRole;  // the latest window of each role
    long pumps = 0;
    int pumpDepth = 0;         // above 0 while the program pumps its events
    int pendingTasks = 0;      // posted by the shell and not run yet
    int messageBoxesOpen = 0;  // the program's own, not a dialog's questions
    int modalReturns = 0;      // message boxes, input boxes, file dialogs and menus that returned
    std::function<void()> afterPump;
    // Every reading of the clock moves it this much further ahead of the real one, so that even
    // a short run pumps its events often, whatever the speed of the machine.
    std::chrono::steady_clock::duration clockLead{};

    WindowId createWindow(const WindowDeclaration& declaration, WindowOwner owner) override {
        const WindowId window = inner().createWindow(declaration, owner);
        if (window != kNoWindow) {
            windowOfRole[declaration.role] = window;
        }
        return window;
    }
    [[nodiscard]] WindowId windowOf(const WindowName& window) const {
        const auto found = windowOfRole.find(window.role);
        return found != windowOfRole.end() ? found->second : kNoWindow;
    }
    void pumpEvents() override {
        ++pumps;
        ++pumpDepth;
        inner().pumpEvents();
        --pumpDepth;
        if (afterPump) {
            afterPump();
        }
    }
    void post(std::function<void()> task) override {
        ++pendingTasks;
        inner().post([this, task = std::move(task)] {
            --pendingTasks;
            task();
        });
    }
    std::chrono::steady_clock::time_point now() override {
        ahead_ += clockLead;
        return inner().now() + ahead_;
    }
    MessageBoxResult messageBox(std::string_view text, MessageBoxKind kind,
                                std::string_view title) override {
        shown.messageBoxes.push_back({std::string(text), std::string(title), kind});
        const Counted open(messageBoxesOpen);
        const Returned returned(modalReturns);
        return inner().messageBox(text, kind, title);
    }
    std::optional<Text> inputBox(const InputBoxRequest& request) override {
        shown.inputBoxes.push_back(request);
        const Returned returned(modalReturns);
        return inner().inputBox(request);
    }
    std::optional<std::filesystem::path> fileDialog(const FileDialogRequest& request) override {
        shown.fileDialogs.push_back(request);
        const Returned returned(modalReturns);
        return inner().fileDialog(request);
    }
    std::optional<std::size_t> showContextMenu(WindowId window, std::string_view control,
                                               ControlPoint at,
                                               const std::vector<MenuItem>& items) override {
        shown.contextMenus.push_back(items);
        const Returned returned(modalReturns);
        return inner().showContextMenu(window, control, at, items);
    }
    // Written down instead of starting a browser on the test machine.
    void openWebPage(std::string_view address) override { shown.webPages.emplace_back(address); }

  private:
    // Counts what is open for as long as it is.
    class Counted {
      public:
        explicit Counted(int& count) : count_(count) { ++count_; }
        ~Counted() { --count_; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;

      private:
        int& count_;
    };
    // Counts a call once it has returned.
    class Returned {
      public:
        explicit Returned(int& count) : count_(count) {}
        ~Returned() { ++count_; }
        Returned(const Returned&) = delete;
        Returned& operator=(const Returned&) = delete;

      private:
        int& count_;
    };

    std::chrono::steady_clock::duration ahead_{};
};

}  // namespace quillmora::headless
