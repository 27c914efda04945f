// Where the Linux program works: its current folder at start and the first folder of its file
// dialogs. Installed, the program lives in /usr/bin, where the user keeps no words.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"
#include "ui/NativePlatform.h"

namespace quillmora::qt {
namespace {

std::filesystem::path pathOf(const QTemporaryDir& folder) {
    return {folder.path().toStdString()};
}

// Sets an environment variable (or unsets it: nullopt) for the span of one test.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnvironment() { set(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The process's current folder for the span of one test.
class ScopedCurrentFolder {
  public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(old_); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

  private:
    std::filesystem::path old_;
};

TEST(StartFolder, IsTheHomeFolderAndNeverAFolderThatIsNotThere) {
    QTemporaryDir home;
    {
        const ScopedEnvironment env("HOME", home.path().toStdString());
        EXPECT_EQ(startFolder(), pathOf(home));
    }
    // HOME unset, relative, or naming a file or nothing: the account's home folder from the
    // password database, whatever HOME said.
    const std::filesystem::path account = [] {
        const ScopedEnvironment env("HOME", std::nullopt);
        return startFolder();
    }();
    ASSERT_TRUE(account.empty() || std::filesystem::is_directory(account)) << account;
    std::ofstream(pathOf(home) / "file") << "x";
    for (const std::string& bad : {std::string("relative"), home.path().toStdString() + "/file",
                                   home.path().toStdString() + "/missing", std::string()}) {
        SCOPED_TRACE(bad);
        const ScopedEnvironment env("HOME", bad);
        EXPECT_EQ(startFolder(), account);
    }
}

FileDialogRequest openRequest() {
    return {.kind = FileDialogRequest::Kind::Open,
            .title = "选择一个内容文件：",
            .filters = {{"文本文件（*.txt）", "*.txt"}},
            .fileMustExist = true,
            .overwritePrompt = true,
            .pathMustExist = true};
}

// Shows the dialog, notes the folder it opened in and gives `answer`, if any, as a typed
// name; Esc otherwise.
std::optional<std::filesystem::path> showAndAnswer(QtPlatform& platform,
                                                   const FileDialogRequest& request,
                                                   QString& openedIn,
                                                   const std::optional<QString>& answer) {
    whenModalOpens([&](QWidget& dialog) {
        openedIn = static_cast<QFileDialog&>(dialog).directory().absolutePath();
        QTest::qWait(300);  // the listing, as a user would see it
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (answer && field != nullptr) {
            field->setText(*answer);
            pressKeyThroughWindow(*field, Qt::Key_Return);
        } else {
            pressKeyThroughWindow(dialog, Qt::Key_Escape);
        }
    });
    return platform.fileDialog(request);
}

TEST_F(QtPlatformTest, DialogsOpenInTheCurrentFolderThenWhereTheLastFileWasChosen) {
    QTemporaryDir home;
    QTemporaryDir words;
    std::ofstream(pathOf(words) / "主词.txt") << "x";
    const ScopedCurrentFolder current(pathOf(home));
    QString openedIn;

    // No file and no folder of its own: the current folder, not Qt's memory of another run.
    EXPECT_EQ(showAndAnswer(platform, openRequest(), openedIn, std::nullopt), std::nullopt);
    EXPECT_EQ(openedIn, home.path());

    // A cancelled dialog changes nothing; a file chosen elsewhere moves the next dialogs there,
    // the save dialog too, while the current folder stays.
    const QString chosen = words.path() + QStringLiteral("/主词.txt");
    EXPECT_EQ(showAndAnswer(platform, openRequest(), openedIn, chosen), pathOf(words) / "主词.txt");
    EXPECT_EQ(openedIn, home.path());
    FileDialogRequest save = openRequest();
    save.kind = FileDialogRequest::Kind::Save;
    save.defaultExtension = "txt";
    EXPECT_EQ(showAndAnswer(platform, save, openedIn, QStringLiteral("组合")),
              pathOf(words) / "组合.txt");
    EXPECT_EQ(openedIn, words.path());
    EXPECT_EQ(std::filesystem::current_path(), pathOf(home));

    // That folder removed since: the current folder again.
    ASSERT_TRUE(words.remove());
    showAndAnswer(platform, openRequest(), openedIn, std::nullopt);
    EXPECT_EQ(openedIn, home.path());

    // A folder or file of the dialog's own still decides.
    QTemporaryDir own;
    FileDialogRequest withFolder = openRequest();
    withFolder.initialFolder = pathOf(own);
    showAndAnswer(platform, withFolder, openedIn, std::nullopt);
    EXPECT_EQ(openedIn, own.path());
}

}  // namespace
}  // namespace quillmora::qt
