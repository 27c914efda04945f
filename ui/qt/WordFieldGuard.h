#pragma once

#include <QString>
#include <string_view>

#include "core/Text.h"
#include "ui/Platform.h"

class QLineEdit;

namespace quillmora::qt {

// A field whose text becomes a word takes a change (a key, an input method's commit, a paste)
// only when the shell's rule for typed text lets it through; otherwise it keeps the text it
// had, and the shell tells the user. Every such field takes its guard from here.
void guardWordField(QLineEdit& field, PlatformEvents& events);

// The field's text as a word's bytes; empty when GBK cannot hold it, which the guard prevents.
Text wordFieldText(const QString& text);

inline std::u16string_view utf16Of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace quillmora::qt
