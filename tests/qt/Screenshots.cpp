// Renders the three windows as the Qt front end draws them, for the README:
// quillmora_screenshots <folder> writes qt-main.png, qt-import.png, qt-rules.png and
// qt-menu.png (the main window with a list box's context menu open). The title bar is drawn
// around each client area with the frame metrics the layout assumes.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

#include "ui/ImportWindow.h"
#include "ui/ImportWindowControls.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/RulesWindow.h"
#include "ui/Shell.h"
#include "ui/qt/GbkCodec.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtWindow.h"
#include "ui/qt/WindowFrame.h"

namespace {

using namespace quillmora;
using namespace quillmora::qt;

WordList wordsOf(std::initializer_list<const char*> words) {
    WordList list;
    for (const char* word : words) {
        list.append(encodeGbk(QString::fromUtf8(word)).value_or(""));
    }
    return list;
}

QImage framed(QWidget& window) {
    const QImage client = window.grab().toImage();
    QImage outer(client.width() + 2 * kFrameBorder,
                 client.height() + 2 * kFrameBorder + kCaptionHeight, QImage::Format_RGB32);
    outer.fill(QColor(0xd4, 0xd0, 0xc8));
    QPainter painter(&outer);
    QLinearGradient caption(0, 0, outer.width(), 0);
    caption.setColorAt(0, QColor(0x0a, 0x24, 0x6a));
    caption.setColorAt(1, QColor(0xa6, 0xca, 0xf0));
    painter.fillRect(QRect(kFrameBorder, kFrameBorder, client.width(), kCaptionHeight - 1),
                     caption);
    painter.setPen(Qt::white);
    QFont font = QApplication::font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(kFrameBorder + 6, kFrameBorder, client.width() - 60, kCaptionHeight - 1),
                     Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawText(QRect(outer.width() - 52, kFrameBorder, 46, kCaptionHeight - 1),
                     Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("_   X"));
    painter.drawImage(kFrameBorder, kFrameBorder + kCaptionHeight, client);
    return outer;
}

bool save(QWidget& window, const QDir& folder, const char* name) {
    QCoreApplication::processEvents();
    return framed(window).save(folder.filePath(QString::fromLatin1(name)));
}

// The main window of the program with the long-tail list's context menu open on its second
// row: the words are pasted as a user would, and the shell opens the menu.
bool saveContextMenu(QtPlatform& platform, const QDir& folder) {
    Shell shell(platform);
    const WindowId main = shell.openMainWindow(mainWindowDeclaration(), [&shell](WindowId id) {
        return std::make_shared<MainWindow>(shell, id);
    });
    QtWindow* window = platform.window(main);
    if (window == nullptr) {
        return false;
    }
    platform.showWindow(main);
    const auto paste = [&](const ListBox& box, const char* words) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(words));
        shell.listKeyPressed(main, box.name, ListKey::Paste);
    };
    paste(mainWindow.mainWords, "北京\n上海\n广州\n深圳");
    paste(mainWindow.longTailWords, "旅游攻略\n天气预报\n美食推荐");
    QListView* view = window->listView(mainWindow.longTailWords.name);
    const QModelIndex row = view->model()->index(1, 0);
    view->setCurrentIndex(row);
    QCoreApplication::processEvents();
    bool saved = false;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        const QImage frame = framed(*window);
        const QPoint origin =
            window->mapToGlobal(QPoint(0, 0)) - QPoint(kFrameBorder, kFrameBorder + kCaptionHeight);
        const QPoint menuAt = menu->pos() - origin;
        QImage shot(std::max(frame.width(), menuAt.x() + menu->width()),
                    std::max(frame.height(), menuAt.y() + menu->height()), QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.drawImage(0, 0, frame);
        painter.drawImage(menuAt, menu->grab().toImage());
        painter.end();
        saved = shot.save(folder.filePath(QStringLiteral("qt-menu.png")));
        menu->close();
    });
    const QRect place = view->visualRect(row);
    const QPoint at = view->viewport()->mapTo(view, place.center());
    shell.contextMenuRequested(main, mainWindow.longTailWords.name, ControlPoint{at.x(), at.y()});
    shell.destroyWindow(main);
    return saved;
}

int takeScreenshots(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QtPlatform platform(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const WordList mainWords = wordsOf({"北京", "上海", "广州", "深圳"});
    const WordList longTailWords = wordsOf({"旅游攻略", "天气预报", "美食推荐"});
    WordList combined;
    for (int m = 0; m < mainWords.count(); ++m) {
        for (int t = 0; t < longTailWords.count(); ++t) {
            combined.append(mainWords.itemAt(m) + longTailWords.itemAt(t));
        }
    }
    const WindowId main = platform.createWindow(mainWindowDeclaration(), WindowOwner::None);
    struct Panel {
        ListBox box;
        Label count;
        const WordList& list;
    };
    for (const Panel& panel :
         {Panel{mainWindow.mainWords, mainWindow.mainWordsCount, mainWords},
          Panel{mainWindow.longTailWords, mainWindow.longTailCount, longTailWords},
          Panel{mainWindow.combined, mainWindow.combinedCount, combined}}) {
        platform.showList(main, panel.box.name, panel.list);
        platform.setControlVisible(main, panel.count.name, true);
        platform.setCaption(main, panel.count.name, std::to_string(panel.list.count()));
    }
    platform.showWindow(main);
    bool saved = save(*platform.window(main), folder, "qt-main.png");

    const WindowId import =
        platform.createWindow(importWindowDeclaration(), WindowOwner::HiddenOwner);
    platform.showWindow(import);
    platform.setControlPath(import, importWindow.mainSource.path.name, "/home/user/主词.txt");
    saved = save(*platform.window(import), folder, "qt-import.png") && saved;
    platform.destroyWindow(import);

    const WindowId rules =
        platform.createWindow(rulesWindowDeclaration(), WindowOwner::HiddenOwner);
    platform.showWindow(rules);
    saved = save(*platform.window(rules), folder, "qt-rules.png") && saved;
    platform.destroyWindow(rules);
    platform.destroyWindow(main);

    saved = saveContextMenu(platform, folder) && saved;
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return takeScreenshots(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmora_screenshots: %s\n", error.what());
        return 1;
    }
}
