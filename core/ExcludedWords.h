#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/WordList.h"

namespace quillmora {

// Words a phrase must not hold, found in one pass over the phrase however many there are: an
// Aho-Corasick automaton over the bytes, whose byte values are folded into the few classes the
// words use. A word counts only where it stands on whole characters of code page 936: a byte of
// 0x80 or more begins a two-byte character, so the bytes of a word that straddle two characters
// (the second half of one and the first of the next) are no match.
class ExcludedWords {
  public:
    ExcludedWords() = default;
    // Remembers no view of `words`: a word found is named by its position there.
    explicit ExcludedWords(const WordList& words);

    [[nodiscard]] bool empty() const noexcept { return lengths_.empty(); }

    // The position in the list of the word found first reading the phrase (the one that ends
    // first, and of those the longest), or nothing.
    [[nodiscard]] std::optional<WordList::Position> findIn(std::string_view phrase) const {
        return findIn(phrase, 0);
    }
    // The same for a phrase whose first `headLength` bytes are often those of the phrase before
    // (the words of the outer lists of a run): the pass over them is kept and taken up again.
    [[nodiscard]] std::optional<WordList::Position> findIn(std::string_view phrase,
                                                           std::size_t headLength) const;

    // A pass as far as it went: the automaton's state, where characters begin (bit k: k bytes
    // back; bit 0: here) and the word found, if any.
    struct Pass {
        std::size_t state = 0;
        std::uint64_t starts = 1;
        std::int32_t found = -1;
    };
    // Whether a pass can be kept over a head and taken up again over each rest: not when a word
    // is longer than `Pass::starts` keeps in view.
    [[nodiscard]] bool takesUpHeads() const noexcept { return longest_ <= kShortWord; }
    // The pass over the first bytes of phrases.
    [[nodiscard]] Pass passOver(std::string_view head) const {
        Pass pass;
        advance(pass, head, false);
        return pass;
    }
    // Whether the phrase that begins with the head of `pass` and ends in `rest` holds a word.
    [[nodiscard]] bool foundAfter(Pass pass, std::string_view rest) const {
        advance(pass, rest, true);
        return pass.found >= 0;
    }
    // Two passes with the same key find the same in every rest: a word found already, or the
    // state and where characters begin as far back as a word still open in that state reaches.
    using PassKey = std::pair<std::size_t, std::uint64_t>;
    [[nodiscard]] PassKey keyOf(const Pass& pass) const noexcept;

  private:
    // Words up to this long are found with the 64 bits of `Pass::starts`.
    static constexpr std::size_t kShortWord = 63;
    // Takes the pass over `bytes`; `endsPhrase` when they are the phrase's last.
    void advance(Pass& scan, std::string_view bytes, bool endsPhrase) const;
    [[nodiscard]] std::optional<WordList::Position> findWithLongWords(
        std::string_view phrase) const;

    struct Found {
        std::int32_t word = -1;  // the longest word that ends in this state, or -1
        std::int32_t next = -1;  // the next shorter state on the suffix chain that ends a word
    };
    std::vector<std::size_t> lengths_;   // by word
    std::vector<std::uint8_t> classOf_;  // by byte: its class; 0 for bytes no word holds
    std::size_t classes_ = 1;
    std::vector<std::int32_t> next_;  // state * classes_ + class: the state after that byte
    std::vector<Found> found_;        // by state
    std::vector<std::size_t> depth_;  // by state: the bytes of the word begun that it stands for
    std::size_t longest_ = 0;
    // Where each character of the phrase begins, reused from phrase to phrase.
    mutable std::vector<std::uint8_t> starts_;
    // The head of the phrase before, and the pass over it.
    mutable std::string head_;
    mutable Pass headPass_;
};

// The characters of code page 936 text: a byte below 0x80 alone, any other with the byte after it.
inline std::size_t characterLength(unsigned char first) noexcept {
    return first < 0x80 ? 1 : 2;
}

}  // namespace quillmora
