#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Text.h"
#include "core/WordList.h"
#include "ui/Control.h"
#include "ui/headless/ShownToUser.h"
#include "ui/headless/UserScript.h"

namespace quillmora::stories {

using headless::MessageBoxAnswer;
using headless::SeenMessageBox;

// What the user sees at the moment a check runs, windows and controls named by their typed
// names. Texts of the program are UTF-8; what the user typed and the list rows are code page 936.
class Screen {
  public:
    virtual ~Screen() = default;
    [[nodiscard]] virtual bool windowShown(const WindowName& window) const = 0;
    [[nodiscard]] virtual std::string windowCaption(const WindowName& window) const = 0;
    [[nodiscard]] virtual bool windowEnabled(const WindowName& window) const = 0;
    [[nodiscard]] virtual std::string caption(const Control& control) const = 0;
    [[nodiscard]] virtual bool visible(const Control& control) const = 0;
    [[nodiscard]] virtual bool enabled(const Control& control) const = 0;
    [[nodiscard]] virtual bool checked(const RadioButton& button) const = 0;
    // The text of an edit box or combo box.
    [[nodiscard]] virtual Text text(const Control& field) const = 0;
    [[nodiscard]] virtual std::vector<Text> rows(const ListBox& box) const = 0;
    // What the program showed besides its windows, everything so far, oldest first.
    [[nodiscard]] virtual const headless::ShownToUser& shown() const = 0;
    // The clipboard's text, UTF-8; nothing when it holds no text.
    [[nodiscard]] virtual std::optional<std::string> clipboard() const = 0;

    [[nodiscard]] const std::vector<SeenMessageBox>& messageBoxes() const {
        return shown().messageBoxes;
    }
    [[nodiscard]] const std::vector<InputBoxRequest>& inputBoxes() const {
        return shown().inputBoxes;
    }
    [[nodiscard]] const std::vector<FileDialogRequest>& fileDialogs() const {
        return shown().fileDialogs;
    }
    [[nodiscard]] const std::vector<std::string>& webPages() const { return shown().webPages; }
    [[nodiscard]] const std::vector<std::vector<MenuItem>>& contextMenus() const {
        return shown().contextMenus;
    }
};

// Plays a user's story against one front end. The story's steps (ui/headless/UserScript.h) are
// queued first and performed in order whenever the program waits for input, in any loop: the
// main loop, a modal window's loop, a message box, input box or file dialog. A check runs at its
// place in the queue. The same story source runs on every front end.
class StoryDriver : public headless::UserScript {
  public:
    virtual ~StoryDriver() = default;

    using UserScript::check;
    // A check of what the screen shows then.
    void check(std::function<void(const Screen&)> check) {
        UserScript::check([this, check = std::move(check)] { check(screen()); });
    }

    // Starts the program and plays the story to the program's end; the exit status. The story
    // fails with a message when the program waits and no step is left, and when the program
    // ends before the last step.
    virtual int run() = 0;
    // What the user saw, also once the program has ended.
    [[nodiscard]] virtual const Screen& screen() const = 0;
};

// The driver of the front end this test program is built for.
std::unique_ptr<StoryDriver> makeStoryDriver();

}  // namespace quillmora::stories
