#pragma once

#include <filesystem>
#include <optional>

#include "ui/Platform.h"

namespace quillmora::qt {

// The open and save dialogs as the requests ask for them, owned by the active window. Qt's own
// dialog, not the desktop's, so that the default extension, the overwrite question and the
// texts (Chinese, from Qt's translations) are the same on every desktop.
//
// A dialog with no file or folder of its own starts in the folder of the file last chosen in
// this run while that folder is there, else in the current folder (the user's home folder: see
// startFolder), never in the folder Qt remembers from an earlier run or in the program's own.
class FileDialogRunner {
  public:
    std::optional<std::filesystem::path> run(const FileDialogRequest& request);

  private:
    std::filesystem::path lastFolder_;
};

}  // namespace quillmora::qt
