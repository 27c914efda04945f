#include "textio/WordFileText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textio/GbkText.h"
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

bool isEmoji(char32_t c) noexcept {
    return c >= 0x1F000 && c <= 0x1FAFF;
}

bool isPrivateUse(char32_t c) noexcept {
    return c >= 0xE000 && c <= 0xF8FF;
}

// Characters a Chinese user writes that are not ASCII: every two-byte GBK character from
// U+2000 on (hanzi, CJK punctuation, full-width forms, “”…—, ①, ℃), the private use area
// aside, and emoji, which the user is then told no word can hold.
bool isChineseWriting(const CodePage936Codes& codes, char32_t c) noexcept {
    if ((c >= 0x4E00 && c <= 0x9FA5) || isEmoji(c)) {
        return true;  // the hanzi of GBK, all of them, and emoji
    }
    return c >= 0x2000 && !isPrivateUse(c) && gbkCode(codes, c) > 0xFF;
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

// The unit `i` of UTF-16 bytes in the given byte order.
char32_t unitAt(std::string_view bytes, std::size_t i, bool bigEndian) noexcept {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (first << 8U | second) : (second << 8U | first);
}

// Whether anything but NUL bytes follows the NUL at `at`: only then does the cut lose words.
bool cutsShort(std::string_view bytes, std::size_t at) noexcept {
    return bytes.find_first_not_of('\0', at) != std::string_view::npos;
}

// The cut at `at` in the file, after the text read before it.
NulCut nulCutAt(std::size_t at, std::string_view textBefore) {
    return {at,
            1 + static_cast<std::size_t>(std::count(textBefore.begin(), textBefore.end(), '\n'))};
}

// The file's units begin after its mark, `offset` bytes in. Each unit gives at most the two
// bytes it takes (a lone LF gives CR LF, a pair of surrogates one NUL), so the text is written
// over the units.
WordFileText decodeUtf16File(Bytes bytes, TextEncoding encoding, std::size_t offset) {
    const bool bigEndian = encoding == TextEncoding::Utf16BigEndian;
    const std::size_t size = bytes.size() - offset;
    const std::size_t count = size / 2;
    const auto unit = [&bytes, bigEndian, offset](std::size_t i) {
        return unitAt(std::string_view(bytes).substr(offset), i, bigEndian);
    };
    CodePage936Writer writer(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c == 0) {  // the cut at the first NUL
            const std::size_t at = offset + 2 * i;
            const bool cutShort = cutsShort(bytes, at);
            WordFileText file = writer.finish(encoding);
            if (cutShort) {
                file.cutByNul = nulCutAt(at, file.text);
            }
            return file;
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

// TAB, CR, LF, and the printable characters that code page 936 holds outside the private use
// area, and emoji: what a Chinese word list is written in. A surrogate is none of them.
bool isWordListCharacter(const CodePage936Codes& codes, char32_t c) noexcept {
    if (c < 0x80) {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F);
    }
    if (c >= 0x4E00 && c <= 0x9FA5) {
        return true;  // the hanzi of GBK, all of them, without a look at the table
    }
    return isEmoji(c) || (!isPrivateUse(c) && codes.codeOf(c) != 0);
}

// One look at UTF-16 bytes in one byte order, up to the first NUL character; a last odd byte
// is left aside.
struct Utf16Survey {
    bool wordList = true;    // well-formed, and every character a word list character
    std::size_t narrow = 0;  // characters from U+0001 to U+00FF: a NUL byte beside each
    std::size_t end = std::string_view::npos;  // where the first NUL character stands, if any
};

template <bool kBigEndian>
Utf16Survey surveyUtf16(std::string_view bytes) {
    const CodePage936Codes& codes = codePage936Codes();
    Utf16Survey survey;
    const std::size_t count = bytes.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unitAt(bytes, i, kBigEndian);
        if (c == 0) {
            survey.end = 2 * i;
            break;
        }
        if (isHighSurrogate(c) && i + 1 < count &&
            isLowSurrogate(unitAt(bytes, i + 1, kBigEndian))) {
            c = fromSurrogates(c, unitAt(bytes, ++i, kBigEndian));
        }
        if (!isWordListCharacter(codes, c)) {
            survey.wordList = false;
            break;
        }
        survey.narrow += c < 0x100 ? 1 : 0;
    }
    return survey;
}

// The fewest characters below U+0100 that take a file for UTF-16: one NUL byte can be an
// accident (a C program's string written with its terminator ends in one).
constexpr std::size_t kLeastNarrowCharacters = 2;

// A file without a byte-order mark is taken for UTF-16 when
//   1. it holds a NUL byte, and a NUL character in it (00 00 at an even place) is followed by
//      nothing but NULs: the text a marked file gives ends there, and nothing is lost;
//   2. read in exactly one of the two byte orders up to there, it is well-formed UTF-16 (no
//      surrogate without its partner) of word list characters only (isWordListCharacter: no
//      control character but TAB, CR and LF, nothing code page 936 lacks but emoji), and
//   3. read that way, it has at least two characters below U+0100 (ASCII and the line ends,
//      each beside a NUL byte: CR LF is 0D 00 0A 00 little-endian).
// A last odd byte is then the fault it is in a marked file.
// Why: GBK and UTF-8 text holds no NUL byte, so a file without one is never taken, nor is one
// with a single stray NUL (rule 3) or a zeroed block inside (rule 1). Where GBK text does hold
// NULs, read as UTF-16 it fails rule 2: its characters read two bytes at a time give Hangul,
// Yi, surrogates and the private use area, and every CR LF gives a character of U+0A00 to
// U+0DFF in both byte orders. ASCII letters read two at a time give hanzi in both byte orders,
// which "exactly one" turns away. Real UTF-16 passes one way only: its line ends read the other
// way are U+0D00 and U+0A00. Chinese-only UTF-16 has NUL bytes only in its line ends (hanzi
// are U+4E00 to U+9FA5; those ending in 00, like 一, read as ASCII only the other way), so a
// file of one word needs its CR LF, or two LFs, to be taken. What still passes is a tiny GBK
// file whose NULs happen to stand where UTF-16 puts them; bench/EncodingGuessRate.cpp
// measures how often.
std::optional<TextEncoding> utf16ByteOrder(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) {
        return std::nullopt;
    }
    const Utf16Survey little = surveyUtf16<false>(bytes);
    const Utf16Survey big = surveyUtf16<true>(bytes);
    if (little.wordList == big.wordList) {
        return std::nullopt;
    }
    const Utf16Survey& taken = little.wordList ? little : big;
    if (taken.narrow < kLeastNarrowCharacters ||
        (taken.end != std::string_view::npos && cutsShort(bytes, taken.end))) {
        return std::nullopt;
    }
    return little.wordList ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian;
}

// The file decoded as UTF-16 when its mark says so, the choice or, on Auto without a mark,
// `looksLikeUtf16`; nothing (and the bytes left alone) when it is not UTF-16.
std::optional<WordFileText> decodeIfUtf16(Bytes& bytes, EncodingChoice choice) {
    if (choice == EncodingChoice::Gbk || choice == EncodingChoice::Utf8) {
        return std::nullopt;
    }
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
    if (const std::optional<TextEncoding> order = looksLikeUtf16(all)) {
        return decodeUtf16File(std::move(bytes), *order, 0);
    }
    return std::nullopt;
}

// Text cut at its first NUL byte, as code page 936 or UTF-8.
WordFileText decodeCutText(Text text, EncodingChoice choice) {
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

}  // namespace

bool looksLikeChineseUtf8(std::string_view text) {
    return isChineseUtf8(text, surveyUtf8<true>(text));
}

std::optional<TextEncoding> looksLikeUtf16(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark) ||
        bytes.starts_with(kUtf8Mark)) {
        return std::nullopt;
    }
    return utf16ByteOrder(bytes);
}

WordFileText decodeWordFile(Bytes bytes, EncodingChoice choice) {
    if (std::optional<WordFileText> utf16 = decodeIfUtf16(bytes, choice)) {
        return std::move(*utf16);
    }
    const std::size_t nul = bytes.find('\0');
    const bool cutShort = nul != Bytes::npos && cutsShort(bytes, nul);
    if (nul != Bytes::npos) {
        bytes.resize(nul);
    }
    WordFileText file = decodeCutText(std::move(bytes), choice);
    if (cutShort && !file.fault) {  // a fault before the NUL ended the text first
        file.cutByNul = nulCutAt(nul, file.text);
    }
    return file;
}

}  // namespace quillmora
