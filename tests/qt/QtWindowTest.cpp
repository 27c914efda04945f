/*
 * Checks the Qt platform layer with real, shown windows built from the program's declarations:
 * sizes, places and looks of controls, which input reaches the program and as which report, how
 * radio pairs, list boxes and text fields behave, and that a window destroyed from inside its own
 * event handlers does not bring the program down. Input goes through the support helpers, so Qt's
 * routing decides what arrives, and the expected events are written as RecordedEvents lines. Each
 * test builds its windows afresh through the fixture.
 */
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"

namespace quillmora::qt {
namespace {

using Reports = std::vector<std::string>;

// The client area must have a fixed size, with its minimum equal to its maximum, while centring is
// checked with the outer frame's size against the primary screen; no parent widget means it is a
// top-level window of its own.
TEST_F(QtPlatformTest, WindowHasTheClientAreaOfAFixedWindowsFrameCentredOnTheScreen) {
    const WindowId id = showWindow(mainWindowDeclaration());
    QWidget& window = *platform.window(id);
    EXPECT_EQ(window.size(), QSize(789, 551));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillmora    by Brenvik"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint((screen.width() - 795) / 2, (screen.height() - 583) / 2));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.parentWidget(), nullptr);
    // Activation comes from the window system asynchronously, so it is waited for rather than
    // checked at once.
    EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
}

// The hidden owner is a parent widget that is never shown, yet the window must remain a separate
// top-level dialog rather than be embedded in it.
TEST_F(QtPlatformTest, ModalWindowIsOwnedByTheHiddenOwner) {
    const WindowId id = showWindow(rulesWindowDeclaration(), WindowOwner::HiddenOwner);
    QWidget& window = *platform.window(id);
    ASSERT_NE(window.parentWidget(), nullptr);
    EXPECT_FALSE(window.parentWidget()->isVisible());
    EXPECT_EQ(window.windowType(), Qt::Dialog);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.isWindow());
}

TEST_F(QtPlatformTest, ControlsStandWhereTheirDeclarationPutsThemAndLookAsDeclared) {
    const WindowId id = showWindow(mainWindowDeclaration());
    // geometry is relative to the group box that parents the list, whereas mapTo gives the
    // button's origin in the window's own coordinates.
    EXPECT_EQ(control(id, mainWindow.mainWords).geometry(), QRect(8, 19, 207, 340));
    EXPECT_EQ(control(id, mainWindow.mainWords).parentWidget(),
              &control(id, mainWindow.mainWordsGroup));
    EXPECT_EQ(control(id, mainWindow.addMainWord).mapTo(platform.window(id), QPoint()),
              QPoint(9 + 7, 9 + 366));

    auto& group = static_cast<QGroupBox&>(control(id, mainWindow.mainWordsGroup));
    EXPECT_EQ(group.title(), QStringLiteral("主词："));
    EXPECT_EQ(group.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    auto& count = static_cast<QLabel&>(control(id, mainWindow.mainWordsCount));
    // The window is shown, so a count label that is not visible is hidden by its own declaration.
    EXPECT_FALSE(count.isVisible());
    EXPECT_EQ(count.alignment(), Qt::AlignCenter);
    EXPECT_EQ(count.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(count.font().pixelSize(), 12);
    EXPECT_TRUE(count.font().bold());

    auto& link = static_cast<QLabel&>(control(id, mainWindow.makerLink));
    // QFontInfo reports the face actually matched rather than the one asked for, so these checks
    // hold for what is drawn.
    const QFontInfo linkFace(link.font());
    EXPECT_EQ(linkFace.pixelSize(), 21);
    EXPECT_TRUE(linkFace.bold());
    EXPECT_TRUE(linkFace.underline());
    // "黑体" falls back to a CJK sans face, not to boxes.
    EXPECT_TRUE(QFontMetrics(link.font()).inFont(QChar(0x8BBF))) << linkFace.family().toStdString();
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(QFontInfo(group.font()).family(), QStringLiteral("WenQuanYi Micro Hei"));

    auto& start = static_cast<QPushButton&>(control(id, mainWindow.startCombination));
    EXPECT_TRUE(start.font().bold());
    EXPECT_FALSE(start.autoDefault());
    EXPECT_FALSE(start.isDefault());

    const WindowId import = showWindow(importWindowDeclaration(), WindowOwner::HiddenOwner);
    auto& separator = static_cast<QComboBox&>(control(import, importWindow.mainSource.separator));
    EXPECT_TRUE(separator.isEditable());
    // An editable combo with one item and no current index starts with an empty edit field instead
    // of showing its first item.
    EXPECT_EQ(separator.count(), 1);
    EXPECT_EQ(separator.itemText(0), QStringLiteral("回车符"));
    EXPECT_EQ(separator.currentIndex(), -1);
    EXPECT_EQ(separator.currentText(), QString());

    auto& path = static_cast<QLineEdit&>(control(import, importWindow.mainSource.path));
    EXPECT_GT(path.maxLength(), 1'000'000);

    const QImage plus = static_cast<QLabel&>(control(id, mainWindow.plusSign)).pixmap().toImage();
    EXPECT_EQ(plus.size(), QSize(32, 32));
    EXPECT_TRUE(plus.hasAlphaChannel());
    // The corner of the plus image is fully transparent, while its middle is blue-dominant.
    EXPECT_EQ(qAlpha(plus.pixel(0, 0)), 0);
    const QColor middle = plus.pixelColor(16, 16);
    EXPECT_GT(middle.blue(), 150);
    EXPECT_LT(middle.red(), 100);

    EXPECT_EQ(control(id, mainWindow.makerLink).focusPolicy(), Qt::NoFocus);
    EXPECT_NE(control(id, mainWindow.addMainWord).focusPolicy(), Qt::NoFocus);
}

TEST_F(QtPlatformTest, ProgramSetsOneRadioButtonNeverItsPartner) {
    const WindowId id = showWindow(rulesWindowDeclaration(), WindowOwner::HiddenOwner);
    // Both unchecked: the program may do that, a pair left exclusive would refuse.
    platform.setChecked(id, rulesWindow.sequential.name, false);
    EXPECT_FALSE(platform.isChecked(id, rulesWindow.sequential.name));
    EXPECT_FALSE(platform.isChecked(id, rulesWindow.random.name));
    // Setting random and then sequential leaves both checked, because the program's own calls
    // never uncheck a partner.
    platform.setChecked(id, rulesWindow.random.name, true);
    platform.setChecked(id, rulesWindow.sequential.name, true);
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.sequential.name));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.random.name));
    // Only sequential and mainFirst are left checked, so the clicks below start from a known
    // state.
    platform.setChecked(id, rulesWindow.random.name, false);

    // A click checks the button and unchecks its partner only, not the other pair.
    clickThroughWindow(control(id, rulesWindow.random));
    EXPECT_FALSE(platform.isChecked(id, rulesWindow.sequential.name));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.random.name));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.mainFirst.name));
    EXPECT_FALSE(platform.isChecked(id, rulesWindow.longTailFirst.name));
    clickThroughWindow(control(id, rulesWindow.longTailFirst));
    EXPECT_FALSE(platform.isChecked(id, rulesWindow.mainFirst.name));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.longTailFirst.name));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.random.name));
    // Clicking a radio button that is already checked leaves it checked.
    clickThroughWindow(control(id, rulesWindow.longTailFirst));
    EXPECT_TRUE(platform.isChecked(id, rulesWindow.longTailFirst.name));
}

TEST_F(QtPlatformTest, ClicksReachOnlyEnabledControlsOfEnabledWindows) {
    const WindowId id = showWindow(mainWindowDeclaration());
    clickThroughWindow(control(id, mainWindow.addMainWord));
    EXPECT_EQ(events.reports, (Reports{reported("clicked", mainWindow.addMainWord)}));

    platform.setControlEnabled(id, mainWindow.addMainWord.name, false);
    clickThroughWindow(control(id, mainWindow.addMainWord));
    // The control is enabled again before the window is disabled, so only the window's state
    // blocks the input below.
    platform.setControlEnabled(id, mainWindow.addMainWord.name, true);
    platform.setWindowEnabled(id, false);
    EXPECT_FALSE(platform.isWindowEnabled(id));
    // The click, the Esc key and the close request are all swallowed by the disabled window, so
    // reports still hold only the first click.
    clickThroughWindow(control(id, mainWindow.addMainWord));
    pressKeyThroughWindow(control(id, mainWindow.addMainWord), Qt::Key_Escape);
    requestClose(*platform.window(id));
    EXPECT_EQ(events.reports, (Reports{reported("clicked", mainWindow.addMainWord)}));

    platform.setWindowEnabled(id, true);
    clickThroughWindow(control(id, mainWindow.addMainWord));
    EXPECT_EQ(events.reports, (Reports{reported("clicked", mainWindow.addMainWord),
                                       reported("clicked", mainWindow.addMainWord)}));
}

TEST_F(QtPlatformTest, EscFromAnyControlAndTheCloseBoxAreReportedNotActedOn) {
    const WindowId id = showWindow(mainWindowDeclaration());
    const WindowId import = showWindow(importWindowDeclaration(), WindowOwner::HiddenOwner);
    const WindowId rules = showWindow(rulesWindowDeclaration(), WindowOwner::HiddenOwner);
    const std::pair<WindowId, Control> controls[] = {{id, mainWindow.mainWords},
                                                     {id, mainWindow.addMainWord},
                                                     {import, importWindow.mainSource.separator},
                                                     {import, importWindow.mainSource.path},
                                                     {rules, rulesWindow.sequential}};
    // Esc is reported as a bare "esc" from every control in each of the three windows, with no
    // window or control named.
    for (const auto& [window, name] : controls) {
        pressKeyThroughWindow(control(window, name), Qt::Key_Escape);
    }
    requestClose(*platform.window(id));
    EXPECT_EQ(events.reports, (Reports{"esc", "esc", "esc", "esc", "esc", "close"}));
    // The close request is only reported, and the window stays on screen until the program acts on
    // it.
    EXPECT_TRUE(platform.window(id)->isVisible());
    // Enter clicks no button.
    pressKeyThroughWindow(control(id, mainWindow.addMainWord), Qt::Key_Return);
    // Six lines are still there, so Return produced no "clicked".
    EXPECT_EQ(events.reports.size(), 6U);
}

TEST_F(QtPlatformTest, LinkLabelReportsAReleaseOverItOnly) {
    const WindowId id = showWindow(mainWindowDeclaration());
    QWidget& link = control(id, mainWindow.makerLink);
    // A press and release both inside the link give the one "released" line; a press inside with
    // the release 200 pixels below, and a right click, give none.
    clickThroughWindow(link);
    QWindow* handle = link.window()->windowHandle();
    const QPoint inside = link.mapTo(link.window(), link.rect().center());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inside + QPoint(0, 200));
    QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier, inside);
    EXPECT_EQ(events.reports, (Reports{reported("released", mainWindow.makerLink)}));
}

TEST_F(QtPlatformTest, DestroyingAWindowInsideItsOwnClickIsSafeAndSilencesIt) {
    const WindowId id = showWindow(mainWindowDeclaration());
    QPointer<QWidget> window = platform.window(id);
    QPointer<QWidget> button = &control(id, mainWindow.addMainWord);
    // The window is destroyed from inside its own click handler, so the platform must forget the
    // id at once yet keep the widgets alive until the click returns.
    events.onClick = [&](std::string_view) {
        platform.destroyWindow(id);
        // The rest of the handler runs with the window gone from the screen, and a nested
        // pump must not delete the button whose click is still on the stack.
        EXPECT_FALSE(window->isVisible());
        platform.pumpEvents();
        EXPECT_FALSE(button.isNull());
    };
    clickThroughWindow(*button);
    EXPECT_EQ(platform.window(id), nullptr);
    // The QWidget is only deleted later by the event loop, which the QPointer going null shows.
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_EQ(events.reports, (Reports{reported("clicked", mainWindow.addMainWord)}));
}

TEST_F(QtPlatformTest, CloseRequestThatDestroysTheWindowDuringANestedPumpIsSafe) {
    const WindowId id = showWindow(mainWindowDeclaration());
    QPointer<QWidget> window = platform.window(id);
    // A long handler pumping events, as a combination run does; the close box is used
    // meanwhile and the shell destroys the window at once.
    events.onClick = [&](std::string_view) {
        // The posted close request runs in one of the nested pumps, and onClose destroys the
        // window while this click handler is still on the stack; the widget must survive until the
        // handler returns.
        platform.post([&] { requestClose(*window); });
        platform.pumpEvents();
        platform.pumpEvents();
        EXPECT_FALSE(window.isNull());
    };
    events.onClose = [&] { platform.destroyWindow(id); };
    clickThroughWindow(control(id, mainWindow.addMainWord));
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_EQ(events.reports, (Reports{reported("clicked", mainWindow.addMainWord), "close"}));
}

// numberedList(3) gives word0, word1 and word2 in order; the names are distinct by construction,
// so each is added as new.
WordList numberedList(int count) {
    WordList list;
    list.reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
        list.appendKnownNew("word" + std::to_string(i));
    }
    return list;
}

TEST_F(QtPlatformTest, ListBoxShowsAMillionWordsAtOnceWithoutCopyingThem) {
    const WordList words = numberedList(1'000'000);
    const WindowId id = showWindow(mainWindowDeclaration());
    QElapsedTimer clock;
    clock.start();
    platform.showList(id, mainWindow.mainWords.name, words);
    auto* view = platform.window(id)->listView(mainWindow.mainWords.name);
    // The first rows are laid out and painted by the next pass of the event loop.
    EXPECT_TRUE(
        waitFor([&] { return view->indexAt(QPoint(5, 5)).isValid(); }, std::chrono::seconds(5)));
    // Painting is forced synchronously, so the time measured includes the first paint.
    view->repaint();
    const qint64 shownAfter = clock.elapsed();
    EXPECT_EQ(view->model()->rowCount(), 1'000'000);
    EXPECT_EQ(view->model()->index(999'999, 0).data().toString(), QStringLiteral("word999999"));
    // The time is printed for information only; no limit is asserted.
    std::cout << "a list box of 1,000,000 words painted in " << shownAfter << " ms\n";
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(QtPlatformTest, ListBoxKeepsSelectionAndScrollWhileItsListChanges) {
    WordList words = numberedList(200);
    const WindowId id = showWindow(mainWindowDeclaration());
    platform.showList(id, mainWindow.mainWords.name, words);
    auto* view = platform.window(id)->listView(mainWindow.mainWords.name);
    // The scroll bar gets its range only after layout, so the test waits until row 50 can be
    // scrolled to.
    ASSERT_TRUE(waitFor([&] { return view->verticalScrollBar()->maximum() > 50; }));
    view->verticalScrollBar()->setValue(50);
    const QRect row60 = view->visualRect(view->model()->index(60, 0));
    clickThroughWindow(*view->viewport(), row60.center());
    ASSERT_EQ(events.reports, (Reports{reported("selected", mainWindow.mainWords) + " 60"}));
    // The test selects row 60 in the list itself, as the program would after the selection report.
    words.select(60);

    for (int i = 0; i < 5000; ++i) {
        words.appendKnownNew("more" + std::to_string(i));
    }
    platform.refreshList(id, mainWindow.mainWords.name);
    EXPECT_EQ(view->model()->rowCount(), 5200);
    // 200 rows plus 5000 appended give 5200, and neither the scroll position nor the selection
    // moves.
    EXPECT_EQ(view->verticalScrollBar()->value(), 50);
    EXPECT_EQ(view->selectionModel()->selectedRows().value(0).row(), 60);

    words.removeAt(10);  // above the selection, which moves up with its item
    platform.refreshList(id, mainWindow.mainWords.name);
    EXPECT_EQ(view->model()->rowCount(), 5199);
    EXPECT_EQ(view->verticalScrollBar()->value(), 50);
    // Removing row 10 moves the selected word60 from row 60 to row 59, while the scroll value
    // stays at 50.
    EXPECT_EQ(view->selectionModel()->selectedRows().value(0).row(), 59);
    EXPECT_EQ(view->model()->index(59, 0).data().toString(), QStringLiteral("word60"));

    words.removeAt(59);
    platform.refreshList(id, mainWindow.mainWords.name);
    // Removing row 59 removes the selected item itself, so no selection is left.
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
    words.clear();
    platform.refreshList(id, mainWindow.mainWords.name);
    EXPECT_EQ(view->model()->rowCount(), 0);
    // The program's changes are not the user's: only the click was reported.
    EXPECT_EQ(events.reports, (Reports{reported("selected", mainWindow.mainWords) + " 60"}));
}

TEST_F(QtPlatformTest, TextOfFieldsComesOutAsGbkAndPathsAsNativeNames) {
    const WindowId id = showWindow(importWindowDeclaration(), WindowOwner::HiddenOwner);
    // The text is committed into the combo's inner line edit, where a user would type it.
    commitText(*static_cast<QComboBox&>(control(id, importWindow.mainSource.separator)).lineEdit(),
               QStringLiteral("回车符"));
    // Compared as the program's byte Text rather than as a QString.
    EXPECT_EQ(platform.controlText(id, importWindow.mainSource.separator.name),
              Text("\xBB\xD8\xB3\xB5\xB7\xFB"));

    const std::filesystem::path odd = "/tmp/词 😀/a b.txt";
    platform.setControlPath(id, importWindow.mainSource.path.name, odd);
    // A path with spaces, CJK characters and an emoji comes back unchanged.
    EXPECT_EQ(platform.controlPath(id, importWindow.mainSource.path.name), odd);
    commitText(control(id, importWindow.mainSource.path), QString::fromUtf8("x"));
    // After setControlPath the cursor sits at the end, so the committed "x" is appended to the
    // file name.
    EXPECT_EQ(platform.controlPath(id, importWindow.mainSource.path.name),
              std::filesystem::path("/tmp/词 😀/a b.txtx"));

    platform.setCaption(id, importWindow.mainSource.separatorLabel.name, "1250");
    // The caption is set while the label is hidden, then shown, and it must keep the new text.
    platform.setControlVisible(id, importWindow.mainSource.separatorLabel.name, true);
    EXPECT_EQ(static_cast<QLabel&>(control(id, importWindow.mainSource.separatorLabel)).text(),
              QStringLiteral("1250"));
    EXPECT_TRUE(control(id, importWindow.mainSource.separatorLabel).isVisible());
}

}  // namespace
}  // namespace quillmora::qt
