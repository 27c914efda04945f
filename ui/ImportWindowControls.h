#pragma once

#include "ui/Control.h"

namespace quillmora {

// One source of the import window: a group box with a path box, its browse button and the
// separator box with its label.
struct ImportSourceControls {
    GroupBox group;
    EditBox path;
    Button browse;
    Label separatorLabel;
    ComboBox separator;
};

// The import window's controls, named for what they are to the user; each keeps the name the
// window declares for it.
struct ImportWindowControls : WindowName {
    constexpr ImportWindowControls() : WindowName{"import"} {}

    ImportSourceControls mainSource{
        {role, "分组框1"}, {role, "编辑框1"}, {role, "按钮1"}, {role, "标签1"}, {role, "组合框1"}};
    ImportSourceControls longTailSource{
        {role, "分组框2"}, {role, "编辑框2"}, {role, "按钮2"}, {role, "标签2"}, {role, "组合框2"}};
    Button importWords{role, "按钮3"};
    Button cancel{role, "按钮4"};
};

inline constexpr ImportWindowControls importWindow;

}  // namespace quillmora
