#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "ui/Platform.h"
#include "ui/qt/FileDialogRunner.h"

class QApplication;
class QTranslator;
class QWidget;

namespace quillmora::qt {

class QtWindow;

// The Platform over Qt 6 Widgets. It creates and destroys what the shell asks for, reports
// what the user does, and holds no rule of the program.
class QtPlatform final : public Platform {
  public:
    // Starts Qt unless a QApplication exists already (the tests keep one for all cases).
    QtPlatform(int& argc, char** argv);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    void setEventSink(PlatformEvents* sink) override;

    WindowId createWindow(const WindowDeclaration& declaration, WindowOwner owner) override;
    void showWindow(WindowId id) override;
    void destroyWindow(WindowId id) override;
    void setWindowEnabled(WindowId id, bool enabled) override;
    bool isWindowEnabled(WindowId id) override;
    void bringToFront(WindowId id) override;

    void setCaption(WindowId id, std::string_view control, std::string_view text) override;
    void setControlVisible(WindowId id, std::string_view control, bool visible) override;
    void setControlEnabled(WindowId id, std::string_view control, bool enabled) override;
    void setChecked(WindowId id, std::string_view control, bool checked) override;
    bool isChecked(WindowId id, std::string_view control) override;
    Text controlText(WindowId id, std::string_view control) override;
    std::filesystem::path controlPath(WindowId id, std::string_view control) override;
    void setControlPath(WindowId id, std::string_view control,
                        const std::filesystem::path& path) override;
    void showList(WindowId id, std::string_view control, const WordList& list) override;
    void refreshList(WindowId id, std::string_view control) override;

    void acceptDroppedFiles(WindowId id, std::string_view control) override;
    std::optional<std::size_t> showContextMenu(WindowId id, std::string_view control,
                                               ControlPoint at,
                                               const std::vector<MenuItem>& items) override;
    bool clipboardHasText() override;
    std::optional<std::u16string> clipboardText() override;
    void setClipboardText(std::u16string_view text) override;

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

    // For the tests and the screenshots: the live window of that id, or null.
    [[nodiscard]] QtWindow* window(WindowId window) const;
    [[nodiscard]] std::vector<QtWindow*> windows() const;

  private:
    class GuardedEvents;
    class EscapeFilter;

    void reportEscape(QtWindow& window);
    void sweepDestroyedWindows();
    void queueSweep();

    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QObject> context_;  // queued calls run on it
    std::unique_ptr<EscapeFilter> escapeFilter_;
    std::unique_ptr<GuardedEvents> events_;
    std::unique_ptr<QWidget> hiddenOwner_;
    // Declared after the owner: windows it owns go first.
    std::map<WindowId, std::unique_ptr<QtWindow>> windows_;
    // Destroyed windows, hidden and silent, deleted once no handler of theirs is running.
    std::vector<std::unique_ptr<QtWindow>> destroyed_;
    FileDialogRunner fileDialogs_;
    PlatformEvents* sink_ = nullptr;
    WindowId nextId_ = 1;
    int reportDepth_ = 0;
    bool sweepQueued_ = false;
    bool quitPending_ = false;
};

}  // namespace quillmora::qt
