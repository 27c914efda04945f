#pragma once

#include <initializer_list>

#include "core/WordList.h"
#include "textio/BatchImport.h"
#include "ui/CountLabel.h"
#include "ui/MessageBoxService.h"

namespace quillmora {

// A list that an import filled, with its count label.
struct ImportedList {
    const WordList& list;
    CountLabel& label;
};

// What the user sees once an import's words are in (the import window's "导入！", files dropped
// on a list box): the count label of each list that has items, in turn, while an empty list's
// stays hidden; then, when words were left out, one box that says how many and names the first
// character; then "导入内容完成！", also when nothing was imported.
void reportImport(std::initializer_list<ImportedList> lists, const ImportOutcome& outcome,
                  MessageBoxService& messages);

}  // namespace quillmora
