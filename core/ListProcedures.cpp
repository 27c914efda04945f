/*
 * Carries out the add, delete and clear buttons on a list and returns each result as an outcome.
 * Questions go to the user only through the callables passed in. Checks that need no answer run
 * first, so an empty list or a missing selection never brings up a question.
 */
#include "core/ListProcedures.h"

namespace quillmora {

AddOutcome addWordByHand(WordList& list, AskForWord askForWord) {
    const std::optional<Text> word = askForWord();
    if (!word) {
        return AddOutcome::Cancelled;
    }
    // An empty word is refused before the duplicate check, so an empty input never reaches the
    // list.
    if (word->empty()) {
        return AddOutcome::Empty;
    }
    if (list.contains(*word)) {
        return AddOutcome::Duplicate;
    }
    list.append(*word);
    return AddOutcome::Added;
}

DeleteOutcome deleteSelectedItem(WordList& list, AskToConfirm confirm) {
    if (list.count() == 0) {
        return DeleteOutcome::ListEmpty;
    }
    if (list.selection() == WordList::kNoSelection) {
        return DeleteOutcome::NothingSelected;
    }
    if (!confirm()) {
        return DeleteOutcome::Kept;
    }
    // Read again after the question: the item removed is the one selected when OK was given.
    list.removeAt(list.selection());
    return DeleteOutcome::Deleted;
}

ClearOutcome clearList(WordList& list, AskToConfirm confirm) {
    if (list.count() == 0) {
        return ClearOutcome::ListEmpty;
    }
    if (!confirm()) {
        return ClearOutcome::Kept;
    }
    list.clear();
    return ClearOutcome::Cleared;
}

}  // namespace quillmora
