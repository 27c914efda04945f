/*
 * Routes a list box's input to PlatformEvents, tagged with window_ and name_: the Delete, Copy and
 * Paste keys, context menu requests with a point in the view's own coordinates, and local files
 * dropped on it. Other keys and every press but the right button fall through to QListView. Menus
 * from the mouse, the menu key and Shift+F10 all go through requestMenu, which posts the report to
 * the event loop, and menuKeyReported_ ties a keyboard contextMenuEvent to the Key_Menu press that
 * may follow it. Drops are taken only after acceptDroppedFiles and while the view is enabled.
 */
#include "ui/qt/ListBoxView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <filesystem>
#include <utility>
#include <vector>

namespace quillmora::qt {

namespace {

// The local files the drag carries, in its order; none for anything else.
std::vector<std::filesystem::path> localFilesOf(const QMimeData* data) {
    // URLs that are not local files are skipped, so a drag of web links alone gives an empty list
    // and is refused.
    std::vector<std::filesystem::path> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return files;
}

}  // namespace

ListBoxView::ListBoxView(QWidget* parent, PlatformEvents& events, WindowId window, std::string name)
    : QListView(parent), events_(events), window_(window), name_(std::move(name)) {}

void ListBoxView::acceptDroppedFiles() {
    acceptsFiles_ = true;
    // The viewport must accept drops too, since in a scroll area it is the viewport that receives
    // the drag.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Delete)) {
        events_.listKeyPressed(window_, name_, ListKey::Delete);
    } else if (event->matches(QKeySequence::Copy)) {
        events_.listKeyPressed(window_, name_, ListKey::Copy);
    } else if (event->matches(QKeySequence::Paste)) {
        events_.listKeyPressed(window_, name_, ListKey::Paste);
    } else if (event->key() == Qt::Key_Menu ||
               (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // Traced: a keyboard contextMenuEvent set the flag, so the Key_Menu press that follows
        // reads true, opens nothing and clears it; a Key_Menu with no such event before reads
        // false and opens the menu; Shift+F10 always opens one and also clears the flag.
        if (!std::exchange(menuKeyReported_, false) || event->key() != Qt::Key_Menu) {
            requestMenu(keyboardMenuPlace());
        }
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The right press never reaches QListView, so it neither starts a drag selection nor moves
    // focus by itself; a press on empty space leaves the selection as it was.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex row = indexAt(event->position().toPoint());
    if (row.isValid()) {
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    }
    event->accept();
}

void ListBoxView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The point is mapped from the viewport to the view, the same frame keyboardMenuPlace
        // returns.
        requestMenu(viewport()->mapTo(this, event->pos()));
    } else {
        menuKeyReported_ = true;
        requestMenu(keyboardMenuPlace());
    }
    event->accept();
}

QPoint ListBoxView::keyboardMenuPlace() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // A selected row scrolled out of sight fails the intersection test below and sends the menu to
    // the viewport's top-left corner.
    const QRect row = selected.isEmpty() ? QRect() : visualRect(selected.first());
    const QPoint inViewport =
        row.isValid() && viewport()->rect().intersects(row) ? row.bottomLeft() : QPoint(0, 0);
    return viewport()->mapTo(this, inViewport);
}

void ListBoxView::requestMenu(QPoint inView) {
    // Once the click or key is over, as on Windows, where the menu follows the button's release:
    // a menu opened inside the press would find the mouse still held by the list box.
    QMetaObject::invokeMethod(
        this,
        [this, inView] {
            events_.contextMenuRequested(window_, name_, ControlPoint{inView.x(), inView.y()});
        },
        Qt::QueuedConnection);
}

void ListBoxView::dragEnterEvent(QDragEnterEvent* event) {
    // Enter and move apply the same test, so the cursor shows a drop as allowed only where the
    // drop would be taken.
    if (acceptsFiles_ && isEnabled() && !localFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ListBoxView::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsFiles_ && isEnabled() && !localFilesOf(event->mimeData()).empty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ListBoxView::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

void ListBoxView::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> files = localFilesOf(event->mimeData());
    // The test is repeated at the drop, since the view may have been disabled while the drag was
    // held.
    if (!acceptsFiles_ || !isEnabled() || files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    events_.filesDropped(window_, name_, files);
}

}  // namespace quillmora::qt
