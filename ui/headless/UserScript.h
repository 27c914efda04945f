#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Text.h"
#include "core/WordList.h"
#include "ui/Control.h"
#include "ui/Platform.h"

namespace quillmora::headless {

// How the user answers a message box.
enum class MessageBoxAnswer {
    Ok,
    Cancel,
    Escape,  // Esc or the close box: Cancel for a box with Cancel, else OK
};

// The steps of a user's story, each naming the window or control it acts on by its typed name.
// A new kind of step is a new struct here, a line in UserAction, a method of UserScript and a
// way to perform it in each player (the headless platform and the story drivers of Qt and
// Win32): a player that does not know it does not compile.

struct Click {  // a button, a radio button or a label
    Control control;
};
struct PressEscape {
    WindowName window;
};
struct PressAltF4 {  // the close box does the same
    WindowName window;
};
struct SelectRow {  // -1: none
    ListBox box;
    WordList::Position row = 0;
};
struct TypeText {  // replaces the text of an edit box or combo box
    Control field;
    Text text;  // code page 936
};
// Text typed over the whole text of a combo box in one stroke, as an input method commits it
// or a paste puts it in: the box asks the rule for typed text and keeps what it had when the
// rule refuses.
struct TypeUnicode {
    ComboBox box;
    std::string utf8;
};
struct PickItem {  // an entry of a combo box's drop-down list
    ComboBox box;
    int index = 0;
};
struct PressListKey {  // Del, Ctrl+C or Ctrl+V in a list box, which takes the focus first
    ListBox box;
    ListKey key = ListKey::Delete;
};
// A right click on a row, which selects it first; with no row, the menu key while the list box
// has the focus.
struct OpenContextMenu {
    ListBox box;
    std::optional<WordList::Position> row;
};
struct DropFiles {  // dragged from the desktop and dropped on a list box
    ListBox box;
    std::vector<std::filesystem::path> files;
};
// Text the user copied in another program; nothing: something that is not text (a picture).
struct CopyElsewhere {
    std::optional<std::string> utf8;
};
struct Check {  // runs at its place in the script, also while a box is open
    std::function<void()> check;
};
// The steps after this one happen inside the event pumping of a combination run, once it has
// pumped `count` more times; they go on up to the next answer or the next AfterPumps.
struct AfterPumps {
    int count = 0;
};
struct AnswerMessageBox {
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};
struct AnswerInputBox {  // the text confirmed with OK, or nothing for Cancel
    std::optional<Text> answer;
};
struct AnswerFileDialog {  // the file confirmed, or nothing for Cancel
    std::optional<std::filesystem::path> answer;
};
// The entry of the open context menu with this caption (UTF-8), or nothing for Esc. A greyed
// entry takes no click: the user gives up with Esc.
struct AnswerContextMenu {
    std::optional<std::string> entry;
};

using UserAction =
    std::variant<Click, PressEscape, PressAltF4, SelectRow, TypeText, TypeUnicode, PickItem,
                 PressListKey, OpenContextMenu, DropFiles, CopyElsewhere, Check, AfterPumps,
                 AnswerMessageBox, AnswerInputBox, AnswerFileDialog, AnswerContextMenu>;

// True for what is done in a window while the program waits there, and for a check; false for
// an answer to a modal box and for AfterPumps.
bool isWindowInput(const UserAction& action);
// The step in words, for a story that cannot go on.
std::string describe(const UserAction& action);

// A user's story: the steps in the order they are to happen. A player takes them from the
// front whenever the program waits for input (in its loops and modal boxes).
class UserScript {
  public:
    void click(const Button& button) { add(Click{button}); }
    void click(const RadioButton& button) { add(Click{button}); }
    void click(const Label& label) { add(Click{label}); }
    void pressEscape(const WindowName& window) { add(PressEscape{window}); }
    void pressAltF4(const WindowName& window) { add(PressAltF4{window}); }
    void selectRow(const ListBox& box, WordList::Position row) { add(SelectRow{box, row}); }
    void typeText(const EditBox& box, const Text& text) { add(TypeText{box, text}); }
    void typeText(const ComboBox& box, const Text& text) { add(TypeText{box, text}); }
    void typeUnicode(const ComboBox& box, std::string_view utf8) {
        add(TypeUnicode{box, std::string(utf8)});
    }
    void pickItem(const ComboBox& box, int index) { add(PickItem{box, index}); }
    void pressListKey(const ListBox& box, ListKey key) { add(PressListKey{box, key}); }
    void rightClick(const ListBox& box, WordList::Position row) { add(OpenContextMenu{box, row}); }
    void pressMenuKey(const ListBox& box) { add(OpenContextMenu{box, std::nullopt}); }
    void dropFiles(const ListBox& box, std::vector<std::filesystem::path> files) {
        add(DropFiles{box, std::move(files)});
    }
    void copyElsewhere(std::optional<std::string> utf8) { add(CopyElsewhere{std::move(utf8)}); }
    void check(std::function<void()> check) { add(Check{std::move(check)}); }
    void afterPumps(int count) { add(AfterPumps{count}); }
    void answerMessageBox(MessageBoxAnswer answer) { add(AnswerMessageBox{answer}); }
    void answerInputBox(std::optional<Text> answer) { add(AnswerInputBox{std::move(answer)}); }
    void answerFileDialog(std::optional<std::filesystem::path> answer) {
        add(AnswerFileDialog{std::move(answer)});
    }
    void answerContextMenu(std::optional<std::string> entry) {
        add(AnswerContextMenu{std::move(entry)});
    }

    // For the players.
    [[nodiscard]] bool empty() const noexcept { return actions_.empty(); }
    [[nodiscard]] std::size_t size() const noexcept { return actions_.size(); }
    [[nodiscard]] UserAction& front() { return actions_.front(); }
    UserAction takeFront();
    void clear() noexcept { actions_.clear(); }

  private:
    void add(UserAction action) { actions_.push_back(std::move(action)); }

    std::deque<UserAction> actions_;
};

}  // namespace quillmora::headless
