// The guess between code page 936, UTF-8 and UTF-16 held against real words: a Chinese dictionary
// of 349,046 words (jieba's, from Debian's python3-jieba), words made of GBK characters whose bytes
// are well-formed UTF-8, and the GBK seed files of the fuzz targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "textio/GbkText.h"
#include "textio/Unicode.h"
#include "textio/WordFileText.h"

namespace quillmora {
namespace {

namespace fs = std::filesystem;

// The dictionary's words (the first field of each line), as UTF-8.
std::vector<std::string> dictionaryWords() {
    std::ifstream in(QUILLMORA_CHINESE_WORDS);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        words.push_back(line.substr(0, line.find(' ')));
    }
    return words;
}

TEST(EncodingGuess, DictionaryWordsInGbkStayGbkAndInUtf8AreUtf8) {
    const std::vector<std::string> words = dictionaryWords();
    ASSERT_GT(words.size(), 300'000U)
        << QUILLMORA_CHINESE_WORDS << " is missing: install python3-jieba (script/packages)";
    std::set<std::string> takenForUtf8;
    std::vector<std::string> missedUtf8;
    std::string gbkFile;
    std::string utf8File;
    for (const std::string& word : words) {
        const GbkConversion gbk = gbkFromUtf8(word);
        ASSERT_TRUE(gbk.held()) << word;
        // Each word as a file of its own: the hardest case, with the fewest bytes to go by.
        const WordFileText asGbk = decodeWordFile(gbk.text + "\r\n");
        if (asGbk.encoding != TextEncoding::Gbk) {
            takenForUtf8.insert(word);
        } else {
            EXPECT_EQ(asGbk.text, gbk.text + "\r\n");
        }
        const bool beyondAscii =
            std::any_of(word.begin(), word.end(), [](char c) { return (c & 0x80) != 0; });
        const WordFileText asUtf8 = decodeWordFile(word + "\n");
        if (beyondAscii &&
            (asUtf8.encoding != TextEncoding::Utf8 || asUtf8.text != gbk.text + "\r\n")) {
            missedUtf8.push_back(word);
        }
        gbkFile += gbk.text + "\r\n";
        utf8File += word + "\r\n";
    }
    // The one dictionary word whose GBK bytes read as UTF-8 Chinese: 涓滴归公 reads 丵ι鹫,
    // two hanzi out of three characters.
    EXPECT_EQ(takenForUtf8, std::set<std::string>{"涓滴归公"});
    EXPECT_TRUE(missedUtf8.empty()) << missedUtf8.size() << " missed, the first " << missedUtf8[0];

    const WordFileText wholeGbk = decodeWordFile(gbkFile);
    EXPECT_EQ(wholeGbk.encoding, TextEncoding::Gbk);
    EXPECT_TRUE(wholeGbk.text == gbkFile);
    const WordFileText wholeUtf8 = decodeWordFile(utf8File);
    EXPECT_EQ(wholeUtf8.encoding, TextEncoding::Utf8);
    EXPECT_TRUE(wholeUtf8.text == gbkFile);
}

std::string utf16WithoutMark(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Each word saved as UTF-16 without a mark in one byte order, alone with its CR LF (the least a
// Chinese-only file gives to go by: the NUL bytes of one line end), is taken in that order, and
// so is the list of all of them; the words that are not.
std::vector<std::string> missedInUtf16(const std::vector<std::string>& words, bool bigEndian) {
    const TextEncoding order =
        bigEndian ? TextEncoding::Utf16BigEndian : TextEncoding::Utf16LittleEndian;
    std::vector<std::string> missed;
    std::u16string list;
    std::string gbkList;
    for (const std::string& word : words) {
        const std::u16string line = utf16FromUtf8(word) + u"\r\n";
        const std::string gbk = gbkFromUtf8(word).text + "\r\n";
        const WordFileText file = decodeWordFile(utf16WithoutMark(line, bigEndian));
        if (file.encoding != order || file.text != gbk) {
            missed.push_back(word);
        }
        list += line;
        gbkList += gbk;
    }
    const WordFileText whole = decodeWordFile(utf16WithoutMark(list, bigEndian));
    if (whole.encoding != order || whole.text != gbkList) {
        missed.emplace_back("the whole list");
    }
    return missed;
}

// Every dictionary word in UTF-16 without a mark is taken, alone and all in one list, both byte
// orders; the GBK list with a NUL byte in every thousandth line stays GBK.
TEST(EncodingGuess, DictionaryWordsInUtf16WithoutAMarkAreUtf16) {
    const std::vector<std::string> words = dictionaryWords();
    ASSERT_GT(words.size(), 300'000U);
    for (const bool bigEndian : {false, true}) {
        const std::vector<std::string> missed = missedInUtf16(words, bigEndian);
        EXPECT_TRUE(missed.empty()) << missed.size() << " missed, the first " << missed[0];
    }
    std::string gbkWithNuls;
    for (std::size_t i = 0; i < words.size(); ++i) {
        gbkWithNuls +=
            gbkFromUtf8(words[i]).text + (i % 1000 == 999 ? std::string(1, '\0') : "") + "\r\n";
    }
    EXPECT_FALSE(looksLikeUtf16(gbkWithNuls));
}

// A first byte from 0xC2 to 0xDF and a second from 0x80 to 0xBF are a GBK character and a
// two-byte UTF-8 sequence at once (1,920 of them, 30 rows of the common hanzi among them). Such
// words are well-formed UTF-8 whatever their length, and read as Latin, Greek, Cyrillic and
// the like, never as Chinese writing.
TEST(EncodingGuess, GbkWordsThatAreWellFormedUtf8StayGbk) {
    std::vector<std::string> characters;
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    std::mt19937 random(14);
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::uniform_int_distribution<int> length(1, 8);
    for (int i = 0; i < 100'000; ++i) {
        std::string word = i % 3 == 0 ? "a" : "";
        for (int k = length(random); k > 0; --k) {
            word += characters[pick(random)];
        }
        word += i % 2 == 0 ? "\r\n" : "";
        const WordFileText file = decodeWordFile(word);
        ASSERT_EQ(file.encoding, TextEncoding::Gbk) << word;
        ASSERT_EQ(file.text, word);
    }
}

// The file in a seed of the split or the import fuzz target. Both formats begin with the
// separator's length (split: byte 0 mod 8; import: (byte 0 >> 2) mod 8 after byte 1, or none
// for the 回车符 choice).
std::string seedContent(const std::string& folder, const fs::path& seed) {
    std::ifstream in(seed, std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(in), {}};
    const auto first = static_cast<unsigned char>(input[0]);
    std::size_t skip = 1 + first % 8;
    if (folder == "import_source") {
        skip = 2 + ((first & 3) == 0 ? 0 : (first >> 2) % 8);
    }
    return input.substr(std::min(skip, input.size()));
}

// The seeds of the split and import fuzz targets are the byte roads' test files: all but the
// four that are Unicode by design stay byte for byte.
TEST(EncodingGuess, TheFuzzSeedsStayAsTheyAre) {
    const fs::path corpus = fs::path(QUILLMORA_SOURCE_DIR) / "fuzz" / "corpus";
    const std::set<std::string> unicode = {"utf8_bom", "utf8_even_run", "utf16le_bom",
                                           "utf16le_no_mark"};
    int seen = 0;
    for (const std::string folder : {"split_text", "import_source"}) {
        for (const auto& entry : fs::directory_iterator(corpus / folder)) {
            const std::string content = seedContent(folder, entry.path());
            std::string name = entry.path().filename().string();
            name = name.substr(0, name.find("_some_held"));
            const WordFileText file = decodeWordFile(content);
            const bool byteForByte = !unicode.contains(name);
            EXPECT_EQ(file.encoding == TextEncoding::Gbk, byteForByte) << name;
            EXPECT_TRUE(!byteForByte || file.text == content.substr(0, content.find('\0'))) << name;
            ++seen;
        }
    }
    EXPECT_GT(seen, 50);
}

}  // namespace
}  // namespace quillmora
