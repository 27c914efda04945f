#include "ui/headless/UserScript.h"

#include <utility>

namespace quillmora::headless {

namespace {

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
    std::string operator()(const Check& /*a*/) const { return "a check"; }
    std::string operator()(const AfterPumps& a) const {
        return "wait for a run to pump its events " + std::to_string(a.count) + " times";
    }
    std::string operator()(const AnswerMessageBox& /*a*/) const { return "answer a message box"; }
    std::string operator()(const AnswerInputBox& /*a*/) const { return "answer an input box"; }
    std::string operator()(const AnswerFileDialog& /*a*/) const { return "answer a file dialog"; }
};

}  // namespace

bool isWindowInput(const UserAction& action) {
    return !std::holds_alternative<AfterPumps>(action) &&
           !std::holds_alternative<AnswerMessageBox>(action) &&
           !std::holds_alternative<AnswerInputBox>(action) &&
           !std::holds_alternative<AnswerFileDialog>(action);
}

std::string describe(const UserAction& action) {
    return std::visit(Describe{}, action);
}

UserAction UserScript::takeFront() {
    UserAction action = std::move(actions_.front());
    actions_.pop_front();
    return action;
}

}  // namespace quillmora::headless
