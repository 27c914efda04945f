#pragma once

#include <string_view>

#include "core/CombineRules.h"
#include "core/FunctionRef.h"
#include "core/RandomIndexSource.h"
#include "core/WordList.h"

namespace quillmora {

// What the hook before each candidate tells the run.
enum class RunDecision {
    Continue,
    Stop,  // the window that owns the lists is gone: end now, touch no list again
};

// Called before each candidate is built; the main window pumps its events here.
using BeforeCandidate = FunctionRef<RunDecision()>;
// Called after each phrase appended to the combined list.
using PhraseAdded = FunctionRef<void(const WordList& combined)>;
// Called with each phrase of a run whose phrases are handed out rather than kept.
using PhraseMade = FunctionRef<void(std::string_view phrase)>;

// Joins main words with long-tail words under the rules and appends every new, non-empty
// phrase to `combined`. Sequential: every main word with every long-tail word. Random: each
// main word with one long-tail word drawn by `source`, seeded from the clock first.
void runCombination(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                    CombineRules rules, RandomIndexSource& source, BeforeCandidate beforeCandidate,
                    PhraseAdded phraseAdded);

// The phrases that `runCombination` appends to an empty combined list, handed to `phraseMade`
// in the same order instead, for a caller that writes them out as they come. A Sequential run
// keeps only the phrases that a later candidate may equal (those whose first word is a prefix
// of another first word, or extends one), so its memory grows with those alone.
void streamCombination(const WordList& mainWords, const WordList& longTailWords, CombineRules rules,
                       RandomIndexSource& source, BeforeCandidate beforeCandidate,
                       PhraseMade phraseMade);

}  // namespace quillmora
