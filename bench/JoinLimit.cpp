// The floor a Sequential run is held against: reads two word files, joins every pair and writes
// the phrases, with no duplicate test at all; what a quick program would do.
//   quillmora_join_limit MAIN TAIL OUT main-first|tail-first
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Splits only on CR LF and drops empty lines: "a\r\n\r\nb" gives "a" and "b". A lone LF stays
// inside a word. The views point into `text`, so it must outlive them.
std::vector<std::string_view> linesOf(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find("\r\n", begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > begin) {
            lines.emplace_back(text.data() + begin, end - begin);
        }
        // Steps past the CR LF; after the last piece, `end` is the text's size, so `begin` passes
        // it and the loop ends.
        begin = end + 2;
    }
    return lines;
}

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: quillmora_join_limit MAIN TAIL OUT main-first|tail-first\n", stderr);
        return 2;
    }
    const std::string mainText = readFile(argv[1]);
    const std::string tailText = readFile(argv[2]);
    const auto mainWords = linesOf(mainText);
    const auto tailWords = linesOf(tailText);
    // Any fourth argument other than "main-first" puts the tail word first.
    const bool mainFirst = std::strcmp(argv[4], "main-first") == 0;
    std::FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) {
        return 1;
    }
    std::string block;
    // Phrases are gathered into blocks of about 1 MiB. The extra 4096 bytes let the phrase that
    // crosses the threshold fit without growing the buffer.
    block.reserve((1 << 20) + 4096);
    for (const auto m : mainWords) {
        for (const auto t : tailWords) {
            block.append(mainFirst ? m : t);
            block.append(mainFirst ? t : m);
            block.append("\r\n");
            if (block.size() >= (1 << 20)) {
                std::fwrite(block.data(), 1, block.size(), out);
                block.clear();
            }
        }
    }
    // Writes the last, partial block; the exit code is 1 if closing the file fails.
    std::fwrite(block.data(), 1, block.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
