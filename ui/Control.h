#pragma once

#include <string_view>

#include "ui/WindowDeclaration.h"

namespace quillmora {

// A window of the program by its role: "main", "import", "rules".
struct WindowName {
    std::string_view role;
};

// A control of one of the program's windows, by the name its window's declaration gives it
// ("按钮14"). Each window lists its controls once, under names in the user's words
// (ui/MainWindowControls.h and its neighbours); the declarations, the handlers and the stories
// use those, so a misspelt control does not compile. Both names are literals of those lists.
struct Control {
    std::string_view window;  // the role of its window
    std::string_view name;    // the declared name, unique within its window

    friend constexpr bool operator==(const Control&, const Control&) = default;
    // What the platform reports of a control of this window: its declared name.
    friend constexpr bool operator==(const Control& control, std::string_view reported) {
        return control.name == reported;
    }
};

// A control of one kind: what takes a list box cannot be handed a button.
template <ControlKind Kind>
struct ControlOf : Control {
    static constexpr ControlKind kind = Kind;
    constexpr ControlOf(std::string_view role, std::string_view declaredName)
        : Control{role, declaredName} {}
};

using GroupBox = ControlOf<ControlKind::GroupBox>;
using ListBox = ControlOf<ControlKind::ListBox>;
using Button = ControlOf<ControlKind::Button>;
using Label = ControlOf<ControlKind::Label>;
using PictureBox = ControlOf<ControlKind::PictureBox>;
using ComboBox = ControlOf<ControlKind::ComboBox>;
using EditBox = ControlOf<ControlKind::EditBox>;
using RadioButton = ControlOf<ControlKind::RadioButton>;

}  // namespace quillmora
