#pragma once

#include <QListView>
#include <string>

#include "ui/Platform.h"

namespace quillmora::qt {

// A list box of the program: it reports the keys, the context menu and the files dropped on it,
// and otherwise moves its selection as a Windows list box does. A right click selects the row
// under the pointer first, so that the menu acts on what the user pointed at.
class ListBoxView final : public QListView {
  public:
    ListBoxView(QWidget* parent, PlatformEvents& events, WindowId window, std::string name);

    // From now on files dragged from the desktop may be dropped here.
    void acceptDroppedFiles();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Where a menu opened from the keyboard goes: below the selected row, or at the top.
    [[nodiscard]] QPoint keyboardMenuPlace() const;
    void requestMenu(QPoint inView);

    PlatformEvents& events_;
    WindowId window_;
    std::string name_;
    bool acceptsFiles_ = false;
    // X11 reports the menu key as a context menu and then as a key: one menu for both.
    bool menuKeyReported_ = false;
};

}  // namespace quillmora::qt
