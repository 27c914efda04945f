#include "textio/SplitText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmora {

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

std::uint64_t load8(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

bool isLeadByte(char c) noexcept {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Whether `q` begins a character, given that `known` (<= q) does. Only the run of lead-range
// bytes right in front of q decides it: the byte before that run is below 0x80, so the run
// starts a character whichever role that byte played, and the run pairs up from its start.
// The run is measured eight bytes at a time: in Chinese text every byte of a word is in it.
bool beginsCharacter(const char* text, std::size_t known, std::size_t q) noexcept {
    std::size_t runStart = q;
    if constexpr (kLittleEndian) {
        constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
        while (runStart > known && runStart >= 8) {
            const std::uint64_t word = load8(text + runStart - 8);
            // A high bit for each byte below 0x80. Bytes before `known` count as such: a
            // character begins at `known` whatever precedes it.
            const std::size_t after = runStart - known;
            const std::uint64_t beforeKnown = after >= 8 ? 0 : ~std::uint64_t{0} >> (8 * after);
            const std::uint64_t belowLead = (~word | beforeKnown) & kHighBits;
            if (belowLead != 0) {
                // Bytes after the last one below 0x80 are lead-range: that is the run.
                const auto lastBelow =
                    static_cast<std::size_t>(63 - std::countl_zero(belowLead)) / 8;
                runStart = runStart - 8 + lastBelow + 1;
                return (q - runStart) % 2 == 0;
            }
            runStart -= 8;
        }
    }
    while (runStart > known && isLeadByte(text[runStart - 1])) {
        --runStart;
    }
    return (q - runStart) % 2 == 0;
}

// The first `byte` in [from, end), or `end`. Words are short, so the next 16 bytes are looked
// at in place before memchr is called for the rest.
std::size_t findByte(const char* data, std::size_t from, std::size_t end, char byte) noexcept {
    if constexpr (kLittleEndian) {
        const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
        for (int step = 0; step < 2 && from + 8 <= end; ++step, from += 8) {
            const std::uint64_t x = load8(data + from) ^ pattern;  // a zero byte where it matches
            // The lowest flagged byte is exact; only flags above a real match can be false.
            const std::uint64_t zeros = (x - kOnes) & ~x & (kOnes << 7);
            if (zeros != 0) {
                return from + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
            }
        }
    }
    const void* hit = std::memchr(data + from, byte, end - from);
    return hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - data);
}

// Whether the separator stands at a position of the text.
class SeparatorMatch {
  public:
    SeparatorMatch(const char* data, std::size_t n, std::string_view separator)
        : data_(data), n_(n), separator_(separator) {
        const std::size_t m = separator.size();
        std::memcpy(&word_, separator.data(), m < 8 ? m : 8);
        mask_ = m >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * m)) - 1;
    }
    // A separator of up to 8 bytes is compared as one masked word where the text allows.
    [[nodiscard]] bool at(std::size_t q) const noexcept {
        if (kLittleEndian && separator_.size() <= 8 && q + 8 <= n_) {
            return (load8(data_ + q) & mask_) == word_;
        }
        return std::memcmp(data_ + q, separator_.data(), separator_.size()) == 0;
    }

  private:
    const char* data_;
    std::size_t n_;
    std::string_view separator_;
    std::uint64_t word_ = 0;
    std::uint64_t mask_ = 0;
};

// The scan character by character, for any separator: calls `piece(begin, length)` for every
// piece that ends at a match, in order, and returns where the last piece begins. The text is at
// least as long as the separator.
template <class OnPiece>
std::size_t forEachPieceByCharacters(const char* data, std::size_t n, std::string_view separator,
                                     const SeparatorMatch& matches, OnPiece& piece) {
    const std::size_t m = separator.size();
    // The scan visits character starts only. Rather than step through every character, look
    // for the separator's first byte and then decide whether the hit begins a character;
    // `known` is the last position known to begin one, so every byte is looked back over at
    // most once.
    const char first = separator.front();
    const std::size_t lastStart = n - m;  // a match needs m bytes from its start
    std::size_t start = 0;
    std::size_t known = 0;
    while (known <= lastStart) {
        const std::size_t q = findByte(data, known, lastStart + 1, first);
        if (q > lastStart) {
            break;
        }
        if (!beginsCharacter(data, known, q)) {
            known = q + 1;  // q is the second byte of a character
            continue;
        }
        if (matches.at(q)) {
            piece(start, q - start);
            start = q + m;
            known = start;
        } else {
            known = q + (isLeadByte(first) ? 2 : 1);
        }
    }
    return start;
}

// Whether the separator, read by the character rule from its first byte, ends where a
// character ends. Then a match leaves the text where the rule alone says a character begins,
// and where characters begin can be worked out for the whole text without the matches.
bool endsOnCharacter(std::string_view separator) noexcept {
    std::size_t i = 0;
    while (i < separator.size()) {
        i += isLeadByte(separator[i]) ? 2 : 1;
    }
    return i == separator.size();
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 64;

// A bit a byte of a 64-byte block: the bytes of 0x80 or more, and the bytes equal to `byte`.
struct BlockBits {
    std::uint64_t high = 0;
    std::uint64_t equal = 0;
};

BlockBits bitsOf(const char* block, char byte) noexcept {
    const __m128i pattern = _mm_set1_epi8(byte);
    BlockBits bits;
    for (std::size_t k = 0; k < kBlock / 16; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
        const auto high = static_cast<std::uint16_t>(_mm_movemask_epi8(v));
        const auto equal =
            static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pattern)));
        bits.high |= std::uint64_t{high} << (16 * k);
        bits.equal |= std::uint64_t{equal} << (16 * k);
    }
    return bits;
}

// The bytes of a block that begin a two-byte character. `carried` is 1 when the block's first
// byte is the second half of a character begun in the block before. Every run of bytes of 0x80
// or more begins a character (the byte in front of it ends one), and pairs up from its start,
// so its bytes at an even distance from its start are the leads. Adding a run's lowest bit
// clears the whole run, which picks out the runs that begin on an even bit in one step.
std::uint64_t leadsOf(std::uint64_t high, std::uint64_t carried) noexcept {
    constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
    const std::uint64_t h = high & ~carried;  // a second half is no lead, whatever its value
    const std::uint64_t runStarts = h & ~(h << 1);
    const std::uint64_t runsFromEven = h & ~(h + (runStarts & kEvenBits));
    const std::uint64_t runsFromOdd = h ^ runsFromEven;
    return (runsFromEven & kEvenBits) | (runsFromOdd & ~kEvenBits);
}

// The scan 64 bytes at a time, for a separator that ends on a character: the places where a
// character begins with the separator's first byte are found for a whole block at once, and
// only those are compared. Otherwise as the scan character by character.
template <class OnPiece>
std::size_t forEachPieceByBlocks(const char* data, std::size_t n, std::string_view separator,
                                 const SeparatorMatch& matches, OnPiece& piece) {
    const std::size_t m = separator.size();
    const char first = separator.front();
    const std::size_t lastStart = n - m;  // a match needs m bytes from its start
    std::size_t start = 0;                // the current piece's, and the end of the last match
    std::uint64_t carried = 0;
    for (std::size_t base = 0; base <= lastStart; base += kBlock) {
        BlockBits bits;
        if (base + kBlock <= n) {
            bits = bitsOf(data + base, first);
        } else {
            std::array<char, kBlock> last{};  // the text's end, padded; matches stop at lastStart
            std::memcpy(last.data(), data + base, n - base);
            bits = bitsOf(last.data(), first);
        }
        const std::uint64_t leads = leadsOf(bits.high, carried);
        std::uint64_t candidates = bits.equal & ~((leads << 1) | carried);
        carried = leads >> 63;
        while (candidates != 0) {
            const std::size_t q = base + static_cast<std::size_t>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (q > lastStart) {
                break;
            }
            if (q >= start && matches.at(q)) {  // a hit inside the last match does not count
                piece(start, q - start);
                start = q + m;
            }
        }
    }
    return start;
}
#endif

// Calls `piece(begin, length)` for every piece of the text, in order.
template <class OnPiece>
void forEachPiece(const char* data, std::size_t n, std::string_view separator, OnPiece&& piece) {
    const std::size_t m = separator.size();
    if (m == 0 || m > n) {
        piece(std::size_t{0}, n);
        return;
    }
    const SeparatorMatch matches(data, n, separator);
#if defined(__SSE2__)
    const std::size_t last = endsOnCharacter(separator)
                                 ? forEachPieceByBlocks(data, n, separator, matches, piece)
                                 : forEachPieceByCharacters(data, n, separator, matches, piece);
#else
    const std::size_t last = forEachPieceByCharacters(data, n, separator, matches, piece);
#endif
    // A text that ends with the separator gives no empty last piece.
    if (last < n) {
        piece(last, n - last);
    }
}

}  // namespace

void splitTextInBatches(std::string_view text, std::string_view separator,
                        FunctionRef<void(std::span<const std::string_view>)> batch) {
    if (text.empty()) {
        return;
    }
    // 1024 views at a time (16 KiB): small enough to stay in the first-level cache, large
    // enough that the caller can look ahead over them.
    constexpr std::size_t kBatch = 1024;
    std::array<std::string_view, kBatch> views;
    std::size_t held = 0;
    const char* const data = text.data();
    forEachPiece(data, text.size(), separator, [&](std::size_t begin, std::size_t length) {
        views[held++] = std::string_view(data + begin, length);
        if (held == kBatch) {
            batch(views);
            held = 0;
        }
    });
    if (held > 0) {
        batch(std::span<const std::string_view>(views.data(), held));
    }
}

PieceList splitText(std::string_view text, std::string_view separator) {
    PieceList::Storage storage(text.begin(), text.end());
    PieceList::Pieces pieces;
    splitTextInBatches(std::string_view(storage.data(), storage.size()), separator,
                       [&pieces](std::span<const std::string_view> batch) {
                           pieces.insert(pieces.end(), batch.begin(), batch.end());
                       });
    return {std::move(storage), std::move(pieces)};
}

}  // namespace quillmora
