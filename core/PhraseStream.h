#pragma once

#include <cstdint>
#include <string_view>

#include "core/Combination.h"

namespace quillmora {

// Takes the lines of a streamed run in blocks: whole lines only, each a phrase followed by the
// line end. Stop ends the run (the output failed).
using PhraseLines = FunctionRef<RunDecision(std::string_view lines)>;
// Told how many candidates the run has visited, every few thousand candidates. Stop ends it.
using RunProgress = FunctionRef<RunDecision(std::uint64_t visited)>;

// The phrases that `runCombination` appends to an empty combined list, in the same order, each
// followed by `lineEnd`: written straight into large blocks and handed to `lines`, for a caller
// that writes them out. Nothing of the run is kept but what it compares with: a Sequential run
// keeps its duplicates' visiting numbers and the tables of the trees tested as they come, a
// Random run a table of the phrases made so far, named by their words.
void streamCombination(
    const WordList& mainWords, const WordList& longTailWords, CombineRules rules,
    RandomIndexSource& source, std::string_view lineEnd, RunProgress progress, PhraseLines lines,
    SequentialDuplicates::TreeWork treeWork = SequentialDuplicates::TreeWork::Bounded);

}  // namespace quillmora
