#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/WordList.h"

namespace quillmora {

// What the list boxes put on the clipboard and take from it. The clipboard holds Unicode text
// (UTF-16); the lists hold code page 936.

// The item as text; the empty text for a position outside the list.
std::u16string itemAsText(const WordList& list, WordList::Position position);

// How much of a list "复制全部" puts on the clipboard at most: its items with a line break
// between each two, counted in code page 936 bytes, as large as the phrase file of the list.
inline constexpr std::size_t kMostCopiedBytes = std::size_t{64} << 20;

// Every item, one a line, CR LF between each two and none after the last. Nothing when the
// items and their line breaks take more than `mostBytes` bytes in code page 936.
std::optional<std::u16string> listAsText(const WordList& list,
                                         std::size_t mostBytes = kMostCopiedBytes);

// What offering pasted text to a list did.
struct PastedLines {
    std::size_t added = 0;      // lines appended to the list
    std::size_t repeated = 0;   // lines the list held already, or an earlier line of the text
    std::size_t leftOut = 0;    // lines with a character that GBK cannot hold
    char32_t firstRefused = 0;  // the first such character
};

// Splits the text into lines at CR LF, LF or CR and offers each line to the list through the
// skip rule, in order, as an import offers its pieces. A line that holds a character GBK cannot
// hold (textio/GbkText.h) is left out whole, as a word of a word file is. A NUL ends the text.
PastedLines appendPastedLines(std::u16string_view text, WordList& target);

}  // namespace quillmora
