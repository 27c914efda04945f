#pragma once

#include "core/WordList.h"
#include "ui/CountLabel.h"

namespace quillmora {

// What the import window fills: the two source lists with their count labels, and a way to
// show the lists' new contents in their list boxes. The main window hands itself over as this
// and the import window knows nothing else of it.
class SourceLists {
  public:
    virtual ~SourceLists() = default;
    [[nodiscard]] virtual WordList& mainWords() = 0;
    [[nodiscard]] virtual WordList& longTailWords() = 0;
    [[nodiscard]] virtual CountLabel& mainWordsCount() = 0;
    [[nodiscard]] virtual CountLabel& longTailCount() = 0;
    // The list boxes take the lists' new contents.
    virtual void refreshLists() = 0;
};

}  // namespace quillmora
