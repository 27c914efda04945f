#include "textio/BatchImport.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "textio/FileSystem.h"
#include "textio/SplitText.h"
#include "textio/TextFile.h"

namespace quillmora {

Text separatorFor(const Text& separatorBoxText) {
    return separatorBoxText == kCarriageReturnChoice ? Text("\r\n") : separatorBoxText;
}

void appendEachPiece(std::string_view text, std::string_view separator, WordList& target) {
    // The pieces cannot hold more bytes than the text, so room for all of them up front spares
    // a large import the copies of a growing list; what is not used is given back after. The
    // room is only a hint: without it the list grows as it goes.
    try {
        target.reserve(0, text.size());
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // From the pieces met so far, a guess at how many items the list will end with, so that
    // its index grows to about the size it needs rather than past it.
    std::size_t seen = 0;
    std::size_t added = 0;
    splitTextInBatches(text, separator, [&](std::span<const std::string_view> pieces) {
        const WordList::Position before = target.count();
        target.appendEachIfNew(pieces);
        seen += pieces.size();
        added += static_cast<std::size_t>(target.count() - before);
        const auto read =
            static_cast<std::size_t>(pieces.back().data() - text.data()) + pieces.back().size() + 1;
        const double piecesLeft = static_cast<double>(text.size() - std::min(read, text.size())) *
                                  static_cast<double>(seen) / static_cast<double>(read);
        target.expectItems(static_cast<std::size_t>(target.count()) +
                           static_cast<std::size_t>(piecesLeft * static_cast<double>(added) /
                                                    static_cast<double>(seen)));
    });
    target.expectItems(0);
    target.releaseSpareRoom();
}

void importSource(const ImportSource& source, WordList& target) {
    if (source.path.empty() || !fileExists(source.path)) {
        return;
    }
    try {
        const Text text = readTextFile(source.path);
        appendEachPiece(text, separatorFor(source.separatorBoxText), target);
    } catch (const std::bad_alloc&) {
        // Out of memory, or the list cannot hold more: what was appended stays, like any
        // other import that gives less than the file holds.
    } catch (const std::length_error&) {
    }
}

void batchImport(const ImportSource& mainSource, const ImportSource& longTailSource,
                 WordList& mainWords, WordList& longTailWords, CountLabel& mainLabel,
                 CountLabel& longTailLabel, MessageBoxService& messages) {
    importSource(mainSource, mainWords);
    importSource(longTailSource, longTailWords);
    if (mainWords.count() > 0) {
        mainLabel.showCount(mainWords);
    }
    if (longTailWords.count() > 0) {
        longTailLabel.showCount(longTailWords);
    }
    messages.showMessageBox("导入内容完成！", MessageBoxKind::Information, "完成");
}

}  // namespace quillmora
