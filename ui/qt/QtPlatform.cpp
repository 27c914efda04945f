/*
 * Puts the program's windows on Qt Widgets and reports what the user does back to the shell's
 * PlatformEvents sink. Each QtWindow lives in windows_ under the id createWindow gave it, and
 * every later call finds it by that id; a call whose id is unknown does nothing. All window
 * reports pass through GuardedEvents, which drops reports for windows already gone and counts the
 * handlers in progress. destroyWindow therefore only hides a window and parks it in destroyed_,
 * and a queued sweep deletes it once no report is running. runLoop waits on Qt's event queue, and
 * postQuit sets a flag that the loop takes after one more pass over what is queued.
 */
#include "ui/qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTranslator>
#include <QUrl>
#include <algorithm>

#include "ui/qt/FileDialogRunner.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/MessageBoxRunner.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/QtWindow.h"
#include "ui/qt/WordFieldGuard.h"

namespace quillmora::qt {

namespace {

// The explicit size lets the view be a slice of a longer string with no terminating null.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Passes a window's reports to the shell while the window is alive, and counts the reports
// in progress: a destroyed window is deleted only when none is, because every handler that
// can destroy a window runs inside one, with the Qt event handler of some control below it.
class QtPlatform::GuardedEvents final : public PlatformEvents {
  public:
    explicit GuardedEvents(QtPlatform& platform) : platform_(platform) {}

    void clicked(WindowId window, std::string_view control) override {
        report(window, [&](PlatformEvents& sink) { sink.clicked(window, control); });
    }
    void labelReleased(WindowId window, std::string_view control) override {
        report(window, [&](PlatformEvents& sink) { sink.labelReleased(window, control); });
    }
    void selectionChanged(WindowId window, std::string_view control,
                          WordList::Position row) override {
        report(window, [&](PlatformEvents& sink) { sink.selectionChanged(window, control, row); });
    }
    void listKeyPressed(WindowId window, std::string_view control, ListKey key) override {
        report(window, [&](PlatformEvents& sink) { sink.listKeyPressed(window, control, key); });
    }
    void contextMenuRequested(WindowId window, std::string_view control, ControlPoint at) override {
        report(window,
               [&](PlatformEvents& sink) { sink.contextMenuRequested(window, control, at); });
    }
    void filesDropped(WindowId window, std::string_view control,
                      const std::vector<std::filesystem::path>& files) override {
        report(window, [&](PlatformEvents& sink) { sink.filesDropped(window, control, files); });
    }
    void closeRequested(WindowId window) override {
        report(window, [&](PlatformEvents& sink) { sink.closeRequested(window); });
    }
    void escapePressed(WindowId window) override {
        report(window, [&](PlatformEvents& sink) { sink.escapePressed(window); });
    }
    // This carries no window id, so it is not gated on a live window; with no sink, every change
    // is accepted.
    bool wordFieldChanging(std::u16string_view text) override {
        return !platform_.sink_ || platform_.sink_->wordFieldChanging(text);
    }

  private:
    // Each report is dropped when there is no sink or when the window has left windows_, which
    // destroyWindow does at once. Example: a button's click handler destroys its own window.
    // destroyWindow sees a depth of 1 and queues nothing. When the handler returns, Leave brings
    // the depth to 0 and queues the sweep, so the window is deleted in a later loop pass, after
    // the button's Qt handler has unwound.
    template <class Report>
    void report(WindowId window, Report&& forward) {
        if (!platform_.sink_ || !platform_.windows_.contains(window)) {
            return;
        }
        ++platform_.reportDepth_;
        // Leave is a destructor, so the count goes down even if the forwarded call leaves by an
        // exception.
        struct Leave {
            QtPlatform& platform;
            ~Leave() {
                if (--platform.reportDepth_ == 0 && !platform.destroyed_.empty()) {
                    platform.queueSweep();
                }
            }
        } leave{platform_};
        forward(*platform_.sink_);
    }

    QtPlatform& platform_;
};

// Esc in any control of a program window is that window's close request. Keys of the
// message boxes, dialogs and drop-down lists are theirs.
class QtPlatform::EscapeFilter final : public QObject {
  public:
    explicit EscapeFilter(QtPlatform& platform) : platform_(platform) {}

    // The filter is installed on the application, so it sees key presses meant for every object.
    // It takes Esc only on widgets whose top-level window is a program window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !watched->isWidgetType()) {
            return false;
        }
        // Message boxes, dialogs and drop-down popups are not QtWindow, so the cast gives null and
        // they keep their own Esc handling.
        auto* window = dynamic_cast<QtWindow*>(static_cast<QWidget*>(watched)->window());
        // A disabled window takes no input, so Esc passes on rather than becoming its close
        // request.
        if (!window || !window->isEnabled()) {
            return false;
        }
        // reportEscape goes through the guard, so the depth count protects a handler that destroys
        // this window.
        platform_.reportEscape(*window);
        // Consuming the event keeps the focused control from acting on Esc as well.
        return true;
    }

  private:
    QtPlatform& platform_;
};

// The QApplication is created only here, after the member QObjects. It is declared first among the
// members, so it is destroyed last, after every widget.
QtPlatform::QtPlatform(int& argc, char** argv)
    : context_(std::make_unique<QObject>()),
      escapeFilter_(std::make_unique<EscapeFilter>(*this)),
      events_(std::make_unique<GuardedEvents>(*this)) {
    if (!QApplication::instance()) {
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    // The program ends when the shell says so, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Quillmora"));
    QApplication::setDesktopFileName(QStringLiteral("quillmora"));
    QApplication::setWindowIcon(programIcon());
    // Every text of Qt's own dialogs in Chinese, whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    translator_ = std::make_unique<QTranslator>();
    // If the translation file is missing, load fails and Qt's dialogs keep their untranslated
    // texts; nothing else depends on it.
    if (translator_->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator_.get());
    }
    installProgramFonts();
    qApp->installEventFilter(escapeFilter_.get());
    // A never-shown Tool widget. Windows created with WindowOwner::HiddenOwner get it as their Qt
    // parent and so become owned windows rather than free top-level ones.
    hiddenOwner_ = std::make_unique<QWidget>(nullptr, Qt::Tool);
    hiddenOwner_->setObjectName(QStringLiteral("hiddenOwner"));
}

// The order matters. Qt deletes a parent's children with it, so the owned windows are deleted
// first; each leaves its parent, and deleting hiddenOwner_ afterwards does not reach them again.
QtPlatform::~QtPlatform() {
    if (qApp) {
        qApp->removeEventFilter(escapeFilter_.get());
        QApplication::removeTranslator(translator_.get());
    }
    windows_.clear();
    destroyed_.clear();
    hiddenOwner_.reset();
}

void QtPlatform::setEventSink(PlatformEvents* sink) {
    sink_ = sink;
}

WindowId QtPlatform::createWindow(const WindowDeclaration& declaration, WindowOwner owner) {
    // Ids count up from 1, one per call, so a destroyed window's id is not given to the next
    // window.
    const WindowId id = nextId_++;
    QWidget* ownerWidget = owner == WindowOwner::HiddenOwner ? hiddenOwner_.get() : nullptr;
    // Every window reports through events_, so none of its reports bypasses the liveness check and
    // depth count.
    windows_.emplace(id, std::make_unique<QtWindow>(id, declaration, ownerWidget, *events_));
    return id;
}

QtWindow* QtPlatform::window(WindowId window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
}

std::vector<QtWindow*> QtPlatform::windows() const {
    std::vector<QtWindow*> all;
    for (const auto& [id, window] : windows_) {
        all.push_back(window.get());
    }
    return all;
}

void QtPlatform::showWindow(WindowId id) {
    if (QtWindow* shown = window(id)) {
        shown->show();
        // A window manager may have placed it itself, and without one (offscreen, bare
        // Xvfb) nothing activates it.
        shown->centre();
        shown->raise();
        shown->activateWindow();
    }
}

// An unknown id, including one already destroyed, is ignored. Removing the entry at once makes
// window() return null and makes report drop anything the window still sends, while hide() and
// destroyed_ keep the object alive for handlers on the stack.
void QtPlatform::destroyWindow(WindowId id) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) {
        return;
    }
    std::unique_ptr<QtWindow> gone = std::move(found->second);
    windows_.erase(found);
    gone->hide();
    destroyed_.push_back(std::move(gone));
    if (reportDepth_ == 0) {
        queueSweep();
    }
}

void QtPlatform::queueSweep() {
    // At most one sweep is queued at a time; later requests ride on the pending one.
    if (sweepQueued_) {
        return;
    }
    sweepQueued_ = true;
    // Not now: the caller may be inside an event handler of the window's own controls.
    QMetaObject::invokeMethod(
        context_.get(), [this] { sweepDestroyedWindows(); }, Qt::QueuedConnection);
}

void QtPlatform::sweepDestroyedWindows() {
    sweepQueued_ = false;
    // If a report began before the queued call ran, the windows stay. That report's Leave queues
    // another sweep when it ends.
    if (reportDepth_ == 0) {
        destroyed_.clear();
    }
}

void QtPlatform::setWindowEnabled(WindowId id, bool enabled) {
    if (QtWindow* target = window(id)) {
        target->setWindowEnabled(enabled);
    }
}

bool QtPlatform::isWindowEnabled(WindowId id) {
    const QtWindow* target = window(id);
    return target && target->isEnabled();
}

void QtPlatform::bringToFront(WindowId id) {
    QtWindow* target = window(id);
    if (!target) {
        return;
    }
    // A minimized window is restored with showNormal; otherwise it is raised and activated.
    if (target->isMinimized()) {
        target->showNormal();
    } else {
        target->raise();
        target->activateWindow();
    }
}

void QtPlatform::setCaption(WindowId id, std::string_view control, std::string_view text) {
    if (QtWindow* target = window(id)) {
        target->setCaption(control, fromUtf8(text));
    }
}

void QtPlatform::setControlVisible(WindowId id, std::string_view control, bool visible) {
    if (QtWindow* target = window(id)) {
        if (QWidget* widget = target->control(control)) {
            widget->setVisible(visible);
        }
    }
}

void QtPlatform::setControlEnabled(WindowId id, std::string_view control, bool enabled) {
    if (QtWindow* target = window(id)) {
        if (QWidget* widget = target->control(control)) {
            widget->setEnabled(enabled);
        }
    }
}

void QtPlatform::setChecked(WindowId id, std::string_view control, bool checked) {
    if (QtWindow* target = window(id)) {
        target->setChecked(control, checked);
    }
}

bool QtPlatform::isChecked(WindowId id, std::string_view control) {
    const QtWindow* target = window(id);
    return target && target->isChecked(control);
}

Text QtPlatform::controlText(WindowId id, std::string_view control) {
    const QtWindow* target = window(id);
    if (!target) {
        return {};
    }
    // Fields that hold words refuse what GBK cannot hold while the user types, so this holds.
    return wordFieldText(target->text(control));
}

// encodeName turns the field's text into the local file-name bytes, the reverse of decodeName in
// setControlPath. An unknown window or control gives an empty path.
std::filesystem::path QtPlatform::controlPath(WindowId id, std::string_view control) {
    const QtWindow* target = window(id);
    if (!target) {
        return {};
    }
    return {QFile::encodeName(target->text(control)).toStdString()};
}

void QtPlatform::setControlPath(WindowId id, std::string_view control,
                                const std::filesystem::path& path) {
    if (QtWindow* target = window(id)) {
        target->setText(control, QFile::decodeName(QByteArray::fromStdString(path.native())));
    }
}

void QtPlatform::showList(WindowId id, std::string_view control, const WordList& list) {
    if (QtWindow* target = window(id)) {
        target->showList(control, list);
    }
}

void QtPlatform::refreshList(WindowId id, std::string_view control) {
    if (QtWindow* target = window(id)) {
        target->refreshList(control);
    }
}

void QtPlatform::acceptDroppedFiles(WindowId id, std::string_view control) {
    if (QtWindow* target = window(id)) {
        target->acceptDroppedFiles(control);
    }
}

// Returns the index in items of the chosen entry. Example: items A, B with startsGroup, and C give
// actions [A, B, C] with a separator before B; choosing C returns 2. Separators never enter
// actions, so the indices match items. startsGroup on the first item adds no separator. An unknown
// window or control gives nullopt without showing a menu.
std::optional<std::size_t> QtPlatform::showContextMenu(WindowId id, std::string_view control,
                                                       ControlPoint at,
                                                       const std::vector<MenuItem>& items) {
    QtWindow* target = window(id);
    QWidget* widget = target ? target->control(control) : nullptr;
    if (!widget) {
        return std::nullopt;
    }
    QMenu menu(widget);
    menu.setObjectName(QStringLiteral("contextMenu"));
    std::vector<QAction*> actions;
    for (const MenuItem& item : items) {
        if (item.startsGroup && !actions.empty()) {
            menu.addSeparator();
        }
        QString text = fromUtf8(item.caption);
        if (!item.shortcut.empty()) {
            // Shown at the right of the entry, as the key that does the same.
            text += QLatin1Char('\t') + fromUtf8(item.shortcut);
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(item.enabled);
        actions.push_back(action);
    }
    // exec runs a nested event loop until an entry is chosen or the menu is dismissed. at is in
    // the control's coordinates, so it is mapped to the screen.
    const QAction* chosen = menu.exec(widget->mapToGlobal(QPoint(at.x, at.y)));
    const auto found = std::find(actions.begin(), actions.end(), chosen);
    // A dismissed menu gives null, and so does a disabled entry, which cannot be chosen.
    if (chosen == nullptr || found == actions.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - actions.begin());
}

bool QtPlatform::clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

std::optional<std::u16string> QtPlatform::clipboardText() {
    if (!clipboardHasText()) {
        return std::nullopt;
    }
    return std::u16string(utf16Of(QGuiApplication::clipboard()->text()));
}

void QtPlatform::setClipboardText(std::u16string_view text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

// done is checked before each wait, so a condition already met returns at once. WaitForMoreEvents
// blocks until something arrives, and postQuit's empty call is what wakes it. After the drain
// pass, done is checked again, so a condition met by the drained events wins over the quit.
LoopEnd QtPlatform::runLoop(FunctionRef<bool()> done) {
    bool drainedBeforeQuit = false;
    for (;;) {
        if (done()) {
            return LoopEnd::ConditionMet;
        }
        if (quitPending_) {
            // As on Windows, the quit request comes after what was queued before it.
            if (!drainedBeforeQuit) {
                drainedBeforeQuit = true;
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                continue;
            }
            // The flag is cleared as it is taken, so one postQuit ends one loop.
            quitPending_ = false;
            return LoopEnd::QuitTaken;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void QtPlatform::pumpEvents() {
    // The quit request is a flag of ours, not an event, so it stays for the loop to take.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The task runs in a later pass of the event loop on the thread that owns context_, never inside
// this call.
void QtPlatform::post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}

void QtPlatform::postQuit() {
    // Several postQuit calls before the loop takes one set the same flag and end a single loop.
    quitPending_ = true;
    // Wakes a loop that waits for events.
    QMetaObject::invokeMethod(
        context_.get(), [] {}, Qt::QueuedConnection);
}

std::chrono::steady_clock::time_point QtPlatform::now() {
    return std::chrono::steady_clock::now();
}

MessageBoxResult QtPlatform::messageBox(std::string_view text, MessageBoxKind kind,
                                        std::string_view title) {
    return runMessageBox(text, kind, title);
}

std::optional<Text> QtPlatform::inputBox(const InputBoxRequest& request) {
    // The dialog's word field asks the sink through the guard, as the windows' combo boxes do.
    return runInputDialog(request, *events_);
}

std::optional<std::filesystem::path> QtPlatform::fileDialog(const FileDialogRequest& request) {
    return fileDialogs_.run(request);
}

void QtPlatform::openWebPage(std::string_view address) {
    QDesktopServices::openUrl(QUrl(fromUtf8(address)));
}

// Going through events_ applies the same liveness check and depth count as every other report.
void QtPlatform::reportEscape(QtWindow& window) {
    events_->escapePressed(window.id());
}

}  // namespace quillmora::qt
