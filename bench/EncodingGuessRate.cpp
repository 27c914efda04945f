// How often the import guesses a word file's encoding wrong, and how often right.
//   GBK taken for UTF-8: random words of 2 to 4 characters, each word a file of its own (the
//     case with the least to go by), drawn from three sets of characters.
//   GBK taken for UTF-16: only a file that holds NUL bytes can be, so GBK files with NULs put
//     in at random places: the words of a Chinese dictionary each alone in a file, random word
//     lists, ASCII words, and random bytes.
//   UTF-16 without a mark taken for UTF-16: the dictionary's words saved that way, little- and
//     big-endian, each alone in a file and as lists.
// Prints counts and shares.
//
//   build/linux/bench/quillmora_encoding_guess_rate [WORDS] [SEED] [DICTIONARY]
//   (default 1000000, 1 and jieba's dictionary from Debian's python3-jieba, 349,046 words)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "textio/CodePage936.h"
#include "textio/GbkText.h"
#include "textio/Unicode.h"
#include "textio/WordFileText.h"

namespace {

using quillmora::TextEncoding;
using Characters = std::vector<std::string>;
using Random = std::mt19937;

// The two-byte codes from first byte `firstLead` to `lastLead` with a second byte from
// `firstTrail` on, private use area left out.
Characters codes(int firstLead, int lastLead, int firstTrail) {
    Characters characters;
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= 0xFE; ++trail) {
            const char16_t c = quillmora::characterOfTwoByteCode(static_cast<unsigned char>(lead),
                                                                 static_cast<unsigned char>(trail));
            if (c != 0 && (c < 0xE000 || c > 0xF8FF)) {
                characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
            }
        }
    }
    return characters;
}

struct Set {
    const char* name;
    Characters characters;
};

std::vector<Set> characterSets() {
    return {
        {"the 3,755 common hanzi (GB2312 level 1)", codes(0xB0, 0xD7, 0xA1)},
        {"the 6,763 hanzi of GB2312", codes(0xB0, 0xF7, 0xA1)},
        {"every two-byte GBK character outside the private use area", codes(0x81, 0xFE, 0x40)},
    };
}

std::string randomWord(const Characters& characters, int length, Random& random) {
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string word;
    for (int k = 0; k < length; ++k) {
        word += characters[pick(random)];
    }
    return word;
}

void printShare(const char* what, long taken, long files) {
    std::printf("  %s: %ld of %ld (%.4f %%)\n", what, taken, files,
                files == 0 ? 0.0 : 100.0 * static_cast<double>(taken) / static_cast<double>(files));
}

void gbkTakenForUtf8(const std::vector<Set>& sets, long words, unsigned seed) {
    std::printf("GBK taken for UTF-8, %ld words of each length, seed %u:\n", words, seed);
    for (const Set& set : sets) {
        std::printf("%s, %zu characters\n", set.name, set.characters.size());
        for (int length = 2; length <= 4; ++length) {
            Random random(seed + static_cast<unsigned>(length));
            long taken = 0;
            for (long i = 0; i < words; ++i) {
                const std::string word = randomWord(set.characters, length, random) + "\r\n";
                if (quillmora::decodeWordFile(word).encoding != TextEncoding::Gbk) {
                    ++taken;
                }
            }
            std::printf("  %d characters: %ld (%.4f %%)\n", length, taken,
                        100.0 * static_cast<double>(taken) / static_cast<double>(words));
        }
    }
}

// The dictionary's words (the first field of each line) that GBK holds, in GBK and in UTF-16.
struct Dictionary {
    std::vector<std::string> gbk;
    std::vector<std::u16string> utf16;
};

Dictionary readDictionary(const char* path) {
    std::ifstream in(path);
    Dictionary dictionary;
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find(' '));
        const quillmora::GbkConversion gbk = quillmora::gbkFromUtf8(word);
        if (gbk.held() && !word.empty()) {
            dictionary.gbk.push_back(gbk.text);
            dictionary.utf16.push_back(quillmora::utf16FromUtf8(word));
        }
    }
    return dictionary;
}

std::string withNuls(std::string text, int nuls, Random& random) {
    for (int k = 0; k < nuls; ++k) {
        std::uniform_int_distribution<std::size_t> at(0, text.size());
        text.insert(at(random), 1, '\0');
    }
    return text;
}

// How many of `files` files that `make` gives the guess takes for UTF-16 (a file that begins
// with a mark is not the guess's).
long takenForUtf16(long files, const std::function<std::string()>& make) {
    long taken = 0;
    for (long i = 0; i < files; ++i) {
        taken += quillmora::looksLikeUtf16(make()) ? 1 : 0;
    }
    return taken;
}

// A GBK word list of 1 to 20 lines ended by CR LF: words of 1 to 4 characters from
// `characters`, one line in four an ASCII word of 2 to 8 letters and digits.
std::string randomList(const Characters& characters, Random& random) {
    static constexpr std::string_view kAscii = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> lines(1, 20);
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<std::size_t> letter(0, kAscii.size() - 1);
    std::string list;
    for (int line = lines(random); line > 0; --line) {
        if (random() % 4 == 0) {
            for (int k = 2 * length(random); k > 0; --k) {
                list += kAscii[letter(random)];
            }
        } else {
            list += randomWord(characters, length(random), random);
        }
        list += "\r\n";
    }
    return list;
}

// The NULs a GBK file is found with: a zeroed block in it, a run at its end.
void gbkListsWithNulRuns(const Characters& characters, long files, unsigned seed) {
    Random random(seed);
    std::uniform_int_distribution<std::size_t> run(1, 4096);
    printShare(
        "a GBK list with a run of 1 to 4,096 NULs at its end",
        takenForUtf16(
            files, [&] { return randomList(characters, random) + std::string(run(random), '\0'); }),
        files);
    printShare("a GBK list with 512 NULs put in at a random place",
               takenForUtf16(files,
                             [&] {
                                 std::string list = randomList(characters, random);
                                 std::uniform_int_distribution<std::size_t> at(0, list.size());
                                 return list.insert(at(random), 512, '\0');
                             }),
               files);
}

void gbkWithNulBytes(const Characters& characters, const Dictionary& dictionary, long files,
                     unsigned seed) {
    const long words = static_cast<long>(dictionary.gbk.size());
    for (const int nuls : {1, 2, 3, 8}) {
        std::printf("%d NUL byte%s put in at random places\n", nuls, nuls == 1 ? "" : "s");
        Random random(seed * 100 + static_cast<unsigned>(nuls));
        printShare(
            "a GBK list (1 to 20 lines, GB2312 words and ASCII words, CR LF)",
            takenForUtf16(files,
                          [&] { return withNuls(randomList(characters, random), nuls, random); }),
            files);
        long i = 0;
        printShare("each dictionary word alone, CR LF",
                   takenForUtf16(
                       words, [&] { return withNuls(dictionary.gbk[i++] + "\r\n", nuls, random); }),
                   words);
        i = 0;
        printShare(
            "each dictionary word alone, no line end",
            takenForUtf16(words, [&] { return withNuls(dictionary.gbk[i++], nuls, random); }),
            words);
        std::uniform_int_distribution<int> letters(2, 12);
        std::uniform_int_distribution<int> letter('a', 'z');
        printShare("an ASCII word of 2 to 12 letters, no line end",
                   takenForUtf16(files,
                                 [&] {
                                     std::string word;
                                     for (int k = letters(random); k > 0; --k) {
                                         word += static_cast<char>(letter(random));
                                     }
                                     return withNuls(word, nuls, random);
                                 }),
                   files);
    }
}

void randomBytes(long files, unsigned seed) {
    Random random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const std::size_t length : {4, 16, 64, 1024}) {
        const std::string what = std::to_string(length) + " random bytes and 2 NULs";
        printShare(what.c_str(),
                   takenForUtf16(files,
                                 [&] {
                                     std::string bytes;
                                     for (std::size_t k = 0; k < length; ++k) {
                                         bytes += static_cast<char>(byte(random));
                                     }
                                     return withNuls(bytes, 2, random);
                                 }),
                   files);
    }
}

void gbkTakenForUtf16(const std::vector<Set>& sets, const Dictionary& dictionary, long files,
                      unsigned seed) {
    std::printf("\nGBK taken for UTF-16 (never without a NUL byte), seed %u:\n", seed);
    const Characters& gb2312 = sets[1].characters;
    gbkListsWithNulRuns(gb2312, files, seed);
    gbkWithNulBytes(gb2312, dictionary, files, seed);
    randomBytes(files, seed);
}

std::string utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Whether the text saved as UTF-16 without a mark is taken in its byte order and gives `gbk`.
bool takenRight(const std::u16string& text, const std::string& gbk, bool bigEndian) {
    const quillmora::WordFileText file = quillmora::decodeWordFile(utf16Bytes(text, bigEndian));
    const TextEncoding order =
        bigEndian ? TextEncoding::Utf16BigEndian : TextEncoding::Utf16LittleEndian;
    return file.encoding == order && file.text == gbk;
}

// A line end in UTF-16, in the GBK text it gives, and by name.
struct LineEnd {
    std::u16string_view utf16;
    std::string_view gbk;
    const char* name;
};
constexpr LineEnd kCrLf{u"\r\n", "\r\n", "CR LF"};
constexpr LineEnd kLf{u"\n", "\r\n", "LF"};
constexpr LineEnd kNoLineEnd{u"", "", "no line end"};

void dictionaryWordsAlone(const Dictionary& dictionary, bool bigEndian) {
    const long words = static_cast<long>(dictionary.utf16.size());
    for (const LineEnd& end : {kCrLf, kLf, kNoLineEnd}) {
        long right = 0;
        for (long i = 0; i < words; ++i) {
            right += takenRight(dictionary.utf16[i] + std::u16string(end.utf16),
                                dictionary.gbk[i] + std::string(end.gbk), bigEndian)
                         ? 1
                         : 0;
        }
        const std::string what = std::string("each dictionary word alone, ") + end.name;
        printShare(what.c_str(), right, words);
    }
}

void dictionaryLists(const Dictionary& dictionary, long files, unsigned seed, bool bigEndian) {
    Random random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, dictionary.utf16.size() - 1);
    for (const int lines : {2, 10, 100}) {
        for (const LineEnd& end : {kCrLf, kLf}) {
            long right = 0;
            for (long i = 0; i < files; ++i) {
                std::u16string text;
                std::string gbk;
                for (int k = 0; k < lines; ++k) {
                    const std::size_t w = pick(random);
                    text += dictionary.utf16[w] + std::u16string(end.utf16);
                    gbk += dictionary.gbk[w] + std::string(end.gbk);
                }
                right += takenRight(text, gbk, bigEndian) ? 1 : 0;
            }
            const std::string what =
                "lists of " + std::to_string(lines) + " dictionary words, " + end.name;
            printShare(what.c_str(), right, files);
        }
    }
}

void utf16TakenForUtf16(const Dictionary& dictionary, long files, unsigned seed) {
    std::printf("\nUTF-16 without a mark taken for UTF-16 in its byte order, seed %u:\n", seed);
    for (const bool bigEndian : {false, true}) {
        std::printf("%s\n", bigEndian ? "big-endian" : "little-endian");
        dictionaryWordsAlone(dictionary, bigEndian);
        dictionaryLists(dictionary, files, seed, bigEndian);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long words = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    const char* path = argc > 3 ? argv[3] : QUILLMORA_CHINESE_WORDS;
    const std::vector<Set> sets = characterSets();
    gbkTakenForUtf8(sets, words, seed);
    const Dictionary dictionary = readDictionary(path);
    if (dictionary.gbk.empty()) {
        std::fprintf(stderr, "%s: no words (install python3-jieba)\n", path);
        return 1;
    }
    std::printf("\n%zu dictionary words from %s\n", dictionary.gbk.size(), path);
    gbkTakenForUtf16(sets, dictionary, words, seed);
    utf16TakenForUtf16(dictionary, words / 10, seed);
    return 0;
}
