/*
 * Drives the widgets under test as a user would, sending input through the QWindow of the
 * top-level window with QTest so that Qt's own routing decides who gets it: disabled widgets and
 * windows blocked by a modal take nothing. Modal boxes are answered asynchronously: whenModalOpens
 * polls with a repeating timer from whatever event loop is running, so a test registers the answer
 * before making the call that opens a blocking box. waitFor instead runs the event loop itself
 * until a condition holds. Failures are reported with ADD_FAILURE and the helper returns, so the
 * test carries on.
 */
#include "tests/qt/QtTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace quillmora::qt {

void clickThroughWindow(QWidget& widget) {
    clickThroughWindow(widget, widget.rect().center());
}

void clickThroughWindow(QWidget& widget, QPoint where) {
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "the window of " << widget.objectName().toStdString() << " is not shown";
        return;
    }
    // The point is mapped into the top-level's coordinates because the click goes to the window,
    // which hit-tests it and routes it to whatever widget lies there.
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, widget.mapTo(top, where));
}

void pressKeyThroughWindow(QWidget& widget, int key, Qt::KeyboardModifiers modifiers) {
    QWidget* top = widget.window();
    if (&widget != top) {
        // The window delivers keys to its focus widget, so focus is moved here first; for a
        // top-level the focus it already has is kept.
        widget.setFocus(Qt::OtherFocusReason);
    }
    QWindow* handle = top->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "the window of " << widget.objectName().toStdString() << " is not shown";
        return;
    }
    QTest::keyClick(handle, static_cast<Qt::Key>(key), modifiers);
}

void commitText(QWidget& field, const QString& text) {
    field.setFocus(Qt::OtherFocusReason);
    // An event with a commit string and no preedit inserts the text at the cursor, as an input
    // method does when a candidate is picked.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&field, &event);
}

void requestClose(QWidget& window) {
    if (QWindow* handle = window.windowHandle()) {
        // Closing the native window goes through the same close event as the title bar's close
        // box; a window that was never shown has no handle and nothing happens.
        handle->close();
    }
}

QWidget* activeModal() {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal that is no longer visible counts as none.
    return modal && modal->isVisible() ? modal : nullptr;
}

void whenModalOpens(const std::function<void(QWidget&)>& answer,
                    std::chrono::milliseconds patience) {
    // Parented to the application so it outlives this call; it deletes itself with deleteLater
    // once it answers or gives up.
    auto* timer = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Polls every 5 ms for as long as it runs.
    timer->setInterval(5);
    // The box whose answer registers this one is still open then; it is not the next one.
    const QPointer<QWidget> openNow = activeModal();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, answer, patience, openNow] {
        QWidget* modal = activeModal();
        // A box that was already open when the answer was registered is skipped; if none was open,
        // openNow is null and the first modal to show is answered.
        if (modal && modal != openNow.data()) {
            timer->stop();
            timer->deleteLater();
            // The timer is stopped and scheduled for deletion before answer runs, because answer
            // may start a nested loop, for example by clicking a button that opens another box,
            // and this timer must not fire again meanwhile.
            answer(*modal);
        } else if (started->elapsed() > patience.count()) {
            timer->stop();
            timer->deleteLater();
            // Past patience with no new modal, the wait fails the test and the timer is removed.
            ADD_FAILURE() << "no modal box or dialog opened";
        }
    });
    timer->start();
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    QElapsedTimer started;
    started.start();
    while (!condition()) {
        if (started.elapsed() > patience.count()) {
            return false;
        }
        // Runs events for up to 10 ms a pass and then checks again; a condition that already holds
        // returns true without running any events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QString messageBoxText(QWidget& box) {
    auto* messageBox = qobject_cast<QMessageBox*>(&box);
    // A dialog that is not a QMessageBox gives an empty string.
    return messageBox ? messageBox->text() : QString();
}

void clickButtonWithText(QWidget& dialog, const QString& text) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Hidden buttons are skipped and the first visible match is clicked through the window, so
        // a disabled button takes nothing.
        if (button->isVisible() && button->text() == text) {
            clickThroughWindow(*button);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString() << " in "
                  << dialog.windowTitle().toStdString();
}

}  // namespace quillmora::qt
