// The whole import of one source into a list that already holds words: the input's content is
// written to a real file (in memory, with no name) and read back through importSource.
//
// Input: byte 0 picks the separator box's text: low two bits 0 give "回车符" (in code page
// 936), otherwise (byte 0 >> 2) % 8 bytes follow and are the box's text. Byte 1 picks which of
// the first eight distinct words of the file the list already holds. The rest is the file.
//
// A file that the decoding step must leave alone (no byte-order mark, not taken for UTF-16,
// and not UTF-8 or ASCII only) is checked against the plain split of its bytes, so the GBK road
// is held to what it always was; any other file against the plain split of its decoded text,
// less the words that hold a character no word can hold and the word a broken file cut short.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/WordList.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceDecoding.h"
#include "tests/textio/ReferenceSplit.h"
#include "textio/BatchImport.h"
#include "textio/WordFileText.h"

namespace {

namespace fs = std::filesystem;

// A word no fuzzed file is likely to hold: "旧词" in code page 936.
constexpr std::string_view kOldWord = "\xBE\xC9\xB4\xCA";

// The file the import reads: a file in memory without a name anywhere (memfd), opened through
// this process's descriptor link, so that nothing is left behind however the run ends; libFuzzer
// ends with _Exit on a finding, a timeout or an interrupt, and skips every clean-up.
struct ScratchFile {
    int descriptor;
    fs::path path;
};

const ScratchFile& scratchFile() {
    static const ScratchFile file = [] {
        const int fd = ::memfd_create("quillmora-import-fuzz", MFD_CLOEXEC);
        FUZZ_CHECK(fd >= 0);
        return ScratchFile{fd, "/proc/self/fd/" + std::to_string(fd)};
    }();
    return file;
}

void writeScratchFile(std::string_view bytes) {
    const int fd = scratchFile().descriptor;
    FUZZ_CHECK(::ftruncate(fd, 0) == 0);
    FUZZ_CHECK(::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
}

// Whether the decoding step must give the file's bytes as they are.
bool staysGbk(std::string_view content) {
    const std::string_view cut = content.substr(0, content.find('\0'));
    const bool marked = content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF") ||
                        cut.starts_with("\xEF\xBB\xBF");
    const bool beyondAscii =
        std::any_of(cut.begin(), cut.end(), [](char c) { return (c & 0x80) != 0; });
    return !marked && !quillmora::looksLikeUtf16(content) &&
           (!beyondAscii || quillmora::fuzz::referenceUtf8(cut).broken);
}

// What the import should add, worked out from the steps: the text (the bytes cut at the first
// NUL, or the decoded text), the separator rule, the plain split, then each non-empty piece
// that holds no NUL byte and that the list does not hold yet, first time only.
std::vector<std::string> expectedNewWords(std::string_view content, std::string_view boxText,
                                          const std::set<std::string, std::less<>>& held,
                                          std::size_t& leftOut) {
    leftOut = 0;
    std::string text(content.substr(0, content.find('\0')));
    bool broken = false;
    if (!staysGbk(content)) {
        const quillmora::WordFileText file = quillmora::decodeWordFile(std::string(content));
        text = file.text;
        broken = file.fault.has_value();
    }
    if (text.empty()) {
        return {};
    }
    const std::string_view separator =
        boxText == quillmora::kCarriageReturnChoice ? std::string_view("\r\n") : boxText;
    bool endsInTail = false;
    auto pieces = quillmora::testing::referenceSplit(text, separator, &endsInTail);
    if (broken && endsInTail) {
        pieces.pop_back();  // cut short by the fault
    }
    std::set<std::string, std::less<>> seen = held;
    std::vector<std::string> words;
    for (auto& piece : pieces) {
        if (piece.find('\0') != std::string::npos) {
            ++leftOut;
        } else if (!piece.empty() && seen.insert(piece).second) {
            words.push_back(std::move(piece));
        }
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input.substr(2);
    std::string boxText;
    if ((data[0] & 3) == 0) {
        boxText = quillmora::kCarriageReturnChoice;
    } else {
        const std::size_t length = std::min<std::size_t>((data[0] >> 2) % 8, rest.size());
        boxText = rest.substr(0, length);
        rest.remove_prefix(length);
    }
    const std::string_view content = rest;

    // The list before the import: an unrelated word, then some of the file's own words in
    // reverse order, so that old places and file order differ.
    // The file's distinct words, the unrelated one aside: the expected additions are these
    // less the ones the list already holds.
    std::size_t leftOut = 0;
    const auto fileWords = expectedNewWords(content, boxText, {std::string(kOldWord)}, leftOut);
    std::vector<std::string> before{std::string(kOldWord)};
    for (std::size_t i = std::min<std::size_t>(fileWords.size(), 8); i-- > 0;) {
        if ((data[1] >> i) & 1) {
            before.push_back(fileWords[i]);
        }
    }
    quillmora::WordList list;
    for (const auto& word : before) {
        list.append(word);
    }
    list.select(static_cast<quillmora::WordList::Position>(before.size() - 1));
    const std::set<std::string, std::less<>> held(before.begin(), before.end());

    writeScratchFile(content);
    const quillmora::ImportOutcome outcome =
        quillmora::importSource({scratchFile().path, boxText}, list);
    FUZZ_CHECK(outcome.wordsLeftOut == leftOut);
    FUZZ_CHECK((outcome.firstRefused != 0) == (leftOut != 0));

    std::vector<std::string_view> added;
    for (const auto& word : fileWords) {
        if (!held.contains(word)) {
            added.push_back(word);
        }
    }
    FUZZ_CHECK(list.count() ==
               static_cast<quillmora::WordList::Position>(before.size() + added.size()));
    FUZZ_CHECK(list.selection() == static_cast<quillmora::WordList::Position>(before.size() - 1));
    std::set<std::string_view> items;
    for (quillmora::WordList::Position i = 0; i < list.count(); ++i) {
        const std::string_view item = list.viewAt(i);
        FUZZ_CHECK(!item.empty());
        FUZZ_CHECK(items.insert(item).second);
        FUZZ_CHECK(list.contains(item));
        const auto at = static_cast<std::size_t>(i);
        FUZZ_CHECK(item == (at < before.size() ? before[at] : added[at - before.size()]));
    }
    return 0;
}
