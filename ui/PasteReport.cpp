/*
 * Shows the outcome of a paste: the count label first, then at most one message box, and left-out
 * lines outrank duplicates.
 */
#include "ui/PasteReport.h"

#include "ui/SharedTexts.h"

namespace quillmora {

void reportPaste(const PastedLines& pasted, const WordList& list, CountLabel& label,
                 MessageBoxService& messages) {
    label.showCountIfAny(list);
    if (pasted.leftOut > 0) {
        messages.showMessageBox(wordsLeftOutOfPasteText(pasted.firstRefused, pasted.leftOut),
                                MessageBoxKind::Error, kPasteLeftOutTitle);
    } else if (pasted.added == 0 && pasted.repeated > 0) {
        // A paste that added some lines and repeated others stays silent.
        messages.show(kDuplicateWord);
    }
}

}  // namespace quillmora
