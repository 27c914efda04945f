/*
 * Wraps a window id the platform created, so that calls on its controls go through typed control
 * handles. Each method forwards the stored id and the control's declared name to the matching
 * Platform call. The wrapper keeps a reference to the platform, which must outlive it. It has no
 * destructor, so destroying a wrapper leaves the window itself open.
 */
#pragma once

#include <filesystem>
#include <string_view>

#include "core/Text.h"
#include "core/WordList.h"
#include "ui/Control.h"
#include "ui/Platform.h"

namespace quillmora {

// A window the platform created, worked through the typed names of its controls: each call
// takes only the kind of control it applies to.
class PlatformWindow {
  public:
    PlatformWindow(Platform& platform, WindowId id) : platform_(platform), id_(id) {}

    [[nodiscard]] WindowId id() const noexcept { return id_; }

    void setCaption(const Control& control, std::string_view text) {
        platform_.setCaption(id_, control.name, text);
    }
    void setVisible(const Control& control, bool visible) {
        platform_.setControlVisible(id_, control.name, visible);
    }
    void setEnabled(const Control& control, bool enabled) {
        platform_.setControlEnabled(id_, control.name, enabled);
    }
    void setChecked(const RadioButton& button, bool checked) {
        platform_.setChecked(id_, button.name, checked);
    }
    // This can be const while calling non-const Platform functions, because constness does not
    // reach through the reference member.
    [[nodiscard]] bool isChecked(const RadioButton& button) const {
        return platform_.isChecked(id_, button.name);
    }
    [[nodiscard]] Text text(const ComboBox& box) const {
        return platform_.controlText(id_, box.name);
    }
    [[nodiscard]] std::filesystem::path path(const EditBox& box) const {
        return platform_.controlPath(id_, box.name);
    }
    void setPath(const EditBox& box, const std::filesystem::path& path) {
        platform_.setControlPath(id_, box.name, path);
    }
    // The platform draws the rows straight from `list` without copying it. So the list must
    // outlive the window, and refreshList must be called after the list changes.
    void showList(const ListBox& box, const WordList& list) {
        platform_.showList(id_, box.name, list);
    }
    void refreshList(const ListBox& box) { platform_.refreshList(id_, box.name); }
    void acceptDroppedFiles(const ListBox& box) { platform_.acceptDroppedFiles(id_, box.name); }

  private:
    Platform& platform_;
    WindowId id_;
};

}  // namespace quillmora
