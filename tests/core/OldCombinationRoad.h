#pragma once

#include "core/Combination.h"

namespace quillmora {

// The run as it was before its duplicates were worked out in advance, kept as a reference.
void oldRunCombination(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                       CombineRules rules, RandomIndexSource& source,
                       BeforeCandidate beforeCandidate, PhraseAdded phraseAdded);

}  // namespace quillmora
