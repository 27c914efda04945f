#pragma once

#include <span>
#include <string_view>

#include "core/FunctionRef.h"

#include "textio/PieceList.h"

namespace quillmora {

// Splits the text at every match of the separator, in one pass from the front. A byte of 0x80
// or more begins a two-byte character, and a separator is matched only where a character
// begins. No text gives no pieces; the empty separator gives the whole text as one piece; a
// separator at the very end gives no empty last piece.
PieceList splitText(std::string_view text, std::string_view separator = ",");

// The same pieces without a copy: handed to `batch` up to 1024 at a time, in order, as views
// into `text` that stay valid as long as the text does.
void splitTextInBatches(std::string_view text, std::string_view separator,
                        FunctionRef<void(std::span<const std::string_view>)> batch);

}  // namespace quillmora
