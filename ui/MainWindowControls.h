/*
 * Gives each control of the main window a typed handle that pairs the window's role, "main", with
 * the name the window's declaration gives that control, so code can address a control by its kind
 * and its purpose. The single constexpr instance, mainWindow, is the set of handles that other
 * code passes around.
 */
#pragma once

#include "ui/Control.h"

namespace quillmora {

// The main window's controls, named for what they are to the user; each keeps the name the
// window declares for it.
struct MainWindowControls : WindowName {
    // The WindowName base is built before any member, so `role` already holds "main" when each
    // member below reads it.
    constexpr MainWindowControls() : WindowName{"main"} {}

    GroupBox mainWordsGroup{role, "分组框1"};
    ListBox mainWords{role, "列表框1"};
    Button addMainWord{role, "按钮2"};
    Button deleteMainWord{role, "按钮4"};
    Button clearMainWords{role, "按钮5"};
    Label mainWordsCount{role, "标签1"};

    GroupBox longTailGroup{role, "分组框2"};
    ListBox longTailWords{role, "列表框2"};
    Button addLongTailWord{role, "按钮6"};
    Button deleteLongTailWord{role, "按钮8"};
    Button clearLongTailWords{role, "按钮9"};
    Label longTailCount{role, "标签2"};

    GroupBox combinedGroup{role, "分组框3"};
    ListBox combined{role, "列表框3"};
    Button exportCombined{role, "按钮11"};
    Button deleteCombined{role, "按钮12"};
    Button clearCombined{role, "按钮13"};
    Label combinedCount{role, "标签3"};

    PictureBox plusSign{role, "图片框1"};
    PictureBox chevrons{role, "图片框2"};
    Label makerLink{role, "标签4"};
    Button batchImport{role, "按钮3"};
    Button combineRules{role, "按钮7"};
    Button startCombination{role, "按钮14"};
    Button close{role, "按钮1"};
};

inline constexpr MainWindowControls mainWindow;

}  // namespace quillmora
