#include "core/ListProcedures.h"

namespace quillmora {

void addWordByHand(WordList& list, InputBoxService& input, MessageBoxService& messages,
                   CountLabel& label, const ListTexts& texts) {
    const auto word = input.inputBox(texts.addPrompt, texts.addTitle, Text());
    if (!word || word->empty()) {
        return;
    }
    if (list.contains(*word)) {
        messages.show(texts.duplicate);
        return;
    }
    list.append(*word);
    label.showCount(list);
}

void deleteSelectedItem(WordList& list, MessageBoxService& messages, CountLabel& label,
                        const ListTexts& texts) {
    if (list.count() == 0) {
        return;
    }
    if (list.selection() == WordList::kNoSelection) {
        messages.show(texts.noSelection);
        return;
    }
    if (messages.show(texts.confirmDelete) == MessageBoxResult::Ok) {
        list.removeAt(list.selection());
    }
    label.refreshCount(list);
}

void clearList(WordList& list, MessageBoxService& messages, CountLabel& label,
               const ListTexts& texts) {
    if (list.count() == 0) {
        return;
    }
    if (messages.show(texts.confirmClear) != MessageBoxResult::Ok) {
        return;
    }
    list.clear();
    label.hideCount();
}

}  // namespace quillmora
