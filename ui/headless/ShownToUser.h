#pragma once

#include <string>
#include <vector>

#include "ui/MessageBoxService.h"
#include "ui/Platform.h"

namespace quillmora::headless {

struct SeenMessageBox {
    std::string text;   // UTF-8
    std::string title;  // UTF-8
    MessageBoxKind kind = MessageBoxKind::Information;
};

// What the program asked the platform to show the user besides its windows, oldest first.
struct ShownToUser {
    std::vector<SeenMessageBox> messageBoxes;
    std::vector<InputBoxRequest> inputBoxes;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::vector<MenuItem>> contextMenus;
    std::vector<std::string> webPages;  // asked to open in the browser
};

}  // namespace quillmora::headless
