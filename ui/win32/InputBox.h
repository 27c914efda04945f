#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "ui/Platform.h"

namespace quillmora::win32 {

// The input box: a dialog built in memory in dialog units for 9-point "宋体", one of the two
// fixed layouts, owned by `owner`. The field's text on OK, nothing on Cancel, Esc or the close
// box. The field is a word field (WordField.h) held to the rule of `events`.
std::optional<Text> runInputBox(HINSTANCE instance, HWND owner, const InputBoxRequest& request,
                                std::function<PlatformEvents*()> events);

}  // namespace quillmora::win32
