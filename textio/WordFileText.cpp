#include "textio/WordFileText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textio/GbkText.h"
#include "textio/TextFile.h"
#include "textio/Unicode.h"

namespace quillmora {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// Whether the eight bytes at `p` are all below 0x80: word files are mostly ASCII between
// their words, and the checks skip such runs a word at a time.
bool eightAscii(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

// Characters a Chinese user writes that are not ASCII: every two-byte GBK character from
// U+2000 on (hanzi, CJK punctuation, full-width forms, “”…—, ①, ℃), the private use area
// aside, and emoji, which the user is then told no word can hold.
bool isChineseWriting(char32_t c) noexcept {
    if (c >= 0x1F000 && c <= 0x1FAFF) {
        return true;
    }
    return c >= 0x2000 && (c < 0xE000 || c > 0xF8FF) && gbkCode(c) > 0xFF;
}

// Builds the code page 936 text of a Unicode file character by character.
class CodePage936Writer {
  public:
    explicit CodePage936Writer(std::size_t room) { file_.text.reserve(room); }

    void put(char32_t c) {
        if (c < 0x80) {
            // A lone LF is made CR LF, so that "回车符" splits the file as the user sees it.
            if (c == '\n' && previous_ != '\r') {
                file_.text.push_back('\r');
            }
            file_.text.push_back(static_cast<char>(c));
        } else if (const std::uint16_t code = gbkCode(c); code != 0) {
            file_.text.push_back(static_cast<char>(code >> 8));
            file_.text.push_back(static_cast<char>(code & 0xFF));
        } else {
            file_.text.push_back('\0');
            if (file_.firstRefused == 0) {
                file_.firstRefused = c;
            }
        }
        previous_ = c;
    }

    WordFileText finish(TextEncoding encoding, std::optional<DecodingFault> fault = {}) {
        file_.encoding = encoding;
        file_.fault = fault;
        return std::move(file_);
    }

  private:
    WordFileText file_;
    char32_t previous_ = 0;
};

// `units` is the file after its mark, which was `offset` bytes long.
WordFileText decodeUtf16(std::string_view units, TextEncoding encoding, std::size_t offset) {
    const bool bigEndian = encoding == TextEncoding::Utf16BigEndian;
    const std::size_t count = units.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(units[2 * i]);
        const auto second = static_cast<unsigned char>(units[2 * i + 1]);
        return bigEndian ? (first << 8U | second) : (second << 8U | first);
    };
    // Each unit gives at most two bytes, a lone LF included.
    CodePage936Writer writer(units.size());
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c == 0) {
            return writer.finish(encoding);  // the cut at the first NUL
        }
        if (isHighSurrogate(c) && i + 1 < count && isLowSurrogate(unit(i + 1))) {
            c = fromSurrogates(c, unit(++i));
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            return writer.finish(
                encoding, DecodingFault{DecodingFault::Kind::BrokenSurrogate, offset + 2 * i});
        }
        writer.put(c);
    }
    if (units.size() % 2 != 0) {
        return writer.finish(
            encoding, DecodingFault{DecodingFault::Kind::OddLength, offset + units.size() - 1});
    }
    return writer.finish(encoding);
}

// `text` holds no NUL byte and is the file after its mark, which was `offset` bytes long.
WordFileText decodeUtf8Text(std::string_view text, std::size_t offset) {
    // Three bytes give two at most; a lone LF gives two.
    CodePage936Writer writer(text.size() +
                             static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            return writer.finish(TextEncoding::Utf8,
                                 DecodingFault{DecodingFault::Kind::NotUtf8, offset + i});
        }
        writer.put(c);
        i += length;
    }
    return writer.finish(TextEncoding::Utf8);
}

}  // namespace

// A file without a byte-order mark is taken for UTF-8 only when
//   1. every byte sequence in it is well-formed UTF-8,
//   2. at least one character takes more than one byte, and
//   3. more than half of its characters beyond ASCII are Chinese writing (isChineseWriting).
// Why: code page 936 text is well-formed UTF-8 only by chance, and where it is, its two-byte
// characters mostly read as two-byte UTF-8, U+0080 to U+07FF: accented Latin, Greek, Cyrillic,
// Hebrew, Arabic, which rule 3 turns away. The common hanzi (first bytes 0xB0 to 0xD7) can
// never begin a three-byte sequence, so words made of them are never taken; what remains are
// rare characters whose bytes happen to spell the UTF-8 of hanzi (涓佷竵 is 丁丁 in UTF-8),
// which no rule can tell apart. How rare that is, is measured by bench/encoding-guess-rate.
// An ASCII file is the same in both and stays as it is.
bool looksLikeChineseUtf8(std::string_view text) noexcept {
    std::size_t beyondAscii = 0;
    std::size_t chinese = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size() && eightAscii(text.data() + i)) {
            i += 8;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            return false;
        }
        if (length > 1) {
            ++beyondAscii;
            chinese += isChineseWriting(c) ? 1 : 0;
        }
        i += length;
    }
    return beyondAscii > 0 && 2 * chinese > beyondAscii;
}

WordFileText decodeWordFile(Bytes bytes, EncodingChoice choice) {
    if (choice == EncodingChoice::Gbk) {
        WordFileText file;
        file.text = bytesToText(std::move(bytes));
        return file;
    }
    const std::string_view all = bytes;
    if (choice != EncodingChoice::Utf8) {
        if (all.starts_with(kUtf16LittleEndianMark)) {
            return decodeUtf16(all.substr(2), TextEncoding::Utf16LittleEndian, 2);
        }
        if (all.starts_with(kUtf16BigEndianMark)) {
            return decodeUtf16(all.substr(2), TextEncoding::Utf16BigEndian, 2);
        }
        if (choice == EncodingChoice::Utf16) {
            return decodeUtf16(all, TextEncoding::Utf16LittleEndian, 0);
        }
    }
    Text text = bytesToText(std::move(bytes));
    if (std::string_view(text).starts_with(kUtf8Mark)) {
        return decodeUtf8Text(std::string_view(text).substr(kUtf8Mark.size()), kUtf8Mark.size());
    }
    if (choice == EncodingChoice::Utf8 || looksLikeChineseUtf8(text)) {
        return decodeUtf8Text(text, 0);
    }
    WordFileText file;
    file.text = std::move(text);
    return file;
}

}  // namespace quillmora
