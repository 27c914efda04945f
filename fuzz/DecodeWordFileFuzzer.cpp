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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto choice = static_cast<EncodingChoice>(data[0] % 4);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const quillmora::WordFileText file = quillmora::decodeWordFile(std::string(bytes), choice);
    const std::string_view cut = bytes.substr(0, bytes.find('\0'));

    // What the file is taken for: a mark decides, then the guess, which never takes bytes
    // that are not UTF-8 or hold nothing beyond ASCII.
    const bool utf16Mark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const bool utf8Mark = cut.starts_with("\xEF\xBB\xBF");
    const auto plain = quillmora::fuzz::referenceUtf8(cut);
    const bool beyondAscii = std::any_of(cut.begin(), cut.end(), [](char c) { return c & 0x80; });
    if (choice == EncodingChoice::Gbk || (choice == EncodingChoice::Auto && !utf16Mark &&
                                          !utf8Mark && (plain.broken || !beyondAscii))) {
        FUZZ_CHECK(file.encoding == TextEncoding::Gbk);
    }
    if (choice == EncodingChoice::Utf16 || (choice == EncodingChoice::Auto && utf16Mark)) {
        FUZZ_CHECK(file.encoding == TextEncoding::Utf16LittleEndian ||
                   file.encoding == TextEncoding::Utf16BigEndian);
    }

    // GBK: the bytes exactly as they were, up to the first NUL.
    if (file.encoding == TextEncoding::Gbk) {
        FUZZ_CHECK(file.text == cut);
        FUZZ_CHECK(file.firstRefused == 0 && !file.fault);
        return 0;
    }

    // Unicode: the characters the plain decoder reads, converted the plain way.
    quillmora::fuzz::ReferenceCharacters read;
    if (file.encoding == TextEncoding::Utf8) {
        read = quillmora::fuzz::referenceUtf8(utf8Mark ? cut.substr(3) : cut);
    } else {
        const bool marked = utf16Mark;
        read = quillmora::fuzz::referenceUtf16(marked ? bytes.substr(2) : bytes,
                                               file.encoding == TextEncoding::Utf16BigEndian);
    }
    FUZZ_CHECK(file.text == quillmora::fuzz::referenceText(read.characters));
    FUZZ_CHECK(file.fault.has_value() == read.broken);
    if (file.fault) {
        FUZZ_CHECK(file.fault->byte < bytes.size());
    }
    const auto refused = std::find_if(read.characters.begin(), read.characters.end(),
                                      [](char32_t c) { return quillmora::gbkCode(c) == 0; });
    FUZZ_CHECK(file.firstRefused == (refused == read.characters.end() ? 0 : *refused));
    FUZZ_CHECK(wholeTwoByteCharacters(file.text));
    return 0;
}
