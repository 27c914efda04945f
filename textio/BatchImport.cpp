#include "textio/BatchImport.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string>

#include "textio/CodePage936.h"
#include "textio/FileSystem.h"
#include "textio/GbkText.h"
#include "textio/SplitText.h"

namespace quillmora {

Text separatorFor(const Text& separatorBoxText) {
    return separatorBoxText == kCarriageReturnChoice ? Text("\r\n") : separatorBoxText;
}

namespace {

// Splits the text and hands its pieces to `offer` in batches, which gives them to the list.
// The pieces cannot hold more bytes than the text, so room for all of them up front spares a
// large import the copies of a growing list; what is not used is given back after. The room is
// only a hint: without it the list grows as it goes.
template <class Offer>
void appendInBatches(std::string_view text, std::string_view separator, WordList& target,
                     Offer offer) {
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
        offer(pieces);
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

// Where the text would end without its last piece, when that piece runs to the end of the text
// (the text does not end with the separator); otherwise the text's length.
std::size_t endBeforeUnfinishedPiece(std::string_view text, std::string_view separator) {
    std::string_view last;
    splitTextInBatches(text, separator,
                       [&last](std::span<const std::string_view> pieces) { last = pieces.back(); });
    const bool runsToTheEnd = last.data() + last.size() == text.data() + text.size();
    return runsToTheEnd && !text.empty() ? static_cast<std::size_t>(last.data() - text.data())
                                         : text.size();
}

}  // namespace

void appendEachPiece(std::string_view text, std::string_view separator, WordList& target) {
    appendInBatches(text, separator, target, [&target](std::span<const std::string_view> pieces) {
        target.appendEachIfNew(pieces);
    });
}

LeftOutWords appendEachWord(const WordFileText& file, std::string_view separator, WordList& target,
                            bool wholeCharactersOnly) {
    std::string_view text = file.text;
    if (file.fault) {
        text = text.substr(0, endBeforeUnfinishedPiece(text, separator));
    }
    LeftOutWords leftOut;
    if (file.firstRefused == 0 && !wholeCharactersOnly) {
        appendEachPiece(text, separator, target);
        return leftOut;
    }
    appendInBatches(text, separator, target, [&](std::span<const std::string_view> pieces) {
        std::array<std::string_view, 1024> kept;
        std::size_t keptCount = 0;
        for (const std::string_view piece : pieces) {
            std::size_t fault = piece.find('\0');
            if (fault == std::string_view::npos && wholeCharactersOnly) {
                fault = firstBrokenCharacter(piece);
            }
            if (fault == std::string_view::npos) {
                if (keptCount == kept.size()) {
                    target.appendEachIfNew(kept);
                    keptCount = 0;
                }
                kept[keptCount++] = piece;
            } else if (leftOut.count++ == 0) {
                leftOut.firstAt = static_cast<std::size_t>(piece.data() - text.data()) + fault;
            }
        }
        target.appendEachIfNew(std::span<const std::string_view>(kept.data(), keptCount));
    });
    return leftOut;
}

ImportOutcome importSource(const ImportSource& source, WordList& target) {
    if (source.path.empty() || !fileExists(source.path)) {
        return {};
    }
    ImportOutcome outcome;
    const WordList::Position before = target.count();
    try {
        const WordFileText file = decodeWordFile(std::move(readWholeFile(source.path).bytes));
        const LeftOutWords leftOut =
            appendEachWord(file, separatorFor(source.separatorBoxText), target);
        outcome.wordsLeftOut = leftOut.count;
        outcome.firstRefused = leftOut.count > 0 ? file.firstRefused : 0;
    } catch (const std::bad_alloc&) {
        // Out of memory, or the list cannot hold more: what was appended stays, like any
        // other import that gives less than the file holds.
    } catch (const std::length_error&) {
    }
    outcome.wordsAdded = static_cast<std::size_t>(target.count() - before);
    return outcome;
}

ImportOutcome& ImportOutcome::operator+=(const ImportOutcome& later) {
    if (firstRefused == 0) {
        firstRefused = later.firstRefused;
    }
    wordsAdded += later.wordsAdded;
    wordsLeftOut += later.wordsLeftOut;
    return *this;
}

ImportOutcome BatchImportOutcome::both() const {
    ImportOutcome outcome = mainWords;
    outcome += longTailWords;
    return outcome;
}

BatchImportOutcome batchImport(const ImportSource& mainSource, const ImportSource& longTailSource,
                               WordList& mainWords, WordList& longTailWords) {
    BatchImportOutcome outcome;
    outcome.mainWords = importSource(mainSource, mainWords);
    outcome.longTailWords = importSource(longTailSource, longTailWords);
    return outcome;
}

ImportOutcome importDroppedFiles(std::span<const std::filesystem::path> files, WordList& target) {
    ImportOutcome outcome;
    for (const std::filesystem::path& file : files) {
        outcome += importSource({file, Text(kCarriageReturnChoice)}, target);
    }
    return outcome;
}

}  // namespace quillmora
