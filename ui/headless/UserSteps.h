#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "ui/ImportWindowControls.h"
#include "ui/MainWindowControls.h"
#include "ui/headless/UserScript.h"

namespace quillmora::headless {

// Steps that many stories, tests and benchmarks take on their way.

// Adds each word with a list's "添加" button and the input box.
inline void addByHand(UserScript& script, const Button& addButton,
                      std::initializer_list<std::string_view> words) {
    for (const auto word : words) {
        script.click(addButton);
        script.answerInputBox(Text(word));
    }
}

// Opens the import window, names both files with "回车符" as both separators and clicks
// "导入！"; the boxes that follow are the script's to answer.
inline void startImport(UserScript& script, const std::filesystem::path& mainFile,
                        const std::filesystem::path& longTailFile) {
    script.click(mainWindow.batchImport);
    script.typeText(importWindow.mainSource.path, mainFile.string());
    script.pickItem(importWindow.mainSource.separator, 0);
    script.typeText(importWindow.longTailSource.path, longTailFile.string());
    script.pickItem(importWindow.longTailSource.separator, 0);
    script.click(importWindow.importWords);
}

// Fills both source lists through the import window, with "回车符" as both separators, and
// confirms the completion message.
inline void importBothLists(UserScript& script, const std::filesystem::path& mainFile,
                            const std::filesystem::path& longTailFile) {
    startImport(script, mainFile, longTailFile);
    script.answerMessageBox(MessageBoxAnswer::Ok);
}

}  // namespace quillmora::headless
