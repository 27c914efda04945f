#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "ui/MessageBoxService.h"

namespace quillmora {

// The shell's message box, with the list boxes brought up to date before each box opens, so
// that the user sees what a procedure added while its message is open.
class RefreshingMessages final : public MessageBoxService {
  public:
    RefreshingMessages(MessageBoxService& messages, std::function<void()> refresh)
        : messages_(messages), refresh_(std::move(refresh)) {}
    using MessageBoxService::showMessageBox;
    MessageBoxResult showMessageBox(std::string_view text, MessageBoxKind kind,
                                    std::string_view title) override {
        refresh_();
        return messages_.showMessageBox(text, kind, title);
    }

  private:
    MessageBoxService& messages_;
    std::function<void()> refresh_;
};

}  // namespace quillmora
