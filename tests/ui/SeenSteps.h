#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/WordList.h"
#include "ui/CountLabel.h"
#include "ui/MessageBoxService.h"

namespace quillmora::testing {

// The main window's count labels and message box, as a record of what the user saw, in order:
// "main 2" for a label showing 2, "main hidden", and a box as "title: text (kind)".
struct SeenSteps : MessageBoxService {
    struct Label : CountLabel {
        Label(std::vector<std::string>& steps, std::string name)
            : steps_(steps), name_(std::move(name)) {}
        void showCount(const WordList& list) override {
            steps_.push_back(name_ + " " + std::to_string(list.count()));
        }
        void hideCount() override { steps_.push_back(name_ + " hidden"); }

      private:
        std::vector<std::string>& steps_;
        std::string name_;
    };

    std::vector<std::string> steps;
    Label mainLabel{steps, "main"};
    Label longTailLabel{steps, "tail"};

    MessageBoxResult showMessageBox(std::string_view text, MessageBoxKind kind,
                                    std::string_view title) override {
        steps.push_back(std::string(title) + ": " + std::string(text) + " (" + kindOf(kind) + ")");
        return MessageBoxResult::Ok;
    }
    static std::string kindOf(MessageBoxKind kind) {
        switch (kind) {
            case MessageBoxKind::Error:
                return "error";
            case MessageBoxKind::Confirmation:
                return "confirmation";
            case MessageBoxKind::Information:
                return "information";
        }
        return "?";
    }
};

}  // namespace quillmora::testing
