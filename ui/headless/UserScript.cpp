/*
 * Turns the steps of a user's script into words for a StoryError message, tells steps done in a
 * window apart from answers to modal boxes and AfterPumps, and takes steps off the front of the
 * script. Describe is a visitor with one overload per UserAction alternative, so a new step that
 * lacks one fails to compile in describe.
 */
#include "ui/headless/UserScript.h"

#include <array>
#include <utility>

namespace quillmora::headless {

namespace {

// Names a control with its window's role, so "OK" in "Main" reads "OK in the Main window".
std::string in(const Control& control) {
    return std::string(control.name) + " in the " + std::string(control.window) + " window";
}

struct Describe {
    std::string operator()(const Click& a) const { return "click " + in(a.control); }
    std::string operator()(const PressEscape& a) const {
        return "Esc in the " + std::string(a.window.role) + " window";
    }
    std::string operator()(const PressAltF4& a) const {
        return "Alt+F4 on the " + std::string(a.window.role) + " window";
    }
    std::string operator()(const SelectRow& a) const {
        return "select row " + std::to_string(a.row) + " of " + in(a.box);
    }
    std::string operator()(const TypeText& a) const { return "type into " + in(a.field); }
    std::string operator()(const TypeUnicode& a) const {
        return "type \"" + a.utf8 + "\" into " + in(a.box);
    }
    std::string operator()(const PickItem& a) const {
        return "pick entry " + std::to_string(a.index) + " of " + in(a.box);
    }
    std::string operator()(const PressListKey& a) const {
        // Indexed by the ListKey's underlying value, so the order here must follow ListKey's
        // declaration order; at() throws std::out_of_range for a value past 2.
        static constexpr std::array<std::string_view, 3> kKeys = {"Del", "Ctrl+C", "Ctrl+V"};
        return std::string(kKeys.at(static_cast<std::size_t>(a.key))) + " in " + in(a.box);
    }
    std::string operator()(const OpenContextMenu& a) const {
        // A row means a right click on that row; with no row it is the menu key.
        return a.row ? "right-click row " + std::to_string(*a.row) + " of " + in(a.box)
                     : "the menu key in " + in(a.box);
    }
    std::string operator()(const DropFiles& a) const {
        return "drop " + std::to_string(a.files.size()) + " files on " + in(a.box);
    }
    std::string operator()(const CopyElsewhere& a) const {
        // No text stands for something copied that is not text.
        return a.utf8 ? "copy \"" + *a.utf8 + "\" in another program"
                      : "copy a picture in another program";
    }
    std::string operator()(const Check& /*a*/) const { return "a check"; }
    std::string operator()(const AfterPumps& a) const {
        return "wait for a run to pump its events " + std::to_string(a.count) + " times";
    }
    std::string operator()(const AnswerMessageBox& /*a*/) const { return "answer a message box"; }
    std::string operator()(const AnswerInputBox& /*a*/) const { return "answer an input box"; }
    std::string operator()(const AnswerFileDialog& /*a*/) const { return "answer a file dialog"; }
    std::string operator()(const AnswerContextMenu& a) const {
        return a.entry ? "choose \"" + *a.entry + "\" from a context menu" : "close a context menu";
    }
};

}  // namespace

// Check is not excluded here, so it counts as window input and runs at its place in the script.
bool isWindowInput(const UserAction& action) {
    return !std::holds_alternative<AfterPumps>(action) &&
           !std::holds_alternative<AnswerMessageBox>(action) &&
           !std::holds_alternative<AnswerInputBox>(action) &&
           !std::holds_alternative<AnswerFileDialog>(action) &&
           !std::holds_alternative<AnswerContextMenu>(action);
}

std::string describe(const UserAction& action) {
    return std::visit(Describe{}, action);
}

// The script must not be empty: front() on an empty deque is undefined.
UserAction UserScript::takeFront() {
    UserAction action = std::move(actions_.front());
    actions_.pop_front();
    return action;
}

}  // namespace quillmora::headless
