#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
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

// The main window's buttons in the order the busy state switches them.
inline constexpr std::array<Button, 13> kThirteenButtons = {
    mainWindow.close,           mainWindow.addMainWord,        mainWindow.batchImport,
    mainWindow.deleteMainWord,  mainWindow.clearMainWords,     mainWindow.addLongTailWord,
    mainWindow.combineRules,    mainWindow.deleteLongTailWord, mainWindow.clearLongTailWords,
    mainWindow.exportCombined,  mainWindow.deleteCombined,     mainWindow.clearCombined,
    mainWindow.startCombination};

inline void expectAllButtonsEnabled(const Screen& s, bool enabled) {
    for (const Button& button : kThirteenButtons) {
        EXPECT_EQ(s.enabled(button), enabled) << button.name;
    }
}

inline void expectLastMessageBox(const Screen& s, std::string_view text, std::string_view title,
                                 MessageBoxKind kind) {
    const auto& boxes = s.messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, text);
    EXPECT_EQ(boxes.back().title, title);
    EXPECT_EQ(boxes.back().kind, kind);
}

inline void expectRows(const Screen& s, const ListBox& box, const std::vector<Text>& rows) {
    EXPECT_EQ(s.rows(box), rows) << box.name;
}

inline void expectCountLabel(const Screen& s, const Label& label, std::string_view count) {
    if (count.empty()) {
        EXPECT_FALSE(s.visible(label)) << label.name;
    } else {
        EXPECT_TRUE(s.visible(label)) << label.name;
        EXPECT_EQ(s.caption(label), count) << label.name;
    }
}

// A folder of its own for each story, removed at its end.
class StoryFiles {
  public:
    StoryFiles() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            std::filesystem::temp_directory_path() /
            ("quillmora-story-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~StoryFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    StoryFiles(const StoryFiles&) = delete;
    StoryFiles& operator=(const StoryFiles&) = delete;

    [[nodiscard]] std::filesystem::path path(std::string_view name) const { return folder_ / name; }
    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        auto file = path(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    [[nodiscard]] static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path folder_;
};

// `count` words "<prefix>0000", "<prefix>0001", ..., each ended by CR LF.
inline std::string numberedWords(std::string_view prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        text += prefix;
        text += std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number;
        text += "\r\n";
    }
    return text;
}

}  // namespace quillmora::stories
