// The stories played against the Qt front end under the offscreen platform. Every action goes
// through the window system (QTest on the window), so a disabled button or a window that a
// modal box blocks takes nothing, exactly as for a user. Actions wait in a queue and are
// performed by a short timer whenever the program waits for input in any loop; during a
// combination run they are performed from the run's event pumps.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <limits>
#include <stdexcept>
#include <variant>

#include "tests/qt/QtTestSupport.h"
#include "tests/stories/StoryDriver.h"
#include "ui/Shell.h"
#include "ui/headless/RecordingPlatform.h"
#include "ui/qt/GbkCodec.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtWindow.h"
#include "ui/qt/WordListModel.h"

namespace quillmora::stories {

namespace {

using namespace std::chrono_literals;
using headless::RecordingPlatform;
using headless::UserAction;
using qt::decodeGbk;
using qt::encodeGbk;
using qt::QtPlatform;
using qt::QtWindow;
using qt::WordListModel;

// How long the program may wait for the story's next step before the story is wrong.
constexpr auto kPatience = 3s;

int& applicationArguments(char**& argv) {
    static int argc = 1;
    static char* arguments[] = {const_cast<char*>("stories_qt"), nullptr};
    argv = arguments;
    // One for the whole test program, kept to its end on purpose: Qt does not start twice.
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, arguments);
    }();
    (void)app;
    return argc;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

Text gbk(const QString& text) {
    return encodeGbk(text).value_or(utf8(text));
}

class StoryFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class QtScreen final : public Screen {
  public:
    QtScreen(const QtPlatform& qt, const RecordingPlatform& recorded)
        : qt_(qt), recorded_(recorded) {}

    [[nodiscard]] QtWindow* findWindow(const WindowName& window) const {
        return qt_.window(recorded_.windowOf(window));
    }
    [[nodiscard]] QtWindow& window(const WindowName& window) const {
        QtWindow* found = findWindow(window);
        if (!found) {
            throw StoryFailure("qt: no " + std::string(window.role) + " window is open");
        }
        return *found;
    }
    QWidget& control(const Control& control) const {
        QWidget* widget = window(WindowName{control.window}).control(control.name);
        if (!widget) {
            throw StoryFailure("qt: the " + std::string(control.window) +
                               " window has no control " + std::string(control.name));
        }
        return *widget;
    }

    bool windowShown(const WindowName& window) const override {
        const QtWindow* found = findWindow(window);
        return found && found->isVisible();
    }
    std::string windowCaption(const WindowName& window) const override {
        return utf8(this->window(window).windowTitle());
    }
    bool windowEnabled(const WindowName& window) const override {
        return this->window(window).isEnabled();
    }
    std::string caption(const Control& control) const override {
        QWidget& widget = this->control(control);
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            return utf8(button->text());
        }
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            return utf8(label->text());
        }
        if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
            return utf8(group->title());
        }
        return {};
    }
    bool visible(const Control& control) const override {
        return this->control(control).isVisibleTo(&window(WindowName{control.window}));
    }
    bool enabled(const Control& control) const override {
        // The control's own state, as when its window takes input.
        return this->control(control).isEnabledTo(&window(WindowName{control.window}));
    }
    bool checked(const RadioButton& button) const override {
        auto* widget = qobject_cast<QAbstractButton*>(&control(button));
        return widget && widget->isChecked();
    }
    Text text(const Control& field) const override {
        return gbk(window(WindowName{field.window}).text(field.name));
    }
    std::vector<Text> rows(const ListBox& box) const override {
        control(box);  // a box the window does not have fails the story
        const WordListModel* model = window(WindowName{box.window}).listModel(box.name);
        std::vector<Text> shown;
        if (model) {
            shown.reserve(static_cast<std::size_t>(model->rowCount()));
            for (int row = 0; row < model->rowCount(); ++row) {
                shown.emplace_back(model->rowBytes(row));
            }
        }
        return shown;
    }
    const headless::ShownToUser& shown() const override { return recorded_.shown; }
    std::optional<std::string> clipboard() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr || !data->hasText()) {
            return std::nullopt;
        }
        return utf8(data->text());
    }

  private:
    const QtPlatform& qt_;
    const RecordingPlatform& recorded_;
};

class QtStoryDriver final : public StoryDriver {
  public:
    QtStoryDriver()
        : qt_(applicationArguments(argv_), argv_), recorded_(qt_), screen_(qt_, recorded_) {
        recorded_.afterPump = [this] { onPump(); };
        // A clock that runs fast, so that even a short run pumps often enough for the steps
        // the story takes during it, whatever the speed of the machine.
        recorded_.clockLead = std::chrono::milliseconds(1);
        actor_.setInterval(1);
        // A timer does not fire again while its own timeout runs, and an action may open a box
        // whose loop needs the next one: the action runs from a queued call instead.
        QObject::connect(&actor_, &QTimer::timeout, [this] {
            if (!tickQueued_) {
                tickQueued_ = true;
                QMetaObject::invokeMethod(
                    &actor_,
                    [this] {
                        tickQueued_ = false;
                        onTick();
                    },
                    Qt::QueuedConnection);
            }
        });
    }

    int run() override {
        actor_.start();
        const int status = runProgram(recorded_);
        actor_.stop();
        if (failure_) {
            throw StoryFailure(*failure_);
        }
        if (!empty()) {
            throw StoryFailure("qt: the program ended with " + std::to_string(size()) +
                               " actions of the story left, the first: " + describe(front()));
        }
        return status;
    }
    const Screen& screen() const override { return screen_; }

  private:
    UserAction take() {
        stuckSince_.reset();
        return takeFront();
    }

    // The program waits for input in some loop (a pump is not waiting, unless it opened a
    // context menu, whose own loop waits).
    void onTick() {
        if (acting_) {
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu && !failure_ && !empty()) {
            try {
                if (std::holds_alternative<headless::AnswerContextMenu>(front())) {
                    awaitedReturns_ = recorded_.modalReturns + 1;
                    answerMenu(*menu, std::get<headless::AnswerContextMenu>(take()).entry);
                    return;
                }
                if (std::holds_alternative<headless::Check>(front())) {
                    perform(take());
                    return;
                }
            } catch (const std::exception& error) {
                fail(error.what());
                return;
            }
        }
        if (recorded_.pumpDepth > 0) {
            return;
        }
        if (failure_) {
            endProgram();
            return;
        }
        if (answerFileDialogQuestion() || QApplication::activePopupWidget()) {
            return;
        }
        // An answered box is gone only once its call has returned to the program, and what
        // the program posted (a window's destruction) comes before the user's next step.
        if (recorded_.modalReturns < awaitedReturns_ || recorded_.pendingTasks > 0) {
            return;
        }
        if (empty()) {
            stuck("the program waits for input, but the story has no action left");
            return;
        }
        const UserAction& next = front();
        try {
            if (isWindowInput(next)) {
                perform(take());
            } else if (std::holds_alternative<headless::AnswerMessageBox>(next)) {
                if (auto* box = qobject_cast<QMessageBox*>(qt::activeModal())) {
                    awaitedReturns_ = recorded_.modalReturns + 1;
                    answer(*box, std::get<headless::AnswerMessageBox>(take()).answer);
                } else {
                    stuck("the story answers a message box, but none is open");
                }
            } else if (std::holds_alternative<headless::AnswerInputBox>(next)) {
                QWidget* modal = qt::activeModal();
                if (modal && modal->objectName() == QStringLiteral("inputBox")) {
                    awaitedReturns_ = recorded_.modalReturns + 1;
                    answerInput(*modal, std::get<headless::AnswerInputBox>(take()).answer);
                } else {
                    stuck("the story answers an input box, but none is open");
                }
            } else if (std::holds_alternative<headless::AnswerContextMenu>(next)) {
                stuck("the story answers a context menu, but none is open");
            } else if (std::holds_alternative<headless::AnswerFileDialog>(next)) {
                if (auto* dialog = qobject_cast<QFileDialog*>(qt::activeModal())) {
                    awaitedReturns_ = recorded_.modalReturns + 1;
                    answerFile(*dialog, std::get<headless::AnswerFileDialog>(take()).answer);
                } else {
                    stuck("the story answers a file dialog, but none is open");
                }
            } else {
                stuck("the story says \"" + describe(next) +
                      "\", but the program waits for input in a window");
            }
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }

    // Called after every pump of a combination run.
    void onPump() {
        if (failure_ || empty()) {
            return;
        }
        if (auto* wait = std::get_if<headless::AfterPumps>(&front()); wait && !pumpSegment_) {
            if (--wait->count <= 0) {
                take();
                pumpSegment_ = true;
            }
        }
        try {
            while (pumpSegment_ && !empty() && isWindowInput(front())) {
                perform(take());
            }
        } catch (const std::exception& error) {
            fail(error.what());
        }
        pumpSegment_ = false;
    }

    void perform(const UserAction& action) {
        std::visit([this](const auto& step) { perform(step); }, action);
    }
    // The window that takes a user's input, or null: nothing there to take it, as for a user.
    QtWindow* shownWindow(const WindowName& window) const {
        QtWindow* found = screen_.findWindow(window);
        return found && found->isVisible() ? found : nullptr;
    }
    void perform(const headless::Click& click) {
        if (shownWindow(WindowName{click.control.window})) {
            qt::clickThroughWindow(screen_.control(click.control));
        }
    }
    void perform(const headless::PressEscape& escape) {
        if (QtWindow* window = shownWindow(escape.window)) {
            QWidget* focus = window->focusWidget();
            qt::pressKeyThroughWindow(focus ? *focus : *window, Qt::Key_Escape);
        }
    }
    void perform(const headless::PressAltF4& altF4) {
        if (QtWindow* window = shownWindow(altF4.window)) {
            qt::requestClose(*window);
        }
    }
    void perform(const headless::SelectRow& select) {
        QtWindow* window = shownWindow(WindowName{select.box.window});
        if (!window) {
            return;
        }
        QListView* view = window->listView(select.box.name);
        if (!view) {
            throw StoryFailure("qt: no list box " + std::string(select.box.name));
        }
        const QModelIndex row = view->model()->index(select.row, 0);
        view->scrollTo(row);
        qt::clickThroughWindow(*view->viewport(), view->visualRect(row).center());
    }
    void perform(const headless::TypeText& type) {
        if (shownWindow(WindowName{type.field.window})) {
            this->type(screen_.control(type.field), decodeGbk(type.text));
        }
    }
    void perform(const headless::TypeUnicode& type) {
        if (shownWindow(WindowName{type.box.window})) {
            this->type(
                screen_.control(type.box),
                QString::fromUtf8(type.utf8.data(), static_cast<qsizetype>(type.utf8.size())));
        }
    }
    void perform(const headless::PickItem& pick) {
        if (shownWindow(WindowName{pick.box.window})) {
            this->pick(screen_.control(pick.box), pick.index);
        }
    }
    void perform(const headless::PressListKey& press) {
        QListView* view = shownListView(press.box);
        if (!view) {
            return;
        }
        switch (press.key) {
            case ListKey::Delete:
                qt::pressKeyThroughWindow(*view, Qt::Key_Delete);
                return;
            case ListKey::Copy:
                qt::pressKeyThroughWindow(*view, Qt::Key_C, Qt::ControlModifier);
                return;
            case ListKey::Paste:
                qt::pressKeyThroughWindow(*view, Qt::Key_V, Qt::ControlModifier);
                return;
        }
    }
    void perform(const headless::OpenContextMenu& open) {
        QListView* view = shownListView(open.box);
        if (!view) {
            return;
        }
        if (!open.row) {
            qt::pressKeyThroughWindow(*view, Qt::Key_Menu);
            return;
        }
        const QModelIndex row = view->model()->index(*open.row, 0);
        if (!row.isValid()) {
            throw StoryFailure("qt: cannot " + describe(open));
        }
        view->scrollTo(row);
        QWidget* top = view->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          view->viewport()->mapTo(top, view->visualRect(row).center()));
    }
    // As a file manager's drag does: into the box, over it, and let go.
    void perform(const headless::DropFiles& drop) {
        QListView* view = shownListView(drop.box);
        if (!view) {
            return;
        }
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : drop.files) {
            urls << QUrl::fromLocalFile(
                QFile::decodeName(QByteArray::fromStdString(file.native())));
        }
        data.setUrls(urls);
        QWidget* target = view->viewport();
        const QPoint middle = target->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return;  // the pointer says the box takes no files
        }
        QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
    void perform(const headless::CopyElsewhere& copy) {
        if (copy.utf8) {
            QGuiApplication::clipboard()->setText(QString::fromStdString(*copy.utf8));
        } else {
            auto* picture = new QMimeData;
            picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
            QGuiApplication::clipboard()->setMimeData(picture);
        }
    }
    void perform(const headless::Check& check) { check.check(); }
    // Taken by onTick and onPump, never performed in a window.
    void perform(const headless::AfterPumps& /*step*/) {}
    void perform(const headless::AnswerMessageBox& /*answer*/) {}
    void perform(const headless::AnswerInputBox& /*answer*/) {}
    void perform(const headless::AnswerFileDialog& /*answer*/) {}
    void perform(const headless::AnswerContextMenu& /*answer*/) {}

    QListView* shownListView(const ListBox& box) const {
        QtWindow* window = shownWindow(WindowName{box.window});
        if (!window) {
            return nullptr;
        }
        QListView* view = window->listView(box.name);
        if (!view) {
            throw StoryFailure("qt: no list box " + std::string(box.name));
        }
        return view;
    }

    // Clicks the entry, as the user does; a greyed one takes no click, and the user gives up
    // with Esc. The menu on the screen shows what the program asked for.
    void answerMenu(QMenu& menu, const std::optional<std::string>& entry) {
        std::vector<QAction*> entries;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                entries.push_back(action);
            }
        }
        const std::vector<MenuItem>& asked = recorded_.shown.contextMenus.back();
        EXPECT_EQ(entries.size(), asked.size());
        QAction* chosen = nullptr;
        for (std::size_t i = 0; i < entries.size() && i < asked.size(); ++i) {
            const QString caption = entries[i]->text().section(QLatin1Char('\t'), 0, 0);
            EXPECT_EQ(utf8(caption), asked[i].caption);
            EXPECT_EQ(entries[i]->isEnabled(), asked[i].enabled) << asked[i].caption;
            if (entry && utf8(caption) == *entry) {
                chosen = entries[i];
            }
        }
        if (entry && !chosen) {
            throw StoryFailure("qt: the context menu has no entry \"" + *entry + "\"");
        }
        if (chosen) {
            QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              menu.actionGeometry(chosen).center());
        }
        if (menu.isVisible()) {
            QTest::keyClick(menu.windowHandle(), Qt::Key_Escape);
        }
    }

    // Selects the field's text and puts the new text in its place, as an input method does.
    void type(QWidget& target, const QString& text) {
        auto* field = qobject_cast<QLineEdit*>(&target);
        if (auto* combo = qobject_cast<QComboBox*>(&target)) {
            field = combo->lineEdit();
        }
        if (!field) {
            throw StoryFailure("qt: " + utf8(target.objectName()) + " takes no text");
        }
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        if (text.isEmpty()) {
            qt::pressKeyThroughWindow(*field, Qt::Key_Backspace);
        } else {
            qt::commitText(*field, text);
        }
    }

    // Opens the drop-down list with a click and clicks the entry.
    void pick(QWidget& target, int index) {
        auto* combo = qobject_cast<QComboBox*>(&target);
        if (!combo || index >= combo->count()) {
            throw StoryFailure("qt: " + utf8(target.objectName()) + " has no entry " +
                               std::to_string(index));
        }
        acting_ = true;
        qt::clickThroughWindow(*combo, QPoint(combo->width() - 6, combo->height() / 2));
        QAbstractItemView* list = combo->view();
        const bool opened = qt::waitFor([&] { return list->isVisible(); }, 2s);
        if (opened) {
            QTest::qWait(30);  // the list ignores a click that follows its opening too closely
            const QModelIndex entry = combo->model()->index(index, 0);
            qt::clickThroughWindow(*list->viewport(), list->visualRect(entry).center());
            qt::waitFor([&] { return !list->isVisible(); }, 2s);
        }
        acting_ = false;
        if (!opened) {
            throw StoryFailure("qt: the drop-down list of " + utf8(combo->objectName()) +
                               " did not open");
        }
    }

    void answer(QMessageBox& box, MessageBoxAnswer answer) {
        if (answer == MessageBoxAnswer::Escape) {
            qt::pressKeyThroughWindow(box, Qt::Key_Escape);
            return;
        }
        qt::clickButtonWithText(
            box, answer == MessageBoxAnswer::Ok ? QStringLiteral("确定") : QStringLiteral("取消"));
    }

    void answerInput(QWidget& dialog, const std::optional<Text>& answer) {
        if (!answer) {
            qt::clickThroughWindow(*dialog.findChild<QPushButton*>(QStringLiteral("cancel")));
            return;
        }
        type(*dialog.findChild<QLineEdit*>(QStringLiteral("field")), decodeGbk(*answer));
        qt::clickThroughWindow(*dialog.findChild<QPushButton*>(QStringLiteral("ok")));
    }

    void answerFile(QFileDialog& dialog, const std::optional<std::filesystem::path>& answer) {
        if (!answer) {
            qt::pressKeyThroughWindow(dialog, Qt::Key_Escape);
            return;
        }
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        acting_ = true;
        // As a user would, once the folder is listed: the dialog selects its initial file
        // when the listing arrives.
        QTest::qWait(200);
        field->setText(QString::fromStdString(answer->string()));
        QTest::qWait(30);
        if (QWidget* offered = QApplication::activePopupWidget()) {
            QTest::keyClick(offered, Qt::Key_Escape);
        }
        acting_ = false;
        answering_ = &dialog;
        qt::pressKeyThroughWindow(*field, Qt::Key_Return);
    }

    // The file dialog's own questions while the story's file is being confirmed: a file that
    // exists is replaced, since the user named it; a name the dialog refuses (a folder that
    // does not exist) makes the user give up the dialog. True while the answer is under way.
    bool answerFileDialogQuestion() {
        if (!answering_ || !answering_->isVisible()) {
            answering_ = nullptr;
            refused_ = false;
            return false;
        }
        QWidget* modal = qt::activeModal();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                qt::clickThroughWindow(*yes);
            } else {
                refused_ = true;
                qt::pressKeyThroughWindow(*box, Qt::Key_Return);
            }
        } else if (modal == answering_.data() && refused_) {
            refused_ = false;
            qt::pressKeyThroughWindow(*modal, Qt::Key_Escape);
        }
        return true;
    }

    void stuck(const std::string& why) {
        if (!stuckSince_) {
            stuckSince_ =
                QDeadlineTimer(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
        } else if (stuckSince_->hasExpired()) {
            fail("qt: " + why);
        }
    }

    void fail(const std::string& why) {
        if (!failure_) {
            failure_ = why;
        }
        endProgram();
    }

    // After a failure the program is taken down: boxes are closed and the loops quit.
    void endProgram() {
        if (auto* dialog = qobject_cast<QDialog*>(qt::activeModal())) {
            dialog->reject();
            return;
        }
        qt_.postQuit();
    }

    char** argv_ = nullptr;
    QtPlatform qt_;
    RecordingPlatform recorded_;
    QtScreen screen_;
    QTimer actor_;
    std::optional<QDeadlineTimer> stuckSince_;
    std::optional<std::string> failure_;
    QPointer<QFileDialog> answering_;
    bool refused_ = false;
    bool pumpSegment_ = false;
    bool acting_ = false;
    bool tickQueued_ = false;
    int awaitedReturns_ = 0;
};

}  // namespace

std::unique_ptr<StoryDriver> makeStoryDriver() {
    return std::make_unique<QtStoryDriver>();
}

}  // namespace quillmora::stories
