#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/Text.h"
#include "core/WordList.h"
#include "textio/WordFileText.h"

namespace quillmora {

// "回车符" in code page 936: the separator box's choice that stands for CR LF.
inline constexpr std::string_view kCarriageReturnChoice = "\xBB\xD8\xB3\xB5\xB7\xFB";

// The separator a separator box's text stands for: CR LF for "回车符" byte for byte, otherwise
// the text itself (possibly empty).
Text separatorFor(const Text& separatorBoxText);

// One source of the import window: what its path box and separator box hold.
struct ImportSource {
    std::filesystem::path path;
    Text separatorBoxText;
};

// Splits the text at the separator and appends each piece that the target's skip rule lets
// through, in order, without a copy of the text.
void appendEachPiece(std::string_view text, std::string_view separator, WordList& target);

// The words of a word file that no list was offered.
struct LeftOutWords {
    std::size_t count = 0;
    std::size_t firstAt = 0;  // where in the text the first of them has its fault
};

// `appendEachPiece` for a word file's text, less the pieces no word can be made of: a piece that
// holds a NUL byte (a character no word can hold, see WordFileText), with `wholeCharactersOnly`
// also a piece with a byte that begins no character of code page 936; these are counted. When
// the file broke off, the piece the fault cut short is left out without being counted.
LeftOutWords appendEachWord(const WordFileText& file, std::string_view separator, WordList& target,
                            bool wholeCharactersOnly = false);

// What importing into a list did, for the window to tell the user.
struct ImportOutcome {
    std::size_t wordsAdded = 0;
    std::size_t wordsLeftOut = 0;  // words with a character no word can hold
    char32_t firstRefused = 0;     // the first character that made a word be left out

    // Two imports told as one: the words of both, and the first refused character of the
    // first that left one out.
    ImportOutcome& operator+=(const ImportOutcome& later);
};

// Reads the file, decodes it (decodeWordFile), splits it at the source's separator and appends
// each piece that the target's skip rule lets through. A source that gives nothing (no path,
// no file, a directory, an unreadable or empty file) is skipped without a word.
ImportOutcome importSource(const ImportSource& source, WordList& target);

// What "导入！" did to each of the two lists.
struct BatchImportOutcome {
    ImportOutcome mainWords;
    ImportOutcome longTailWords;

    [[nodiscard]] ImportOutcome both() const;
};

// The main-word source into the main-word list, then the long-tail source into the long-tail
// list, whatever happened to the first. The count labels, the messages and closing the import
// window are the window's business.
BatchImportOutcome batchImport(const ImportSource& mainSource, const ImportSource& longTailSource,
                               WordList& mainWords, WordList& longTailWords);

// Files dropped on a list box: each one imported into the list in turn as a source whose
// separator box says "回车符"; what they did told as one import.
ImportOutcome importDroppedFiles(std::span<const std::filesystem::path> files, WordList& target);

}  // namespace quillmora
