/*
 * Tells the user how an import went, always in the same order: count labels first, then any
 * warning about left-out words, then the completion message.
 */
#include "ui/ImportReport.h"

#include "ui/SharedTexts.h"

namespace quillmora {

void reportImport(std::initializer_list<ImportedList> lists, const ImportOutcome& outcome,
                  MessageBoxService& messages) {
    for (const ImportedList& imported : lists) {
        imported.label.showCountIfAny(imported.list);
    }
    // Nothing left out means no error box.
    if (outcome.wordsLeftOut > 0) {
        messages.showMessageBox(
            wordsLeftOutOfImportText(outcome.firstRefused, outcome.wordsLeftOut),
            MessageBoxKind::Error, kImportLeftOutTitle);
    }
    messages.show(kImportDone);
}

}  // namespace quillmora
