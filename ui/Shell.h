#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CombineRules.h"
#include "core/RandomIndexSource.h"
#include "core/Text.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/MessageBoxService.h"
#include "ui/Platform.h"
#include "ui/WindowDeclaration.h"
#include "ui/WindowHandlers.h"

namespace quillmora {

// Makes the handlers of a window instance once the platform has created it.
using HandlersFactory = std::function<std::shared_ptr<WindowHandlers>(WindowId)>;

// The frame every window runs in: the set of window instances, modal loading with its nested
// loop, destruction by request, close requests, quitting when no window is left, and the
// services the handlers use. It also holds what lives as long as the program: the rules of
// combination and the random source.
class Shell final : public PlatformEvents, public MessageBoxService {
  public:
    explicit Shell(Platform& platform);
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    [[nodiscard]] Platform& platform() noexcept { return platform_; }
    [[nodiscard]] CombineRules& rules() noexcept { return rules_; }
    [[nodiscard]] RandomIndexSource& randomSource() noexcept { return randomSource_; }

    // Start-up: creates the unowned main window, fires its created event and shows it. The
    // window, or kNoWindow when it cannot be created.
    WindowId openMainWindow(const WindowDeclaration& declaration, const HandlersFactory& make);
    // Runs the event loop until it takes the quit request.
    void runEventLoop();

    // Loads the window as a modal window and returns once it is gone. A window of the same role
    // that is open is brought to the front instead. False when it cannot be created.
    bool loadWindow(const WindowDeclaration& declaration, const HandlersFactory& make);
    // Marks the window and posts its destruction; the calling handler goes on with the window
    // in place.
    void destroyWindow(WindowId window);
    [[nodiscard]] bool exists(WindowId window) const { return windows_.contains(window); }
    [[nodiscard]] std::size_t windowCount() const noexcept { return windows_.size(); }

    using MessageBoxService::showMessageBox;
    // Without a title the box takes the default one.
    MessageBoxResult showMessageBox(std::string_view text, MessageBoxKind kind,
                                    std::string_view title) override;
    // The input box: plain text, nothing masked. Prompt and title are fixed texts (UTF-8); the
    // initial text and the answer are the user's words (code page 936). No answer means Cancel,
    // Esc or the close box.
    std::optional<Text> inputBox(std::string_view prompt, std::string_view title,
                                 const Text& initialText);
    bool showFileDialog(FileDialog& dialog);
    // The entry chosen from a context menu on the control, or nothing.
    std::optional<std::size_t> showContextMenu(WindowId window, const Control& control,
                                               ControlPoint at, const std::vector<MenuItem>& items);
    void pumpEvents();
    void openWebPage(std::string_view address);
    // A message box, the input box, a file dialog or a context menu is open: the windows below
    // it take no input, whatever reaches them.
    [[nodiscard]] bool modalBoxOpen() const noexcept { return modalBoxes_ > 0; }

    // A handler ran out of memory: the program is ending.
    [[nodiscard]] bool outOfMemory() const noexcept { return outOfMemory_; }
    void reportOutOfMemory();

    // PlatformEvents
    void clicked(WindowId window, std::string_view control) override;
    void labelReleased(WindowId window, std::string_view control) override;
    void selectionChanged(WindowId window, std::string_view control,
                          WordList::Position row) override;
    void listKeyPressed(WindowId window, std::string_view control, ListKey key) override;
    void contextMenuRequested(WindowId window, std::string_view control, ControlPoint at) override;
    void filesDropped(WindowId window, std::string_view control,
                      const std::vector<std::filesystem::path>& files) override;
    void closeRequested(WindowId window) override;
    void escapePressed(WindowId window) override;
    bool wordFieldChanging(std::u16string_view text) override;

  private:
    struct Instance {
        std::string role;
        std::shared_ptr<WindowHandlers> handlers;
        bool destroyRequested = false;
        // The windows this modal window disabled, each with the state it had before.
        std::vector<std::pair<WindowId, bool>> disabled;
    };

    WindowId createInstance(const WindowDeclaration& declaration, WindowOwner owner,
                            const HandlersFactory& make);
    void destroyedByRequest(WindowId window);
    void destroyNow(WindowId window);
    // The handlers of a window that takes input now; none for a window that is gone or disabled.
    std::shared_ptr<WindowHandlers> receiver(WindowId window);
    template <class Event>
    void dispatch(WindowId window, Event&& event);
    // For what changes or reads a list box: nothing while a modal box is open.
    template <class Event>
    void dispatchToList(WindowId window, Event&& event);
    // Runs a modal box, counted as open while it runs.
    template <class Box>
    auto whileModal(Box&& box);

    Platform& platform_;
    std::map<WindowId, Instance> windows_;
    bool loopStarted_ = false;
    bool outOfMemory_ = false;
    bool typedTextRefusalPending_ = false;
    int modalBoxes_ = 0;
    WindowId modalWindow_ = kNoWindow;
    CombineRules rules_;
    RandomIndexSource randomSource_;
};

// The program: the main window, the event loop until the main window is gone. The process's
// exit status.
int runProgram(Platform& platform);

}  // namespace quillmora
