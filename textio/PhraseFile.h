#pragma once

#include <string_view>

#include "core/WordList.h"
#include "textio/Bytes.h"

namespace quillmora {

// What ends every phrase of the file.
inline constexpr std::string_view kPhraseLineEnd = "\r\n";

// The exported phrase file: every non-empty item in list order, each followed by CR LF, the
// items' bytes unchanged, nothing else.
Bytes phraseFileContent(const WordList& combined);

}  // namespace quillmora
