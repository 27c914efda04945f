#pragma once

#include <optional>

#include "core/FunctionRef.h"
#include "core/Text.h"
#include "core/WordList.h"

namespace quillmora {

// What the list buttons of the main window do to a list. What they must ask the user in the
// middle they ask through the callable they are given; what the user is told afterwards, and
// the count label, are the window's, from the outcome. So they run the same without a window.

// The word the user typed, exactly as typed; nothing when the user cancelled.
using AskForWord = FunctionRef<std::optional<Text>()>;
// True only when the user answered OK.
using AskToConfirm = FunctionRef<bool()>;

enum class AddOutcome {
    Cancelled,  // the user cancelled the input
    Empty,      // nothing was typed
    Duplicate,  // the list holds the word already; nothing was added
    Added,      // the word is the list's last item
};
// Asks for a word and appends it unless it is empty or the list holds it already.
AddOutcome addWordByHand(WordList& list, AskForWord askForWord);

enum class DeleteOutcome {
    ListEmpty,        // nothing asked
    NothingSelected,  // nothing asked
    Kept,             // the user did not confirm
    Deleted,          // the selected item is gone and nothing is selected
};
// Removes the selected item once the user confirms.
DeleteOutcome deleteSelectedItem(WordList& list, AskToConfirm confirm);

enum class ClearOutcome {
    ListEmpty,  // nothing asked
    Kept,       // the user did not confirm
    Cleared,
};
// Empties the list once the user confirms.
ClearOutcome clearList(WordList& list, AskToConfirm confirm);

}  // namespace quillmora
