#pragma once

#include <string>
#include <string_view>

#include "textio/GbkText.h"

namespace quillmora {

// Fixed texts that more than one window shows.

// The title of the message that says a procedure is done.
inline constexpr std::string_view kDoneTitle = "完成";
// The file-type list of the open and the save dialog.
inline constexpr std::string_view kTextFileFilter = "文本文件（*.txt）|*.txt";
// The beginning of every box that refuses a character, typed or imported.
inline std::string notGbkCharacterText(char32_t character) {
    return "“" + shownCharacter(character) + "”不是 GBK 字符，词语中不能使用";
}

}  // namespace quillmora
