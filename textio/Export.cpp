#include "textio/Export.h"

#include "textio/PhraseFile.h"

namespace quillmora {

ExportOutcome exportCombinedList(const WordList& combined, AskForSavePath askForPath,
                                 WholeFileWriter writer) {
    if (combined.count() == 0) {
        return {ExportResult::NothingToExport};
    }
    // Built before the dialog opens: the file holds the list as it was at the click.
    const Bytes content = phraseFileContent(combined);
    const auto path = askForPath();
    if (!path) {
        return {ExportResult::Cancelled};
    }
    if (const FileProblem problem = writer(*path, content); problem != FileProblem::None) {
        return {ExportResult::NotWritten, problem};
    }
    return {ExportResult::Written};
}

}  // namespace quillmora
