#pragma once

#include <string>
#include <string_view>

namespace quillmora {

// Typed and pasted text follows the words' rule (textio/GbkText.h): a field whose text becomes
// a word (a separator box, the input box) takes a change only when GBK holds every character
// of its new text; otherwise it keeps what it had, and the user is told in this box, which
// names the first character it could not take.
inline constexpr std::string_view kTypedTextRefusedTitle = "无法输入";
std::string typedTextRefusedText(char32_t character);

}  // namespace quillmora
