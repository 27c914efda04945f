/*
 * Builds a Qt open or save dialog from a FileDialogRequest, runs it modally and returns the chosen
 * path, or nothing when it is cancelled or nothing is selected. run sets the options, filters,
 * default suffix and starting folder, then runs a FileDialog whose accept override adds the
 * folder-must-exist and create-prompt checks before Qt may close it. After each path it returns,
 * the runner stores that path's parent folder in lastFolder_, and later requests with no folder or
 * file of their own start there. Paths cross between std::filesystem and Qt through
 * QFile::decodeName and QFile::encodeName, which are inverses of each other.
 */
#include "ui/qt/FileDialogRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

namespace quillmora::qt {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Qt reads a name filter's patterns from the ASCII parentheses at its end; the description
// is shown alone (HideNameFilterDetails), so it appears exactly as the program gives it.
QString nameFilterOf(const FileTypeFilter& filter) {
    // For example, description "文本文件" and pattern "*.txt" give "文本文件 (*.txt)".
    return QStringLiteral("%1 (%2)").arg(fromUtf8(filter.description), fromUtf8(filter.pattern));
}

class FileDialog final : public QFileDialog {
  public:
    explicit FileDialog(const FileDialogRequest& request)
        : QFileDialog(QApplication::activeWindow()), request_(request) {}

    // Only the first selected name is checked; returning without the base accept leaves the dialog
    // open with the typed name still in place.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !mayAccept(QFileInfo(chosen.first()))) {
            return;
        }
        QFileDialog::accept();
    }

  private:
    // The two requests Qt's dialog does not enforce by itself; a refused name keeps the
    // dialog open, as on Windows.
    bool mayAccept(const QFileInfo& file) {
        if (file.isDir()) {
            return true;  // Qt opens the folder
        }
        // The test is on the folder that would hold the name, not on the file, so a new file name
        // in an existing folder passes.
        if (request_.pathMustExist && !file.absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("路径不存在：\n%1\n请检查路径是否正确。")
                                     .arg(QDir::toNativeSeparators(file.absolutePath())));
            return false;
        }
        // Yes accepts the name; No or closing the question keeps the dialog open.
        if (request_.createPrompt && !file.exists()) {
            return QMessageBox::question(
                       this, windowTitle(),
                       QStringLiteral("%1 不存在。\n要创建该文件吗？").arg(file.fileName())) ==
                   QMessageBox::Yes;
        }
        return true;
    }

    // A reference is enough because the dialog lives only inside run, while the request it was
    // built from is still in scope.
    const FileDialogRequest& request_;
};

}  // namespace

std::optional<std::filesystem::path> FileDialogRunner::run(const FileDialogRequest& request) {
    FileDialog dialog(request);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The option is negated, so Qt's own overwrite question appears only when the request asks for
    // one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.title.empty()) {
        dialog.setWindowTitle(fromUtf8(request.title));
    }
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // An Open request without fileMustExist takes AnyFile, so a typed name that does not exist
        // may be returned.
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    }
    QStringList filters;
    for (const FileTypeFilter& filter : request.filters) {
        filters << nameFilterOf(filter);
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An out-of-range index is pulled into range: with three filters, 5 selects the third and
        // -1 the first.
        const int selected = std::clamp(request.selectedFilter, 0, int(filters.size()) - 1);
        dialog.selectNameFilter(filters.at(selected));
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    }
    if (!request.initialFolder.empty()) {
        dialog.setDirectory(fromPath(request.initialFolder));
    } else {
        // On the first run lastFolder_ is empty, which gives an empty string and so the current
        // folder.
        const QString last = fromPath(lastFolder_);
        dialog.setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last
                                                                       : QDir::currentPath());
    }
    // This comes after the folder choice above and replaces it, so an initial file always opens in
    // its own folder.
    if (!request.initialFile.empty()) {
        const QFileInfo initial(fromPath(request.initialFile));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    // lastFolder_ changes only when a path is returned; a cancelled dialog leaves it as it was.
    std::filesystem::path path(QFile::encodeName(chosen.first()).toStdString());
    lastFolder_ = path.parent_path();
    return path;
}

}  // namespace quillmora::qt
