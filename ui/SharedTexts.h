#pragma once

#include <string_view>

namespace quillmora {

// Fixed texts that more than one window shows.

// The title of the message that says a procedure is done.
inline constexpr std::string_view kDoneTitle = "完成";
// The file-type list of the open and the save dialog.
inline constexpr std::string_view kTextFileFilter = "文本文件（*.txt）|*.txt";

}  // namespace quillmora
