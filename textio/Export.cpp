#include "textio/Export.h"

#include "textio/PhraseFile.h"

namespace quillmora {

void exportCombinedList(const WordList& combined, SaveDialogService& saveDialog,
                        WholeFileWriter writer, MessageBoxService& messages,
                        const Message& exported) {
    if (combined.count() == 0) {
        return;
    }
    // Built before the dialog opens: the file holds the list as it was at the click.
    const Bytes content = phraseFileContent(combined);
    const auto path = saveDialog.askSavePath();
    if (!path) {
        return;
    }
    if (writer(*path, content) != FileProblem::None) {
        return;
    }
    messages.show(exported);
}

}  // namespace quillmora
