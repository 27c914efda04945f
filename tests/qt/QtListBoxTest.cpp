// The list boxes' own input on real widgets: the keys, the context menu, dropped files, and
// the platform's menu and clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"

namespace quillmora::qt {
namespace {

using Reports = std::vector<std::string>;

// Shows the real main window with "a", "b" and "c" in the main-word box, so each test starts from
// three rows and no reports.
class QtListBoxTest : public QtPlatformTest {
  protected:
    QtListBoxTest() {
        for (const char* word : {"a", "b", "c"}) {
            words.append(word);
        }
        main = showWindow(mainWindowDeclaration());
        platform.showList(main, mainWindow.mainWords.name, words);
    }
    // The main-word control is a QListView on this platform; keys and mouse events go to it or to
    // its viewport.
    QListView& view() { return static_cast<QListView&>(control(main, mainWindow.mainWords)); }

    // Drags local files, and one address that is no file, over the box and lets go.
    bool drop(const QStringList& names) {
        // The URL list always starts with one https address that is no local file, so each drop
        // also shows that non-file URLs are left out.
        QMimeData data;
        QList<QUrl> urls{QUrl(QStringLiteral("https://example.invalid/x"))};
        for (const QString& name : names) {
            urls << QUrl::fromLocalFile(name);
        }
        data.setUrls(urls);
        QWidget* target = view().viewport();
        const QPoint middle = target->rect().center();
        // If the enter event is refused, no drop event is sent and the method gives false.
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return true;
    }

    WordList words;
    WindowId main = kNoWindow;
};

TEST_F(QtListBoxTest, KeysOfTheClipboardAndDelAreReportedOthersMoveTheSelection) {
    const std::string box(mainWindow.mainWords.name);
    pressKeyThroughWindow(view(), Qt::Key_Delete);
    pressKeyThroughWindow(view(), Qt::Key_C, Qt::ControlModifier);
    pressKeyThroughWindow(view(), Qt::Key_Insert, Qt::ControlModifier);
    pressKeyThroughWindow(view(), Qt::Key_V, Qt::ControlModifier);
    pressKeyThroughWindow(view(), Qt::Key_Insert, Qt::ShiftModifier);
    // Del and both forms of copy and of paste are only reported, each under the box's name,
    // without moving the selection.
    EXPECT_EQ(events.reports, (Reports{"del " + box, "copy " + box, "copy " + box, "paste " + box,
                                       "paste " + box}));
    events.reports.clear();
    pressKeyThroughWindow(view(), Qt::Key_Down);
    ASSERT_EQ(events.reports.size(), 1U);
    // Down moves the selection; the report must begin with "selected <box> ", and the position
    // after it is not checked.
    EXPECT_EQ(events.reports[0].rfind("selected " + box + " ", 0), 0U) << events.reports[0];
}

TEST_F(QtListBoxTest, RightClickSelectsTheRowThenAsksForTheMenuOnce) {
    const std::string box(mainWindow.mainWords.name);
    // Row 2 holds "c"; its centre is mapped into the top window so the click goes through the
    // window, as a user's would.
    const QRect row = view().visualRect(view().model()->index(2, 0));
    QWidget* top = view().window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      view().viewport()->mapTo(top, row.center()));
    ASSERT_TRUE(waitFor([&] { return events.reports.size() >= 2; }));
    // Exactly two reports: the selection of row 2 first, then a single menu request.
    ASSERT_EQ(events.reports.size(), 2U);
    EXPECT_EQ(events.reports[0], "selected " + box + " 2");
    EXPECT_EQ(events.reports[1].rfind("menu " + box + " ", 0), 0U) << events.reports[1];
    events.reports.clear();
    pressKeyThroughWindow(view(), Qt::Key_Menu);
    ASSERT_TRUE(waitFor([&] { return !events.reports.empty(); }));
    // Gives a duplicate menu request time to arrive before checking that there was only one.
    QTest::qWait(50);
    EXPECT_EQ(events.reports.size(), 1U);
}

TEST_F(QtListBoxTest, FilesAreTakenOnlyOnceTheBoxAcceptsThem) {
    // The box has not yet agreed to take files, so the enter event is refused.
    EXPECT_FALSE(drop({QStringLiteral("/tmp/主词.txt")}));
    platform.acceptDroppedFiles(main, mainWindow.mainWords.name);
    // With no file names, only the https address is dragged, which counts as no file.
    EXPECT_FALSE(drop({}));  // an address alone is no file
    EXPECT_TRUE(drop({QStringLiteral("/tmp/主词.txt"), QStringLiteral("/tmp/b.txt")}));
    // One report lists only the file names, in drop order, without the address.
    EXPECT_EQ(events.reports,
              (Reports{"dropped " + std::string(mainWindow.mainWords.name) + " 主词.txt b.txt"}));
}

TEST_F(QtListBoxTest, MenuShowsGreyedEntriesAndReturnsTheOneChosen) {
    const std::vector<MenuItem> items{{.caption = "复制", .shortcut = "Ctrl+C"},
                                      {.caption = "粘贴", .enabled = false},
                                      {.caption = "删除", .startsGroup = true}};
    // Each entry as the open menu showed it: its text, or "-" for a separator, and whether it
    // could be chosen. The menu is gone once it returns.
    std::vector<std::pair<QString, bool>> shown;
    const auto choose = [&](int downs) {
        // showContextMenu does not return while the menu is open, so the timer acts from inside
        // the menu's own loop, records the entries and then picks one.
        QTimer::singleShot(20, [&shown, downs] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown.clear();
            for (const QAction* action : menu->actions()) {
                shown.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(),
                                   action->isEnabled());
            }
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            // Return takes the entry reached by the downs; Escape closes the menu with nothing
            // chosen.
            QTest::keyClick(menu, downs > 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        return platform.showContextMenu(main, mainWindow.mainWords.name, {}, items);
    };
    // Down goes from the first entry over the greyed one and the separator to "删除".
    EXPECT_EQ(choose(2), 2U);
    // A shortcut is shown after a tab in the caption; the separator stays enabled while the greyed
    // entry does not.
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("复制\tCtrl+C"), true},
                                                         {QStringLiteral("粘贴"), false},
                                                         {QStringLiteral("-"), true},
                                                         {QStringLiteral("删除"), true}};
    EXPECT_EQ(shown, expected);
    // Escape chooses nothing, so the result is empty instead of an index.
    EXPECT_EQ(choose(0), std::nullopt);
}

TEST_F(QtListBoxTest, ClipboardCarriesUnicodeTextAndSaysWhenItHoldsNone) {
    // CRLF and a character outside the Basic Multilingual Plane must come back unchanged.
    platform.setClipboardText(u"北京\r\n😀");
    EXPECT_TRUE(platform.clipboardHasText());
    EXPECT_EQ(platform.clipboardText(), std::u16string(u"北京\r\n😀"));
    auto* picture = new QMimeData;  // the clipboard takes it
    picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    // A clipboard holding only an image counts as holding no text, and reading it gives nullopt
    // rather than an empty string.
    EXPECT_FALSE(platform.clipboardHasText());
    EXPECT_EQ(platform.clipboardText(), std::nullopt);
}

}  // namespace
}  // namespace quillmora::qt
