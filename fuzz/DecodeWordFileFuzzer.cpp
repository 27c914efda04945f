// decodeWordFile against plain decoders. Input: byte 0 modulo 4 picks the encoding asked for
// (auto, gbk, utf-8, utf-16); the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// UTF-16 without a mark: a NUL byte says so, nothing but NULs follow its first NUL character,
// and read up to there the file is well-formed (a last odd byte aside), holds no control
// character but TAB, CR and LF, and has at least two characters below U+0100.
void checkUtf16Guess(std::string_view bytes, bool bigEndian) {
    FUZZ_CHECK(bytes.find('\0') != std::string_view::npos);
    const std::size_t nul = nulCharacterAt(bytes);
    FUZZ_CHECK(bytes.find_first_not_of('\0', nul) == std::string_view::npos);
    const auto read = quillmora::fuzz::referenceUtf16(bytes.substr(0, nul - nul % 2), bigEndian);
    FUZZ_CHECK(!read.broken);
    std::size_t narrow = 0;
    for (const char32_t c : read.characters) {
        FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\r' || c == '\n');
        FUZZ_CHECK(c < 0x7F || c >= 0xA0);
        narrow += c < 0x100 ? 1 : 0;
    }
    FUZZ_CHECK(narrow >= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto choice = static_cast<EncodingChoice>(data[0] % 4);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const quillmora::WordFileText file = quillmora::decodeWordFile(std::string(bytes), choice);
    const std::string_view cut = bytes.substr(0, bytes.find('\0'));

    // What the file is taken for: a mark decides, then the guesses. UTF-16 is never guessed
    // without a NUL byte, UTF-8 never for bytes that are not UTF-8 or hold nothing beyond ASCII.
    const bool utf16Mark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const bool utf8Mark = cut.starts_with("\xEF\xBB\xBF");
    const bool utf16 = file.encoding == TextEncoding::Utf16LittleEndian ||
                       file.encoding == TextEncoding::Utf16BigEndian;
    const auto plain = quillmora::fuzz::referenceUtf8(cut);
    const bool beyondAscii = std::any_of(cut.begin(), cut.end(), [](char c) { return c & 0x80; });
    const bool guessed = choice == EncodingChoice::Auto && !utf16Mark && !utf8Mark;
    if (choice == EncodingChoice::Gbk || (guessed && !utf16 && (plain.broken || !beyondAscii))) {
        FUZZ_CHECK(file.encoding == TextEncoding::Gbk);
    }
    if (choice == EncodingChoice::Utf16 || (choice == EncodingChoice::Auto && utf16Mark)) {
        FUZZ_CHECK(utf16);
    }
    if (guessed && utf16) {
        checkUtf16Guess(bytes, file.encoding == TextEncoding::Utf16BigEndian);
    }

    // GBK: the bytes exactly as they were, up to the first NUL.
    if (file.encoding == TextEncoding::Gbk) {
        FUZZ_CHECK(file.text == cut);
        FUZZ_CHECK(file.firstRefused == 0 && !file.fault);
        checkCut(file, bytes, cut.size());
        return 0;
    }

    // Unicode: the characters the plain decoder reads, converted the plain way.
    quillmora::fuzz::ReferenceCharacters read;
    std::size_t nul = cut.size();
    if (file.encoding == TextEncoding::Utf8) {
        read = quillmora::fuzz::referenceUtf8(utf8Mark ? cut.substr(3) : cut);
    } else {
        const std::size_t offset = utf16Mark ? 2 : 0;
        read = quillmora::fuzz::referenceUtf16(bytes.substr(offset),
                                               file.encoding == TextEncoding::Utf16BigEndian);
        nul = offset + nulCharacterAt(bytes.substr(offset));
    }
    FUZZ_CHECK(file.text == quillmora::fuzz::referenceText(read.characters));
    FUZZ_CHECK(file.fault.has_value() == read.broken);
    if (file.fault) {
        FUZZ_CHECK(file.fault->byte < bytes.size());
        FUZZ_CHECK(!file.cutByNul);
    } else {
        checkCut(file, bytes, nul);
    }
    const auto refused = std::find_if(read.characters.begin(), read.characters.end(),
                                      [](char32_t c) { return quillmora::gbkCode(c) == 0; });
    FUZZ_CHECK(file.firstRefused == (refused == read.characters.end() ? 0 : *refused));
    FUZZ_CHECK(wholeTwoByteCharacters(file.text));
    return 0;
}
