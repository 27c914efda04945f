#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/CountLabel.h"
#include "ui/PlatformWindow.h"

namespace quillmora {

// A count label of the main window, drawn by the platform. Once the window is gone it does
// nothing, so a handler that outlives its window cannot touch a destroyed control.
class WindowCountLabel final : public CountLabel {
  public:
    WindowCountLabel(PlatformWindow window, const Label& label, const bool& windowAlive)
        : window_(window), label_(label), alive_(windowAlive) {}

    void showCount(const WordList& list) override {
        if (alive_) {
            window_.setVisible(label_, true);
            window_.setCaption(label_, std::to_string(list.count()));
        }
    }
    void hideCount() override {
        if (alive_) {
            window_.setVisible(label_, false);
        }
    }

  private:
    PlatformWindow window_;
    Label label_;
    const bool& alive_;
};

}  // namespace quillmora
