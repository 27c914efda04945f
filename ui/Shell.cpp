/*
 * Routes each event the platform reports to the handlers of the window it names, and runs the
 * lives of those windows. createInstance registers a window before its handlers exist. dispatch
 * reaches handlers only through receiver, which refuses windows that are gone, marked for
 * destruction or disabled; it turns an allocation failure into a single posted quit. loadWindow
 * disables every other window and runs a nested loop until its window leaves windows_.
 * destroyWindow only marks the window and posts the destruction, while destroyNow does it at once.
 * whileModal counts open boxes so that list events are dropped while one is open.
 */
#include "ui/Shell.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "textio/GbkText.h"
#include "ui/TypedText.h"

namespace quillmora {

namespace {

// The title showMessageBox passes on when the caller gives an empty one.
constexpr std::string_view kDefaultMessageTitle = "信息：";
constexpr std::string_view kDefaultInputCaption = "请输入：";

}  // namespace

// The shell becomes the platform's event sink for its whole life; platform_ is a reference, so the
// platform must outlive it.
Shell::Shell(Platform& platform) : platform_(platform) {
    platform_.setEventSink(this);
}

Shell::~Shell() {
    // Unregistered first, so destroying the remaining windows below reports nothing back into a
    // shell that is being torn down.
    platform_.setEventSink(nullptr);
    // Whatever is still open goes with the program; no handler runs any more.
    while (!windows_.empty()) {
        // Each entry is moved out and erased before the platform destroys the window. A
        // windowDestroyed handler then already sees the window as gone, and the moved shared_ptr
        // keeps the handlers alive until that call returns.
        const auto it = windows_.begin();
        const WindowId window = it->first;
        const auto handlers = std::move(it->second.handlers);
        windows_.erase(it);
        platform_.destroyWindow(window);
        if (handlers) {
            handlers->windowDestroyed();
        }
    }
}

WindowId Shell::createInstance(const WindowDeclaration& declaration, WindowOwner owner,
                               const HandlersFactory& make) {
    // The platform creates the window before any handler is made, so make receives a real id.
    const WindowId window = platform_.createWindow(declaration, owner);
    if (window == kNoWindow) {
        return kNoWindow;
    }
    // The entry starts with null handlers, so receiver drops any event that arrives while make
    // runs.
    windows_[window] = Instance{declaration.role, nullptr, false, {}};
    auto handlers = make(window);
    // The entry is looked up again because make may have removed it; if it did, the handlers it
    // returned are dropped.
    if (const auto it = windows_.find(window); it != windows_.end()) {
        it->second.handlers = std::move(handlers);
    }
    return window;
}

template <class Event>
void Shell::dispatch(WindowId window, Event&& event) {
    const auto handlers = receiver(window);
    if (!handlers) {
        return;
    }
    // The copy keeps the handlers, and the state they hold, alive when the window is destroyed
    // while they run (a close request dispatched by the pump of a combination run).
    try {
        // Only bad_alloc and length_error are caught here, and both end the program through
        // reportOutOfMemory. Any other exception leaves dispatch.
        event(*handlers);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    } catch (const std::length_error&) {
        reportOutOfMemory();
    }
}

std::shared_ptr<WindowHandlers> Shell::receiver(WindowId window) {
    const auto it = windows_.find(window);
    // A window on its way out takes no more input: a second click of 导入！ must not import again.
    if (it == windows_.end() || !it->second.handlers || it->second.destroyRequested) {
        return nullptr;
    }
    // A disabled window takes no input, whatever the platform lets through.
    if (!platform_.isWindowEnabled(window)) {
        return nullptr;
    }
    return it->second.handlers;
}

template <class Event>
void Shell::dispatchToList(WindowId window, Event&& event) {
    // Clicks and selection changes still go through, but any event that reads or changes a list
    // box waits until no box is open.
    if (!modalBoxOpen()) {
        dispatch(window, std::forward<Event>(event));
    }
}

template <class Box>
auto Shell::whileModal(Box&& box) {
    // Open counts the box in its constructor and uncounts it in its destructor, so the count falls
    // back even when box throws. Nested boxes count 2, then 1, then 0.
    struct Open {
        int& count;
        explicit Open(int& c) : count(c) { ++count; }
        ~Open() { --count; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    } open(modalBoxes_);
    return box();
}

WindowId Shell::openMainWindow(const WindowDeclaration& declaration, const HandlersFactory& make) {
    const WindowId window = createInstance(declaration, WindowOwner::None, make);
    if (window == kNoWindow) {
        return kNoWindow;
    }
    // created runs before the window is shown, and it may remove the window; a window that no
    // longer exists is not shown.
    dispatch(window, [](WindowHandlers& h) { h.created(); });
    if (exists(window)) {
        platform_.showWindow(window);
    }
    return window;
}

void Shell::runEventLoop() {
    // Until this is set, destroying the last window posts no quit. An empty or failed start
    // returns here at once instead of entering a loop that would never end.
    loopStarted_ = true;
    if (windows_.empty() || outOfMemory_) {
        return;
    }
    // The condition is never met, so only a quit request ends this loop.
    platform_.runLoop([] { return false; });
}

bool Shell::loadWindow(const WindowDeclaration& declaration, const HandlersFactory& make) {
    for (const auto& [window, instance] : windows_) {
        // One live window per role; a window already marked for destruction does not count, so a
        // new one is loaded in its place.
        if (instance.role == declaration.role && !instance.destroyRequested) {
            platform_.bringToFront(window);
            return true;
        }
    }
    const WindowId window = createInstance(declaration, WindowOwner::HiddenOwner, make);
    if (window == kNoWindow) {
        return false;
    }
    dispatch(window, [](WindowHandlers& h) { h.created(); });
    // created removed the window; the load still counts as done.
    if (!exists(window)) {
        return true;
    }
    platform_.showWindow(window);
    // Every other window is recorded with its state before this load. Example: main is disabled by
    // modal A; B, loaded from A, records main as false and A as true, so destroying B leaves main
    // disabled under A.
    std::vector<std::pair<WindowId, bool>> disabled;
    for (const auto& [other, instance] : windows_) {
        if (other != window) {
            disabled.emplace_back(other, platform_.isWindowEnabled(other));
            platform_.setWindowEnabled(other, false);
        }
    }
    windows_.at(window).disabled = std::move(disabled);

    // modalWindow_ names the innermost modal window and goes back to the outer one when this
    // nested loop ends.
    const WindowId previousModal = std::exchange(modalWindow_, window);
    // The nested loop ends as soon as destroyNow erases the window, or when it takes a quit
    // request.
    const LoopEnd end = platform_.runLoop([this, window] { return !exists(window); });
    modalWindow_ = previousModal;
    if (end == LoopEnd::QuitTaken) {
        // The quit request belongs to the main loop: queue it again so that loop ends too.
        platform_.postQuit();
    }
    return true;
}

void Shell::destroyWindow(WindowId window) {
    // An unknown window is ignored.
    const auto it = windows_.find(window);
    if (it == windows_.end()) {
        return;
    }
    // The mark makes receiver refuse further input at once; the window and its handlers stay until
    // the posted task runs.
    it->second.destroyRequested = true;
    platform_.post([this, window] { destroyedByRequest(window); });
}

void Shell::destroyedByRequest(WindowId window) {
    const auto it = windows_.find(window);
    // Two requests before the task runs post two tasks: the first destroys the window, the second
    // finds nothing. A window closed meanwhile by destroyNow is gone as well.
    if (it == windows_.end() || !it->second.destroyRequested) {
        return;
    }
    it->second.destroyRequested = false;
    destroyNow(window);
}

void Shell::destroyNow(WindowId window) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) {
        return;
    }
    // Moved out and erased before any platform call, so exists() is false from here on; this is
    // what ends loadWindow's nested loop.
    Instance instance = std::move(it->second);
    windows_.erase(it);
    // Re-enable first, so that the window below takes the activation when this one goes.
    for (const auto& [other, wasEnabled] : instance.disabled) {
        // A window this one disabled may have been destroyed in the meantime.
        if (exists(other)) {
            platform_.setWindowEnabled(other, wasEnabled);
        }
    }
    platform_.destroyWindow(window);
    if (instance.handlers) {
        instance.handlers->windowDestroyed();
    }
    // Only the last window, and only once the main loop has started, ends the program.
    if (windows_.empty() && loopStarted_) {
        platform_.postQuit();
    }
}

MessageBoxResult Shell::showMessageBox(std::string_view text, MessageBoxKind kind,
                                       std::string_view title) {
    return whileModal([&] {
        // The box is counted open for as long as the platform call runs.
        return platform_.messageBox(text, kind, title.empty() ? kDefaultMessageTitle : title);
    });
}

std::optional<Text> Shell::inputBox(std::string_view prompt, std::string_view title,
                                    const Text& initialText) {
    InputBoxRequest request;
    // An empty title gives the default caption; an empty prompt gives the compact layout.
    request.caption = std::string(title.empty() ? kDefaultInputCaption : title);
    request.prompt = std::string(prompt);
    request.layout = prompt.empty() ? InputBoxLayout::Compact : InputBoxLayout::WithPrompt;
    request.initialText = initialText;
    return whileModal([&] { return platform_.inputBox(request); });
}

bool Shell::showFileDialog(FileDialog& dialog) {
    return whileModal([&] { return quillmora::showFileDialog(platform_, dialog); });
}

std::optional<std::size_t> Shell::showContextMenu(WindowId window, const Control& control,
                                                  ControlPoint at,
                                                  const std::vector<MenuItem>& items) {
    // The menu is counted as a modal box while it is open.
    const auto chosen =
        whileModal([&] { return platform_.showContextMenu(window, control.name, at, items); });
    // An entry the menu showed greyed is not chosen, whatever the platform says.
    return chosen && *chosen < items.size() && items[*chosen].enabled ? chosen : std::nullopt;
}

void Shell::pumpEvents() {
    platform_.pumpEvents();
}

void Shell::openWebPage(std::string_view address) {
    platform_.openWebPage(address);
}

void Shell::reportOutOfMemory() {
    // Only the first report sets the flag and posts a quit, so repeated failures queue a single
    // quit request.
    if (!outOfMemory_) {
        outOfMemory_ = true;
        platform_.postQuit();
    }
}

bool Shell::wordFieldChanging(std::u16string_view text) {
    // The field takes the change only when GBK holds every character; returning false leaves the
    // field's text as it was.
    const GbkConversion conversion = gbkFromUtf16(text);
    if (conversion.held()) {
        return true;
    }
    // The box opens once the field has finished with the key or the paste, and only once for
    // a burst of them.
    if (!typedTextRefusalPending_) {
        typedTextRefusalPending_ = true;
        // The flag is cleared before the box opens, so a refusal that comes while the box is open
        // posts a new box.
        platform_.post([this, refused = conversion.refused] {
            typedTextRefusalPending_ = false;
            showMessageBox(typedTextRefusedText(refused), MessageBoxKind::Error,
                           kTypedTextRefusedTitle);
        });
    }
    return false;
}

void Shell::clicked(WindowId window, std::string_view control) {
    dispatch(window, [control](WindowHandlers& h) { h.clicked(control); });
}

void Shell::labelReleased(WindowId window, std::string_view control) {
    dispatch(window, [control](WindowHandlers& h) { h.labelReleased(control); });
}

void Shell::selectionChanged(WindowId window, std::string_view control, WordList::Position row) {
    dispatch(window, [control, row](WindowHandlers& h) { h.selectionChanged(control, row); });
}

void Shell::listKeyPressed(WindowId window, std::string_view control, ListKey key) {
    // A list key is dispatched only through dispatchToList, so it is dropped while a modal box is
    // open.
    dispatchToList(window, [control, key](WindowHandlers& h) { h.listKeyPressed(control, key); });
}

void Shell::contextMenuRequested(WindowId window, std::string_view control, ControlPoint at) {
    dispatchToList(window,
                   [control, at](WindowHandlers& h) { h.contextMenuRequested(control, at); });
}

void Shell::filesDropped(WindowId window, std::string_view control,
                         const std::vector<std::filesystem::path>& files) {
    dispatchToList(window,
                   [control, &files](WindowHandlers& h) { h.filesDropped(control, files); });
}

void Shell::closeRequested(WindowId window) {
    // No window of the program asks to stay open, and no handler runs.
    if (exists(window) && platform_.isWindowEnabled(window)) {
        destroyNow(window);
    }
}

void Shell::escapePressed(WindowId window) {
    // Esc closes a window exactly as a close request does.
    closeRequested(window);
}

}  // namespace quillmora
