#pragma once

#include <string>
#include <string_view>

#include "textio/GbkText.h"
#include "ui/MessageBoxService.h"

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

// The words an import or a paste left out: "…，含有这类字符的 3 个词语没有导入。"
inline std::string wordsLeftOutText(char32_t firstRefused, std::size_t count,
                                    std::string_view notDone) {
    return notGbkCharacterText(firstRefused) + "，含有这类字符的 " + std::to_string(count) +
           " 个词语" + std::string(notDone) + "。";
}

// The box of a word the list holds already: added by hand, or all a paste held.
inline constexpr Message kDuplicateWord{"列表中存在相同的项目，不能重复添加！",
                                        MessageBoxKind::Error, "重复"};

// What an import tells the user: after the import window's "导入！" and after files were
// dropped on a list box of the main window.
inline constexpr Message kImportDone{"导入内容完成！", MessageBoxKind::Information, kDoneTitle};
inline constexpr std::string_view kImportLeftOutTitle = "无法导入";
inline std::string wordsLeftOutOfImportText(char32_t firstRefused, std::size_t count) {
    return wordsLeftOutText(firstRefused, count, "没有导入");
}

// What a paste into a list box tells the user, besides `kDuplicateWord`.
inline constexpr std::string_view kPasteLeftOutTitle = "无法粘贴";
inline std::string wordsLeftOutOfPasteText(char32_t firstRefused, std::size_t count) {
    return wordsLeftOutText(firstRefused, count, "没有粘贴");
}

}  // namespace quillmora
