#pragma once

#include <string_view>

#include "core/CountLabel.h"
#include "core/InputBoxService.h"
#include "core/MessageBoxService.h"
#include "core/WordList.h"

namespace quillmora {

// What the list buttons of the main window do. Each takes the list, the shell's boxes, the
// list's count label and the window's texts, so that it runs the same with or without a window.

// The fixed texts the procedures show; the main window declares them.
struct ListTexts {
    std::string_view addPrompt;  // the input box that asks for a word
    std::string_view addTitle;
    Message duplicate;      // the word is in the list already
    Message noSelection;    // a delete with no item selected
    Message confirmDelete;  // OK deletes the selected item
    Message confirmClear;   // OK empties the list
};

// Asks for a word and appends it unless it is empty or the list holds it already.
void addWordByHand(WordList& list, InputBoxService& input, MessageBoxService& messages,
                   CountLabel& label, const ListTexts& texts);
// Removes the selected item after the user confirms.
void deleteSelectedItem(WordList& list, MessageBoxService& messages, CountLabel& label,
                        const ListTexts& texts);
// Empties the list after the user confirms.
void clearList(WordList& list, MessageBoxService& messages, CountLabel& label,
               const ListTexts& texts);

}  // namespace quillmora
