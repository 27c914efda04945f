#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "core/Text.h"

namespace quillmora::qt {

// The one boundary between the program's words (code page 936 bytes) and what Qt shows.
// Qt 6 on Debian reaches GBK through ICU, whose GBK is code page 936 ("€" is 0x80).

// Bytes that are not GBK show as U+FFFD; the list's bytes themselves are never touched.
QString decodeGbk(std::string_view bytes);

// Qt's own way back, nothing when the text holds a character that GBK cannot hold. The program
// encodes what the user typed with textio's code page 936 (WordFieldGuard.h); the tests hold
// the two against each other.
std::optional<Text> encodeGbk(const QString& text);

}  // namespace quillmora::qt
