#include "ui/SharedTexts.h"

#include <gtest/gtest.h>

namespace quillmora {
namespace {

TEST(SharedTexts, NamesTheRefusedCharacter) {
    EXPECT_EQ(notGbkCharacterText(U'😀'), "“😀”不是 GBK 字符，词语中不能使用");
    // What would show as nothing is named by its number.
    EXPECT_EQ(notGbkCharacterText(U'\u200B'), "“U+200B”不是 GBK 字符，词语中不能使用");
    EXPECT_EQ(notGbkCharacterText(U'\uFEFF'), "“U+FEFF”不是 GBK 字符，词语中不能使用");
}

}  // namespace
}  // namespace quillmora
