/*
 * Declares the rules window's layout and handles its events. When the window is created, the
 * shell's combine rules are copied into the two radio-button pairs. A click on the confirm button
 * reads them back and closes the window, and only that click writes the rules.
 */
#include "ui/RulesWindow.h"

#include "ui/RulesWindowControls.h"
#include "ui/Shell.h"

namespace quillmora {

namespace {

// The button's coordinates lie inside its group box. The y values used, 24 and 88, both fall
// within the group's 136-pixel height.
ControlDeclaration radioButton(const RadioButton& button, const GroupBox& group, int y,
                               std::string caption, bool checked) {
    return {.name = std::string(button.name),
            .kind = ControlKind::RadioButton,
            .parent = std::string(group.name),
            .x = 23,
            .y = y,
            .width = 281,
            .height = 24,
            .caption = std::move(caption),
            .checked = checked};
}

// Group boxes have no parent and a fixed size of 360 by 136. The two groups, at y 8 and y 150,
// leave a gap of 6 pixels, since 8 + 136 = 144.
ControlDeclaration groupBox(const GroupBox& group, int y, std::string caption) {
    return {.name = std::string(group.name),
            .kind = ControlKind::GroupBox,
            .x = 8,
            .y = y,
            .width = 360,
            .height = 136,
            .caption = std::move(caption)};
}

}  // namespace

WindowDeclaration rulesWindowDeclaration() {
    const RulesWindowControls& r = rulesWindow;
    WindowDeclaration window{
        .role = std::string(r.role), .caption = "合成规则", .outerWidth = 380, .outerHeight = 362};
    auto& c = window.controls;
    c.push_back(groupBox(r.modeGroup, 8, "方式："));
    c.push_back(radioButton(r.sequential, r.modeGroup, 24,
                            "顺序合成（主词和长尾词按列表顺序依次合成）", true));
    c.push_back(
        radioButton(r.random, r.modeGroup, 88, "随机合成（主词和长尾词随机排列组合）", false));
    c.push_back(groupBox(r.orderGroup, 150, "结构："));
    c.push_back(radioButton(r.mainFirst, r.orderGroup, 24, "主词+长尾词", true));
    c.push_back(radioButton(r.longTailFirst, r.orderGroup, 88, "长尾词+主词", false));
    // The confirm button sits at y 297, below the second group, which ends at 150 + 136 = 286.
    c.push_back({.name = std::string(r.confirm.name),
                 .kind = ControlKind::Button,
                 .x = 280,
                 .y = 297,
                 .width = 80,
                 .height = 24,
                 .caption = "确定"});
    return window;
}

RulesWindow::RulesWindow(Shell& shell, WindowId window)
    : shell_(shell), window_(shell.platform(), window) {}

void RulesWindow::created() {
    // Setting one radio button never changes its partner, so all four are written.
    const CombineRules rules = shell_.rules();
    window_.setChecked(rulesWindow.sequential, rules.mode == CombineMode::Sequential);
    window_.setChecked(rulesWindow.random, rules.mode == CombineMode::Random);
    window_.setChecked(rulesWindow.mainFirst, rules.order == CombineOrder::MainFirst);
    window_.setChecked(rulesWindow.longTailFirst, rules.order == CombineOrder::LongTailFirst);
}

void RulesWindow::clicked(std::string_view control) {
    if (control != rulesWindow.confirm) {
        return;
    }
    // Each pair is decided by its upper button alone. When sequential is unchecked the mode is
    // Random, and when mainFirst is unchecked the order is LongTailFirst.
    shell_.rules() = CombineRules{
        .mode = window_.isChecked(rulesWindow.sequential) ? CombineMode::Sequential
                                                          : CombineMode::Random,
        .order = window_.isChecked(rulesWindow.mainFirst) ? CombineOrder::MainFirst
                                                          : CombineOrder::LongTailFirst};
    // The rules are stored before the window is destroyed, because destroying it also destroys the
    // buttons that were read.
    shell_.destroyWindow(window_.id());
}

}  // namespace quillmora
