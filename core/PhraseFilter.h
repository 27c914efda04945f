#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ExcludedWords.h"

namespace quillmora {

// Why a phrase is not written.
enum class PhraseVerdict { Written, TooLong, TooManyWords, Excluded };

struct PhraseCheck {
    PhraseVerdict verdict = PhraseVerdict::Written;
    WordList::Position excludedWord = -1;  // for Excluded: its position among the exclusions
};

// The limits an ad platform sets on a keyword, and the words a campaign keeps out.
struct PhraseLimits {
    std::optional<std::uint64_t> maxBytes;
    std::optional<std::uint64_t> maxCharacters;  // a two-byte character counts one
    std::optional<std::uint64_t> maxWords;       // the parts between joiners that hold anything
};

// Decides for each phrase whether it is written: first the length, then the number of words,
// then the excluded words.
class PhraseFilter {
  public:
    PhraseFilter() = default;
    PhraseFilter(PhraseLimits limits, std::string joiner, const WordList& excluded)
        : limits_(limits), joiner_(std::move(joiner)), excluded_(excluded) {}

    // `headLength` as the plan tells it: the bytes the phrase before began with too, often.
    [[nodiscard]] PhraseCheck check(std::string_view phrase, std::size_t headLength = 0) const;

    [[nodiscard]] const ExcludedWords& excludedWords() const noexcept { return excluded_; }

  private:
    PhraseLimits limits_;
    std::string joiner_;
    ExcludedWords excluded_;
};

// The characters of code page 936 text, a broken last one included.
std::uint64_t characterCount(std::string_view text) noexcept;

// The parts of a phrase between the joiners, matched on whole characters, that are not empty.
// Without a joiner the phrase is one word.
std::uint64_t wordCount(std::string_view phrase, std::string_view joiner) noexcept;

}  // namespace quillmora
