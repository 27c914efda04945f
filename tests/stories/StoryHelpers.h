/*
 * Gives story tests shared checks and builders. Each expect helper reads one part of a Screen,
 * such as button states, the last message box, list rows or a count label, and checks it with
 * gtest, tagging each failure with the control's name. numberedWords builds zero-padded word text
 * for imports.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/stories/StoryDriver.h"
#include "textio/BatchImport.h"
#include "ui/ImportWindowControls.h"
#include "ui/MainWindowControls.h"
#include "ui/RulesWindowControls.h"
#include "ui/headless/UserSteps.h"

namespace quillmora::stories {

using headless::addByHand;
using headless::importBothLists;
using headless::startImport;

// The main window's buttons in the order the busy state switches them.
inline constexpr std::array<Button, 13> kThirteenButtons = {
    mainWindow.close,           mainWindow.addMainWord,        mainWindow.batchImport,
    mainWindow.deleteMainWord,  mainWindow.clearMainWords,     mainWindow.addLongTailWord,
    mainWindow.combineRules,    mainWindow.deleteLongTailWord, mainWindow.clearLongTailWords,
    mainWindow.exportCombined,  mainWindow.deleteCombined,     mainWindow.clearCombined,
    mainWindow.startCombination};

// Compares every button in kThirteenButtons with the one expected state, so a single call checks
// the whole busy or idle switch.
inline void expectAllButtonsEnabled(const Screen& s, bool enabled) {
    for (const Button& button : kThirteenButtons) {
        EXPECT_EQ(s.enabled(button), enabled) << button.name;
    }
}

inline void expectLastMessageBox(const Screen& s, std::string_view text, std::string_view title,
                                 MessageBoxKind kind) {
    const auto& boxes = s.messageBoxes();
    // ASSERT_FALSE returns from this void function when no box was shown, so back() is never read
    // from an empty list.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, text);
    EXPECT_EQ(boxes.back().title, title);
    EXPECT_EQ(boxes.back().kind, kind);
}

inline void expectRows(const Screen& s, const ListBox& box, const std::vector<Text>& rows) {
    EXPECT_EQ(s.rows(box), rows) << box.name;
}

inline void expectCountLabel(const Screen& s, const Label& label, std::string_view count) {
    // An empty count means the label must be hidden, and its caption is then not compared.
    if (count.empty()) {
        EXPECT_FALSE(s.visible(label)) << label.name;
    } else {
        EXPECT_TRUE(s.visible(label)) << label.name;
        EXPECT_EQ(s.caption(label), count) << label.name;
    }
}

// `count` words "<prefix>0000", "<prefix>0001", ..., each ended by CR LF.
inline std::string numberedWords(std::string_view prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        text += prefix;
        // Pads to four digits: 7 gives "0007"; from 10000 on, the padding is zero and the number
        // stands unpadded.
        text += std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number;
        text += "\r\n";
    }
    return text;
}

}  // namespace quillmora::stories
