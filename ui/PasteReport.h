#pragma once

#include "core/WordList.h"
#include "textio/ClipboardText.h"
#include "ui/CountLabel.h"
#include "ui/MessageBoxService.h"

namespace quillmora {

// What the user sees after a paste into a list (Ctrl+V, or "粘贴" of a list box's menu): the
// count label when the list has items; then, when lines were left out, one box that says how
// many and names the first character; else, when nothing was added and a line was in the list
// already, the box of a duplicate word. No box when all went in.
void reportPaste(const PastedLines& pasted, const WordList& list, CountLabel& label,
                 MessageBoxService& messages);

}  // namespace quillmora
