/*
 * Checks that text files are read byte for byte with no decoding, ending at the first NUL byte,
 * and that a path with nothing readable behind it gives the empty text instead of failing.
 */
#include "textio/TextFile.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

namespace quillmora {
namespace {

using testing::ScratchFolder;

TEST(BytesToText, CutsAtTheFirstNulByte) {
    EXPECT_EQ(bytesToText(std::string("ab\0cd\0", 6)), "ab");
    EXPECT_EQ(bytesToText(std::string("\0ab", 3)), "");
    EXPECT_EQ(bytesToText(""), "");
    // Code page 936 bytes and CR LF come through unchanged: nothing is decoded or rewritten.
    EXPECT_EQ(bytesToText("\xB0\xA1\r\n"), "\xB0\xA1\r\n");
}

TEST(ReadTextFile, TakesTheBytesAsTheyAre) {
    const ScratchFolder folder;
    // UTF-16 is cut at its first NUL byte; a UTF-8 byte-order mark stays.
    EXPECT_EQ(readTextFile(folder.write("utf16.txt", std::string("\xFF\xFE\x61\x00\x62\x00", 6))),
              "\xFF\xFE\x61");
    EXPECT_EQ(readTextFile(folder.write("utf8.txt", "\xEF\xBB\xBFword\r\n")),
              "\xEF\xBB\xBFword\r\n");
    EXPECT_EQ(readTextFile(folder.write("lf.txt", "a\nb\n")), "a\nb\n");
    // A NUL as the very first byte leaves nothing of the file.
    EXPECT_EQ(readTextFile(folder.write("nul.txt", std::string("\0abc", 4))), "");
}

TEST(ReadTextFile, GivesTheEmptyTextWhenThereIsNothingToRead) {
    const ScratchFolder folder;
    EXPECT_EQ(readTextFile(folder.write("empty.txt", "")), "");
    // A missing file, a folder and the empty path all read as the empty text.
    EXPECT_EQ(readTextFile(folder / "missing.txt"), "");
    EXPECT_EQ(readTextFile(folder.path()), "");
    EXPECT_EQ(readTextFile(""), "");
}

}  // namespace
}  // namespace quillmora
