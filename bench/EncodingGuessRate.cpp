// How often the import takes a GBK word file for UTF-8: random words of 2 to 4 characters,
// each word a file of its own (the case with the least to go by), drawn from three sets of
// characters. Prints the count and the share of words taken for UTF-8.
//
//   build/linux/bench/quillmora_encoding_guess_rate [WORDS] [SEED]   (default 1000000 and 1)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "textio/CodePage936.h"
#include "textio/WordFileText.h"

namespace {

using Characters = std::vector<std::string>;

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

}  // namespace

int main(int argc, char** argv) {
    const long words = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    struct Set {
        const char* name;
        Characters characters;
    };
    const Set sets[] = {
        {"the 3,755 common hanzi (GB2312 level 1)", codes(0xB0, 0xD7, 0xA1)},
        {"the 6,763 hanzi of GB2312", codes(0xB0, 0xF7, 0xA1)},
        {"every two-byte GBK character outside the private use area", codes(0x81, 0xFE, 0x40)},
    };
    std::printf("%ld words of each length, seed %u; taken for UTF-8:\n", words, seed);
    for (const Set& set : sets) {
        std::printf("%s, %zu characters\n", set.name, set.characters.size());
        for (int length = 2; length <= 4; ++length) {
            std::mt19937 random(seed + static_cast<unsigned>(length));
            std::uniform_int_distribution<std::size_t> pick(0, set.characters.size() - 1);
            long taken = 0;
            for (long i = 0; i < words; ++i) {
                std::string word;
                for (int k = 0; k < length; ++k) {
                    word += set.characters[pick(random)];
                }
                word += "\r\n";
                if (quillmora::decodeWordFile(word).encoding != quillmora::TextEncoding::Gbk) {
                    ++taken;
                }
            }
            std::printf("  %d characters: %ld (%.4f %%)\n", length, taken,
                        100.0 * static_cast<double>(taken) / static_cast<double>(words));
        }
    }
    return 0;
}
