/*
 * Tests the Qt platform's modal services: message boxes, the input box, and the save and open file
 * dialogs. Each test registers a handler with whenModalOpens before making the blocking platform
 * call. The handler inspects the open widget and answers it through the window system, and the
 * test then checks the call's result and what the handler recorded. Nested handlers answer the
 * boxes that a file dialog opens itself, and then answer the dialog once it is active again. Some
 * tests click the main window while a box is open and expect events.reports to stay empty.
 */
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"

namespace quillmora::qt {
namespace {

// One row of the message-box table: the kind passed in, the icon and button texts expected for it,
// and what Esc must return for that kind.
struct BoxCase {
    MessageBoxKind kind;
    QMessageBox::Icon icon;
    QStringList buttons;
    MessageBoxResult onEsc;
};

TEST_F(QtPlatformTest, MessageBoxShowsItsKindAndAnswersEscAsThePlatformDoes) {
    const BoxCase cases[] = {
        {MessageBoxKind::Error, QMessageBox::Critical, {"确定"}, MessageBoxResult::Ok},
        {MessageBoxKind::Confirmation,
         QMessageBox::Warning,
         {"确定", "取消"},
         MessageBoxResult::Cancel},
        {MessageBoxKind::Information, QMessageBox::Information, {"确定"}, MessageBoxResult::Ok},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString title;
        // Registered before the call because messageBox does not return until the box is closed;
        // the handler records what it sees into locals captured by reference.
        whenModalOpens([&](QWidget& box) {
            auto& messageBox = static_cast<QMessageBox&>(box);
            icon = messageBox.icon();
            title = messageBox.windowTitle();
            for (QAbstractButton* button : messageBox.buttons()) {
                buttons << button->text();
            }
            EXPECT_EQ(messageBox.text(), QStringLiteral("确定要删除吗？"));
            EXPECT_EQ(messageBox.defaultButton()->text(), QStringLiteral("确定"));
            // Esc is pressed only after everything is recorded. It yields Ok for the one-button
            // kinds and Cancel for the confirmation, as the table says.
            pressKeyThroughWindow(box, Qt::Key_Escape);
        });
        EXPECT_EQ(platform.messageBox("确定要删除吗？", c.kind, "删除"), c.onEsc);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(title, QStringLiteral("删除"));
        // Both lists are sorted because only the set of button texts is asserted, not the order
        // messageBox.buttons() gives.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);

        // Return activates the default button, which was checked above to be 确定, so every kind
        // answers Ok.
        whenModalOpens([](QWidget& box) { pressKeyThroughWindow(box, Qt::Key_Return); });
        EXPECT_EQ(platform.messageBox("x", c.kind, "t"), MessageBoxResult::Ok);
    }
}

TEST_F(QtPlatformTest, MessageBoxBlocksEveryWindowOfTheProgram) {
    const WindowId id = showWindow(mainWindowDeclaration());
    whenModalOpens([&](QWidget& box) {
        // This click goes to the main window while the box is open; the empty events.reports
        // afterwards shows the blocked window took nothing.
        clickThroughWindow(control(id, mainWindow.addMainWord));
        clickButtonWithText(box, QStringLiteral("确定"));
    });
    platform.messageBox("完成", MessageBoxKind::Information, "完成");
    EXPECT_TRUE(events.reports.empty());
}

// What look() reads from an open input box, kept so the test can assert after the box has closed.
struct InputBoxSeen {
    QSize client;
    QString caption;
    QString prompt;
    QString selected;
    QStringList buttons;
};

// Reads size, caption, the prompt label if there is one, and the selected text of the line edit
// named field, and expects that field to hold focus. Each button text gets a trailing * when it is
// the default, and the list is sorted so order does not matter.
InputBoxSeen look(QWidget& dialog) {
    InputBoxSeen seen;
    seen.client = dialog.size();
    seen.caption = dialog.windowTitle();
    if (auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("prompt"))) {
        seen.prompt = prompt->text();
    }
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("field"));
    seen.selected = field->selectedText();
    EXPECT_EQ(dialog.focusWidget(), field);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        seen.buttons << button->text() + (button->isDefault() ? "*" : "");
    }
    seen.buttons.sort();
    return seen;
}

TEST_F(QtPlatformTest, InputBoxHasBothLayoutsInDialogUnitsOfNinePointSongti) {
    const WindowId id = showWindow(mainWindowDeclaration());
    // WithPrompt layout with an initial text, so the first pass checks the larger layout and that
    // the initial text starts fully selected.
    InputBoxRequest request{.caption = "添加词语",
                            .prompt = "请输入词语：",
                            .layout = InputBoxLayout::WithPrompt,
                            .initialText = "\xD6\xF7"};
    InputBoxSeen seen;
    whenModalOpens([&](QWidget& dialog) {
        seen = look(dialog);
        // The main window takes nothing while the box is open.
        clickThroughWindow(control(id, mainWindow.addMainWord));
        // Return takes the default button, 确认输入(&O), so the initial text comes back unchanged.
        pressKeyThroughWindow(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(platform.inputBox(request), Text("\xD6\xF7"));
    EXPECT_EQ(seen.client, QSize(378, 138));
    EXPECT_EQ(seen.caption, QStringLiteral("添加词语"));
    EXPECT_EQ(seen.prompt, QStringLiteral("请输入词语："));
    EXPECT_EQ(seen.selected, QStringLiteral("主"));
    EXPECT_EQ(seen.buttons, (QStringList{"取消(&C)", "确认输入(&O)*"}));
    EXPECT_TRUE(events.reports.empty());

    // The second pass reuses the request with the Compact layout and no initial text. No prompt
    // label is found there, so seen.prompt stays empty, and Esc cancels, giving nullopt.
    request.layout = InputBoxLayout::Compact;
    request.initialText.clear();
    whenModalOpens([&](QWidget& dialog) {
        seen = look(dialog);
        pressKeyThroughWindow(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(platform.inputBox(request), std::nullopt);
    EXPECT_EQ(seen.client, QSize(321, 84));
    EXPECT_EQ(seen.prompt, QString());
}

TEST_F(QtPlatformTest, InputBoxTakesChineseFromTheInputMethodAndAnEmptyField) {
    // Layout and initialText keep their defaults.
    const InputBoxRequest request{.caption = "添加词语", .prompt = "请输入词语："};
    whenModalOpens([](QWidget& dialog) {
        // The words arrive as an input-method commit; the call returns them as Text, compared
        // against a byte string.
        commitText(*dialog.findChild<QLineEdit*>(QStringLiteral("field")),
                   QStringLiteral("长尾词"));
        clickButtonWithText(dialog, QStringLiteral("确认输入(&O)"));
    });
    EXPECT_EQ(platform.inputBox(request), Text("\xB3\xA4\xCE\xB2\xB4\xCA"));

    // Confirming an untouched field returns an empty Text rather than nullopt; only cancelling
    // gives nullopt.
    whenModalOpens(
        [](QWidget& dialog) { clickButtonWithText(dialog, QStringLiteral("确认输入(&O)")); });
    EXPECT_EQ(platform.inputBox(request), Text());

    // Closing the box as the window system does also counts as cancelling.
    whenModalOpens([](QWidget& dialog) { requestClose(dialog); });
    EXPECT_EQ(platform.inputBox(request), std::nullopt);
}

// A Save request with one .txt filter, default extension txt, and overwrite and existence checks
// all on; initialFile is the file the dialog starts on.
FileDialogRequest saveRequest(const std::filesystem::path& initialFile) {
    return {.kind = FileDialogRequest::Kind::Save,
            .title = "选定保存的位置",
            .filters = {{"文本文件（*.txt）", "*.txt"}},
            .initialFile = initialFile,
            .defaultExtension = "txt",
            .fileMustExist = true,
            .overwritePrompt = true,
            .pathMustExist = true};
}

// Types a name into the dialog's file-name edit and confirms it with Return. The ASSERT ends only
// this helper, not the calling test, if the edit is missing.
void typeFileNameAndConfirm(QWidget& dialog, const QString& name) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // As a user would, only once the folder is listed: the dialog selects its initial file
    // when the listing arrives.
    QTest::qWait(300);
    field->setText(name);
    // A short pause so the completer can react to the new text before its popup is looked for.
    QTest::qWait(50);
    // The completer may offer a matching name; Esc closes its list as a user would.
    if (QWidget* offered = QApplication::activePopupWidget()) {
        QTest::keyClick(offered, Qt::Key_Escape);
    }
    pressKeyThroughWindow(*field, Qt::Key_Return);
}

TEST_F(QtPlatformTest, SaveDialogAddsTxtAndAsksBeforeReplacing) {
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    // old.txt exists so that the second pass can trigger the replace question.
    std::ofstream(base / "old.txt") << "x";

    QString title;
    QString filter;
    whenModalOpens([&](QWidget& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        title = files.windowTitle();
        filter = files.selectedNameFilter();
        // The name is typed without an extension; the expected result below shows .txt was added.
        typeFileNameAndConfirm(dialog, QStringLiteral("新"));
    });
    EXPECT_EQ(platform.fileDialog(saveRequest(base / "old.txt")), base / "新.txt");
    EXPECT_EQ(title, QStringLiteral("选定保存的位置"));
    EXPECT_EQ(filter, QStringLiteral("文本文件（*.txt）"));

    // Replacing asks; No keeps the dialog open, Cancel then gives nothing.
    QString question;
    // Three nested handlers: the outer one answers the file dialog, the middle one answers the
    // replace question, and the innermost one runs when the file dialog is active again after No,
    // and cancels it.
    whenModalOpens([&](QWidget& dialog) {
        whenModalOpens([&](QWidget& box) {
            auto& messageBox = static_cast<QMessageBox&>(box);
            question = messageBox.text();
            whenModalOpens([](QWidget& stillOpen) {
                EXPECT_NE(qobject_cast<QFileDialog*>(&stillOpen), nullptr);
                pressKeyThroughWindow(stillOpen, Qt::Key_Escape);
            });
            clickThroughWindow(*messageBox.button(QMessageBox::No));
        });
        typeFileNameAndConfirm(dialog, QStringLiteral("old"));
    });
    // The dialog starts at 新.txt but old is typed; because old.txt exists, the question must name
    // it.
    EXPECT_EQ(platform.fileDialog(saveRequest(base / "新.txt")), std::nullopt);
    EXPECT_TRUE(question.contains(QStringLiteral("old.txt"))) << question.toStdString();
    // Either wording for replacing is accepted.
    EXPECT_TRUE(question.contains(QStringLiteral("替换")) || question.contains("覆盖"))
        << question.toStdString();
}

// The typed path goes into a folder named no that is never created. The refusal box is dismissed
// with Return, then Esc cancels the still-open dialog, so the call gives nullopt.
TEST_F(QtPlatformTest, SaveDialogRefusesAFolderThatDoesNotExist) {
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    bool refused = false;
    whenModalOpens([&](QWidget& dialog) {
        whenModalOpens([&](QWidget& box) {
            refused = qobject_cast<QMessageBox*>(&box) != nullptr;
            whenModalOpens(
                [](QWidget& stillOpen) { pressKeyThroughWindow(stillOpen, Qt::Key_Escape); });
            pressKeyThroughWindow(box, Qt::Key_Return);
        });
        typeFileNameAndConfirm(dialog, QString::fromStdString((base / "no" / "a").string()));
    });
    EXPECT_EQ(platform.fileDialog(saveRequest(base / "x.txt")), std::nullopt);
    EXPECT_TRUE(refused);
}

TEST_F(QtPlatformTest, OpenDialogTakesOnlyAnExistingFileAndSpeaksChinese) {
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    std::ofstream(base / "words.txt") << "x";
    // The request starts in the folder holding words.txt; missing.txt is never created.
    FileDialogRequest request{.kind = FileDialogRequest::Kind::Open,
                              .title = "选择一个内容文件：",
                              .filters = {{"文本文件（*.txt）", "*.txt"}},
                              .initialFolder = base,
                              .fileMustExist = true,
                              .overwritePrompt = true,
                              .pathMustExist = true};
    QStringList buttonTexts;
    QString notFoundSaid;
    whenModalOpens([&](QWidget& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            buttonTexts << button->text();
        }
        // The not-found box follows the attempt to confirm missing.txt. After Return dismisses it,
        // the innermost handler types words.txt into the still-open dialog, and that path is what
        // the call returns.
        whenModalOpens([&](QWidget& notFound) {
            notFoundSaid = messageBoxText(notFound);
            whenModalOpens([](QWidget& stillOpen) {
                typeFileNameAndConfirm(stillOpen, QStringLiteral("words.txt"));
            });
            pressKeyThroughWindow(notFound, Qt::Key_Return);
        });
        typeFileNameAndConfirm(dialog, QStringLiteral("missing.txt"));
    });
    EXPECT_EQ(platform.fileDialog(request), base / "words.txt");
    // The button texts are checked for the Chinese Cancel label.
    EXPECT_TRUE(buttonTexts.contains(QStringLiteral("取消")))
        << buttonTexts.join(',').toStdString();
    EXPECT_TRUE(notFoundSaid.contains(QStringLiteral("missing.txt"))) << notFoundSaid.toStdString();
    EXPECT_TRUE(notFoundSaid.contains(QStringLiteral("找不到")) || notFoundSaid.contains("未找到"))
        << notFoundSaid.toStdString();
}

}  // namespace
}  // namespace quillmora::qt
