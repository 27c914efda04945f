/*
 * Converts between code page 936 bytes and Unicode characters in both directions, all from one
 * two-byte table plus ASCII and the single bytes 0x80 and 0xFF. Decoding walks the bytes in
 * forEachCharacter: a byte below 0x80, 0x80 or 0xFF stands alone, and any other byte leads a pair
 * that is looked up in the table. Encoding goes through CodePage936Codes, built once on first use,
 * which inverts every pair that forEachCode lists. firstBrokenCharacter uses the same pair test as
 * decoding but yields no characters.
 */
#include "textio/CodePage936.h"

#include <array>
#include <vector>

#include "textio/CodePage936Table.h"
#include "textio/Unicode.h"

namespace quillmora {

namespace {

constexpr char16_t kEuroSign = 0x20AC;         // 0x80
constexpr char16_t kByteFFCharacter = 0xF8F5;  // 0xFF

// Trail bytes run from 0x40 to 0xFE without 0x7F, so bytes above 0x7F shift down one more: 0x40
// gives 0, 0x7E gives 62 and 0x80 gives 63.
std::size_t trailIndex(unsigned char trail) noexcept {
    return trail < 0x7F ? trail - 0x40U : trail - 0x41U;
}

// Starts at 1, so character 0 gets no entry and its code stays 0, the same value the other
// characters without a code get.
template <class Visit>
void forEachCode(Visit visit) {
    for (char16_t c = 1; c < 0x80; ++c) {
        visit(c, static_cast<std::uint16_t>(c));
    }
    visit(kEuroSign, 0x80);
    visit(kByteFFCharacter, 0xFF);
    for (std::size_t lead = 0; lead < cp936::kLeadBytes; ++lead) {
        for (std::size_t trail = 0; trail < cp936::kTrailBytes; ++trail) {
            // Inverts trailIndex: index 62 gives 0x7E and index 63 gives 0x80.
            const std::size_t trailByte = trail + (trail < 0x3F ? 0x40 : 0x41);
            visit(cp936::kTwoByteCharacters[lead][trail],
                  static_cast<std::uint16_t>((lead + 0x81) << 8 | trailByte));
        }
    }
}

}  // namespace

// Works in two passes. The first marks which high bytes occur and numbers them in order. The
// second fills 256 codes for each numbered block, so high bytes no character uses take no room.
// For example, U+4E2D lands at offset 0x2D of the block for 0x4E.
CodePage936Codes::CodePage936Codes() {
    std::array<bool, 256> used{};
    forEachCode([&used](char16_t character, std::uint16_t) { used[character >> 8] = true; });
    std::uint16_t blocks = 0;
    for (std::size_t high = 0; high < used.size(); ++high) {
        blockOf_[high] = used[high] ? blocks++ : kNoBlock;
    }
    // Every slot starts at 0, which stands for a character with no code.
    codes_.assign(std::size_t{blocks} * 256, 0);
    forEachCode([this](char16_t character, std::uint16_t code) {
        codes_[std::size_t{blockOf_[character >> 8]} * 256 + (character & 0xFF)] = code;
    });
}

// A function-local static is built on the first call only, and C++ makes that first construction
// thread-safe.
const CodePage936Codes& codePage936Codes() {
    static const CodePage936Codes codes;
    return codes;
}

char16_t characterOfTwoByteCode(unsigned char lead, unsigned char trail) noexcept {
    // A pair outside these ranges gives 0, the same value as a table slot that holds no character.
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) {
        return 0;
    }
    return cp936::kTwoByteCharacters[lead - 0x81][trailIndex(trail)];
}

std::uint16_t codePage936Code(char32_t character) noexcept {
    return codePage936Codes().codeOf(character);
}

std::size_t firstBrokenCharacter(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // These bytes are whole characters on their own and are never reported. Any other byte
        // needs a following byte that makes a known pair, or its position is returned.
        if (byte <= 0x80 || byte == 0xFF) {
            ++i;
        } else if (i + 1 < text.size() &&
                   characterOfTwoByteCode(byte, static_cast<unsigned char>(text[i + 1])) != 0) {
            i += 2;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

namespace {

// Calls `visit` with each character of code page 936 text in turn. A byte that begins no
// character gives U+FFFD; the byte after it is read afresh.
template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            visit(static_cast<char16_t>(byte));
            ++i;
        } else if (byte == 0x80) {
            visit(kEuroSign);
            ++i;
        } else if (byte == 0xFF) {
            visit(kByteFFCharacter);
            ++i;
        } else if (const char16_t character =
                       i + 1 < text.size()
                           ? characterOfTwoByteCode(byte, static_cast<unsigned char>(text[i + 1]))
                           : char16_t{0};
                   character != 0) {
            visit(character);
            i += 2;
        } else {
            visit(static_cast<char16_t>(kReplacementCharacter));
            ++i;
        }
    }
}

}  // namespace

void appendUtf8OfCodePage936(std::string_view text, std::string& utf8) {
    // Each pair becomes three UTF-8 bytes, so the extra half covers text made only of pairs.
    // Single bytes that expand, such as 0x80, can go past this, and the string then grows as it
    // goes.
    utf8.reserve(utf8.size() + text.size() + text.size() / 2);
    forEachCharacter(text, [&utf8](char16_t character) {
        if (character < 0x80) {
            utf8.push_back(static_cast<char>(character));
        } else {
            appendUtf8(character, utf8);
        }
    });
}

void appendUtf16OfCodePage936(std::string_view text, std::u16string& utf16) {
    // Every character takes one or two bytes and one unit: the text's length is enough room.
    const std::size_t start = utf16.size();
    utf16.resize(start + text.size());
    char16_t* out = utf16.data() + start;
    forEachCharacter(text, [&out](char16_t character) { *out++ = character; });
    // Shrinks to the units actually written, because each two-byte character fills one unit out of
    // the two reserved.
    utf16.resize(static_cast<std::size_t>(out - utf16.data()));
}

}  // namespace quillmora
