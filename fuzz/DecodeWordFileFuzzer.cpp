// decodeWordFile against plain decoders. Input: byte 0 modulo 4 picks the encoding asked for
// (auto, gbk, utf-8, utf-16); the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceDecoding.h"
#include "textio/CodePage936.h"
#include "textio/WordFileText.h"

namespace {

using quillmora::EncodingChoice;
using quillmora::TextEncoding;

// Every byte of 0x80 or more in the text begins or ends a whole two-byte character, so the
// split's rule for characters is exact on it.
bool wholeTwoByteCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            if (byte == 0x80 || byte == 0xFF || i + 1 == text.size() ||
                quillmora::characterOfTwoByteCode(byte, static_cast<unsigned char>(text[i + 1])) ==
                    0) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

// Where the first NUL character of UTF-16 units stands, or the length of the bytes.
std::size_t nulCharacterAt(std::string_view units) {
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        if (units[i] == 0 && units[i + 1] == 0) {
            return i;
        }
    }
    return units.size();
}

// A text that ended at the NUL at `nul` (the length of the file when there is none) says where,
// when anything but NULs follows it.
void checkCut(const quillmora::WordFileText& file, std::string_view bytes, std::size_t nul) {
    const bool lost =
        nul < bytes.size() && bytes.find_first_not_of('\0', nul) != std::string_view::npos;
    FUZZ_CHECK(file.cutByNul.has_value() == lost);
    if (lost) {
        FUZZ_CHECK(file.cutByNul->byte == nul);
        const std::string_view text = file.text;
        FUZZ_CHECK(file.cutByNul->line ==
                   1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
}

// The characters below U+0100 among those of a UTF-16 file guessed without a mark, none of them
// a control character but TAB, CR and LF.
std::size_t narrowCharacters(const std::vector<char32_t>& characters) {
    std::size_t narrow = 0;
    for (const char32_t c : characters) {
        FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\r' || c == '\n');
        FUZZ_CHECK(c < 0x7F || c >= 0xA0);
        narrow += c < 0x100 ? 1 : 0;
    }
    return narrow;
}

// UTF-16 without a mark: a NUL byte says so, nothing but NULs follow its first NUL character,
// and read up to there the file is well-formed (a last odd byte aside), holds no control
// character but TAB, CR and LF, and has at least two characters below U+0100.
void checkUtf16Guess(std::string_view bytes, bool bigEndian) {
    FUZZ_CHECK(bytes.find('\0') != std::string_view::npos);
    const std::size_t nul = nulCharacterAt(bytes);
    FUZZ_CHECK(bytes.find_first_not_of('\0', nul) == std::string_view::npos);
    const auto read = quillmora::fuzz::referenceUtf16(bytes.substr(0, nul - nul % 2), bigEndian);
    FUZZ_CHECK(!read.broken);
    FUZZ_CHECK(narrowCharacters(read.characters) >= 2);
}

// The fuzzed file and the encoding asked for.
struct Input {
    EncodingChoice choice;
    std::string_view bytes;
    std::string_view cut;  // up to the first NUL byte
    bool utf16Mark;
    bool utf8Mark;
};

bool isUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
}

// What the file is taken for: a mark decides, then the guesses. UTF-16 is never guessed without
// a NUL byte, UTF-8 never for bytes that are not UTF-8 or hold nothing beyond ASCII.
void checkTakenFor(const Input& in, const quillmora::WordFileText& file) {
    const bool utf16 = isUtf16(file.encoding);
    const bool beyondAscii =
        std::any_of(in.cut.begin(), in.cut.end(), [](char c) { return c & 0x80; });
    const bool notUtf8 = quillmora::fuzz::referenceUtf8(in.cut).broken || !beyondAscii;
    const bool guessed = in.choice == EncodingChoice::Auto && !in.utf16Mark && !in.utf8Mark;
    if (in.choice == EncodingChoice::Gbk || (guessed && !utf16 && notUtf8)) {
        FUZZ_CHECK(file.encoding == TextEncoding::Gbk);
    }
    if (in.choice == EncodingChoice::Utf16 || (in.choice == EncodingChoice::Auto && in.utf16Mark)) {
        FUZZ_CHECK(utf16);
    }
    if (guessed && utf16) {
        checkUtf16Guess(in.bytes, file.encoding == TextEncoding::Utf16BigEndian);
    }
}

// What the plain decoders read of a Unicode file, and where its first NUL stands (the length of
// the file when there is none).
struct Reference {
    quillmora::fuzz::ReferenceCharacters read;
    std::size_t nul = 0;
};

Reference readPlainly(const Input& in, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return {quillmora::fuzz::referenceUtf8(in.utf8Mark ? in.cut.substr(3) : in.cut),
                in.cut.size()};
    }
    const std::size_t offset = in.utf16Mark ? 2 : 0;
    return {quillmora::fuzz::referenceUtf16(in.bytes.substr(offset),
                                            encoding == TextEncoding::Utf16BigEndian),
            offset + nulCharacterAt(in.bytes.substr(offset))};
}

// A Unicode text ends at its fault, or else at its first NUL, which says where when it loses
// anything.
void checkEnd(const quillmora::WordFileText& file, std::string_view bytes, std::size_t nul) {
    if (file.fault) {
        FUZZ_CHECK(file.fault->byte < bytes.size());
        FUZZ_CHECK(!file.cutByNul);
    } else {
        checkCut(file, bytes, nul);
    }
}

// Unicode: the characters the plain decoder reads, converted the plain way.
void checkUnicode(const Input& in, const quillmora::WordFileText& file) {
    const auto [read, nul] = readPlainly(in, file.encoding);
    FUZZ_CHECK(file.text == quillmora::fuzz::referenceText(read.characters));
    FUZZ_CHECK(file.fault.has_value() == read.broken);
    checkEnd(file, in.bytes, nul);
    const auto refused = std::find_if(read.characters.begin(), read.characters.end(),
                                      [](char32_t c) { return quillmora::gbkCode(c) == 0; });
    FUZZ_CHECK(file.firstRefused == (refused == read.characters.end() ? 0 : *refused));
    FUZZ_CHECK(wholeTwoByteCharacters(file.text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Input in{};
    in.choice = static_cast<EncodingChoice>(data[0] % 4);
    in.bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    in.cut = in.bytes.substr(0, in.bytes.find('\0'));
    in.utf16Mark = in.bytes.starts_with("\xFF\xFE") || in.bytes.starts_with("\xFE\xFF");
    in.utf8Mark = in.cut.starts_with("\xEF\xBB\xBF");
    const quillmora::WordFileText file =
        quillmora::decodeWordFile(std::string(in.bytes), in.choice);
    checkTakenFor(in, file);
    if (file.encoding != TextEncoding::Gbk) {
        checkUnicode(in, file);
        return 0;
    }
    // GBK: the bytes exactly as they were, up to the first NUL.
    FUZZ_CHECK(file.text == in.cut);
    FUZZ_CHECK(file.firstRefused == 0 && !file.fault);
    checkCut(file, in.bytes, in.cut.size());
    return 0;
}
