#pragma once

#include "ui/Control.h"

namespace quillmora {

// The rules window's controls, named for what they are to the user; each keeps the name the
// window declares for it.
struct RulesWindowControls : WindowName {
    constexpr RulesWindowControls() : WindowName{"rules"} {}

    GroupBox modeGroup{role, "分组框1"};
    RadioButton sequential{role, "单选框1"};
    RadioButton random{role, "单选框2"};
    GroupBox orderGroup{role, "分组框2"};
    // The upper button of the order pair is 单选框4, the lower one 单选框3.
    RadioButton mainFirst{role, "单选框4"};
    RadioButton longTailFirst{role, "单选框3"};
    Button confirm{role, "按钮1"};
};

inline constexpr RulesWindowControls rulesWindow;

}  // namespace quillmora
