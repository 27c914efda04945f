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

std::uint64_t load8(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Whether the eight bytes are all below 0x80: word files are mostly ASCII between their words,
// and the scans skip such runs a word at a time.
bool allAscii(std::uint64_t eight) noexcept {
    return (eight & 0x8080808080808080ULL) == 0;
}

// Whether one of the eight bytes is a LF.
bool holdsLineFeed(std::uint64_t eight) noexcept {
    const std::uint64_t x = eight ^ 0x0A0A0A0A0A0A0A0AULL;  // a zero byte where a LF was
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

// Characters a Chinese user writes that are not ASCII: every two-byte GBK character from
// U+2000 on (hanzi, CJK punctuation, full-width forms, “”…—, ①, ℃), the private use area
// aside, and emoji, which the user is then told no word can hold.
bool isChineseWriting(const CodePage936Codes& codes, char32_t c) noexcept {
    if ((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x1F000 && c <= 0x1FAFF)) {
        return true;  // the hanzi of GBK, all of them, and emoji
    }
    return c >= 0x2000 && (c < 0xE000 || c > 0xF8FF) && gbkCode(codes, c) > 0xFF;
}

// One look at UTF-8 text before it is converted.
struct Utf8Survey {
    std::size_t wellFormed = 0;  // how many bytes from the start are well-formed UTF-8
    std::size_t beyondAscii = 0;
    std::size_t chinese = 0;  // counted only when asked for
    // The most by which the converted text can run ahead of the bytes it comes from, over
    // every stretch from the start: only a lone LF (made CR LF) makes it longer.
    std::size_t growth = 0;
};

template <bool kCountChinese>
Utf8Survey surveyUtf8(std::string_view text) {
    const CodePage936Codes& codes = codePage936Codes();
    Utf8Survey survey;
    std::ptrdiff_t ahead = 0;  // bytes written less bytes read, at most
    char32_t previous = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80 && i + 8 <= text.size()) {
            if (const std::uint64_t eight = load8(text.data() + i);
                allAscii(eight) && !holdsLineFeed(eight)) {
                previous = static_cast<unsigned char>(text[i + 7]);
                i += 8;
                continue;
            }
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            break;
        }
        if (length > 1) {
            ++survey.beyondAscii;
            if constexpr (kCountChinese) {
                survey.chinese += isChineseWriting(codes, c) ? 1 : 0;
            }
            // Two bytes give two or one, three give two or one, four give one.
            ahead -= length == 2 ? 0 : length == 3 ? 1 : 3;
        } else if (c == '\n' && previous != '\r') {
            ++ahead;
            survey.growth = std::max(survey.growth,
                                     static_cast<std::size_t>(std::max<std::ptrdiff_t>(ahead, 0)));
        }
        previous = c;
        i += length;
    }
    survey.wellFormed = i;
    return survey;
}

// Writes the code page 936 text of a Unicode file over the file's own bytes, character by
// character: the writing never overtakes the reading, so no second buffer is needed.
class CodePage936Writer {
  public:
    explicit CodePage936Writer(Text& buffer) : codes_(codePage936Codes()), buffer_(buffer) {
        out_ = buffer.data();
    }

    void put(char32_t c) {
        if (c < 0x80) {
            // A lone LF is made CR LF, so that "回车符" splits the file as the user sees it.
            if (c == '\n' && previous_ != '\r') {
                *out_++ = '\r';
            }
            *out_++ = static_cast<char>(c);
        } else if (const std::uint16_t code = gbkCode(codes_, c); code != 0) {
            *out_++ = static_cast<char>(code >> 8);
            *out_++ = static_cast<char>(code & 0xFF);
        } else {
            *out_++ = '\0';
            if (firstRefused_ == 0) {
                firstRefused_ = c;
            }
        }
        previous_ = c;
    }

    // Eight ASCII bytes without a LF, as they are.
    void putEightAscii(const char* p) {
        std::memmove(out_, p, 8);
        out_ += 8;
        previous_ = static_cast<unsigned char>(p[7]);
    }

    WordFileText finish(TextEncoding encoding, std::optional<DecodingFault> fault = {}) {
        buffer_.resize(static_cast<std::size_t>(out_ - buffer_.data()));
        WordFileText file;
        file.text = std::move(buffer_);
        file.encoding = encoding;
        file.firstRefused = firstRefused_;
        file.fault = fault;
        return file;
    }

  private:
    const CodePage936Codes& codes_;
    Text& buffer_;
    char* out_ = nullptr;
    char32_t previous_ = 0;
    char32_t firstRefused_ = 0;
};

// The file's units begin after its mark, `offset` bytes in. Each unit gives at most the two
// bytes it takes (a lone LF gives CR LF, a pair of surrogates one NUL), so the text is written
// over the units.
WordFileText decodeUtf16File(Bytes bytes, TextEncoding encoding, std::size_t offset) {
    const bool bigEndian = encoding == TextEncoding::Utf16BigEndian;
    const std::size_t size = bytes.size() - offset;
    const std::size_t count = size / 2;
    const auto unit = [&bytes, bigEndian, offset](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[offset + 2 * i]);
        const auto second = static_cast<unsigned char>(bytes[offset + 2 * i + 1]);
        return bigEndian ? (first << 8U | second) : (second << 8U | first);
    };
    CodePage936Writer writer(bytes);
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
    if (size % 2 != 0) {
        return writer.finish(encoding,
                             DecodingFault{DecodingFault::Kind::OddLength, offset + size - 1});
    }
    return writer.finish(encoding);
}

// `text` holds no NUL byte; its UTF-8 begins after its mark, `offset` bytes in, and `survey`
// is of that UTF-8. Where lone LFs would make the text outgrow its bytes, the bytes are moved
// back first by as much, so that the text can still be written over them.
WordFileText decodeUtf8File(Text text, std::size_t offset, const Utf8Survey& survey) {
    std::size_t begin = offset;
    if (survey.growth > offset) {
        const std::size_t shift = survey.growth - offset;
        const std::size_t size = text.size();
        text.resize(size + shift);
        std::memmove(text.data() + offset + shift, text.data() + offset, size - offset);
        begin += shift;
    }
    const std::string_view utf8 = std::string_view(text).substr(begin, survey.wellFormed);
    CodePage936Writer writer(text);
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80 && i + 8 <= utf8.size()) {
            if (const std::uint64_t eight = load8(utf8.data() + i);
                allAscii(eight) && !holdsLineFeed(eight)) {
                writer.putEightAscii(utf8.data() + i);
                i += 8;
                continue;
            }
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, i, c);
        writer.put(c);
        i += length;
    }
    if (begin + survey.wellFormed < text.size()) {
        return writer.finish(TextEncoding::Utf8, DecodingFault{DecodingFault::Kind::NotUtf8,
                                                               offset + survey.wellFormed});
    }
    return writer.finish(TextEncoding::Utf8);
}

// A file without a byte-order mark is taken for UTF-8 only when
//   1. every byte sequence in it is well-formed UTF-8,
//   2. at least one character takes more than one byte, and
//   3. more than half of its characters beyond ASCII are Chinese writing (isChineseWriting).
// Why: code page 936 text is well-formed UTF-8 only by chance, and where it is, its two-byte
// characters mostly read as two-byte UTF-8, U+0080 to U+07FF: accented Latin, Greek, Cyrillic,
// Hebrew, Arabic, which rule 3 turns away. The common hanzi (first bytes 0xB0 to 0xD7) can
// never begin a three-byte sequence, so words made of them are never taken; what remains are
// rare characters whose bytes happen to spell the UTF-8 of hanzi (涓佷竵 is 丁丁 in UTF-8),
// which no rule can tell apart. How rare that is, is measured by bench/EncodingGuessRate.cpp.
// An ASCII file is the same in both and stays as it is.
bool isChineseUtf8(std::string_view text, const Utf8Survey& survey) noexcept {
    return survey.wellFormed == text.size() && survey.beyondAscii > 0 &&
           2 * survey.chinese > survey.beyondAscii;
}

}  // namespace

bool looksLikeChineseUtf8(std::string_view text) {
    return isChineseUtf8(text, surveyUtf8<true>(text));
}

WordFileText decodeWordFile(Bytes bytes, EncodingChoice choice) {
    if (choice != EncodingChoice::Gbk && choice != EncodingChoice::Utf8) {
        const std::string_view all = bytes;
        if (all.starts_with(kUtf16LittleEndianMark)) {
            return decodeUtf16File(std::move(bytes), TextEncoding::Utf16LittleEndian, 2);
        }
        if (all.starts_with(kUtf16BigEndianMark)) {
            return decodeUtf16File(std::move(bytes), TextEncoding::Utf16BigEndian, 2);
        }
        if (choice == EncodingChoice::Utf16) {
            return decodeUtf16File(std::move(bytes), TextEncoding::Utf16LittleEndian, 0);
        }
    }
    Text text = bytesToText(std::move(bytes));
    if (choice != EncodingChoice::Gbk) {
        const std::size_t mark = std::string_view(text).starts_with(kUtf8Mark) ? 3 : 0;
        if (mark != 0 || choice == EncodingChoice::Utf8) {
            const Utf8Survey survey = surveyUtf8<false>(std::string_view(text).substr(mark));
            return decodeUtf8File(std::move(text), mark, survey);
        }
        if (const Utf8Survey survey = surveyUtf8<true>(text); isChineseUtf8(text, survey)) {
            return decodeUtf8File(std::move(text), 0, survey);
        }
    }
    WordFileText file;
    file.text = std::move(text);
    return file;
}

}  // namespace quillmora
