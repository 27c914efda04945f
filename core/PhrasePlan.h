#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Combination.h"
#include "core/ExcludedWords.h"

namespace quillmora {

// A campaign's combination: any number of word lists joined by a text, one word of each list in
// a phrase. Kept apart from `runCombination`, which serves the program's two lists and stays as
// it is.
//
// Sequential: every combination, the first list outermost and the last innermost. Random: for
// each word of the first list, one word drawn from each further list in turn; a list with no
// word gives no word, and the joiner stands only between words that are there. With two lists
// and no joiner both give exactly what `runCombination` gives for the main words and the
// long-tail words.
struct PhrasePlan {
    std::vector<const WordList*> lists;  // in the order of the walk; none may be null
    std::string joiner;
    CombineMode mode = CombineMode::Sequential;
    // Two lists only: the word of the second list opens the phrase, though the first list is
    // walked outside (the program's LongTailFirst).
    bool secondWordFirst = false;
};

// Told each phrase in visiting order: every candidate that is not empty and equals no earlier
// one. The others are the candidates' count less the phrases told. `headLength`: how many of
// the first bytes are the words of the outer lists, the same for many phrases in a row (0 when
// that is not known). Stop ends the walk.
using PlannedPhrase = FunctionRef<RunDecision(std::string_view phrase, std::size_t headLength)>;

// How many candidates the plan visits.
std::uint64_t candidateCount(const PhrasePlan& plan);

// Walks the candidates of the plan. Only what the duplicates need is kept: a Sequential walk
// keeps the distinct phrases of all lists but the last (the last list is walked against them
// with its duplicates worked out before, see `SequentialDuplicates`), a Random walk the phrases
// made so far, one for each word of the first list. A Random walk seeds `source` from the
// clock first.
void walkPhrasePlan(const PhrasePlan& plan, RandomIndexSource& source, PlannedPhrase visit);

// How many phrases a walk tells, their bytes together, and how many distinct candidates a
// limit on the length kept out, and of the rest, how many held an excluded word.
struct PhraseTotals {
    std::uint64_t phrases = 0;
    std::uint64_t bytes = 0;
    std::uint64_t tooLong = 0;
    std::uint64_t excluded = 0;
};

// A limit on the length of a phrase, in bytes or in characters (a two-byte character counts
// one).
struct LengthLimit {
    bool inCharacters = false;
    std::uint64_t most = 0;
};

// The totals of a Sequential plan, for a forecast, worked out from the words without making a
// phrase: over each word that opens a phrase, the closing words short enough beside it, found
// among them in order of length; then the skipped duplicates taken off. Under exclusions (tested
// after the limit, as the run does), the closing words are sorted once for each state the
// exclusions' pass can be in after an opening word, keeping those after which no word is found.
// Nothing where the phrases are needed after all (duplicates that must be tested as they come,
// a count of characters across a word that ends in half a character, exclusions the pass cannot
// take up or that leave too many such states): the caller walks the plan then.
std::optional<PhraseTotals> sequentialTotals(const PhrasePlan& plan,
                                             std::optional<LengthLimit> limit = {},
                                             const ExcludedWords& exclusions = ExcludedWords());

}  // namespace quillmora
