#include "core/Combination.h"

#include <optional>
#include <string>

namespace quillmora {

namespace {

using Position = WordList::Position;

// Builds each candidate in one buffer, so a run allocates nothing per candidate.
class CandidateBuilder {
  public:
    explicit CandidateBuilder(CombineOrder order) : order_(order) {}
    std::string_view join(std::string_view mainWord, std::string_view longTailWord) {
        const bool mainFirst = order_ == CombineOrder::MainFirst;
        buffer_.assign(mainFirst ? mainWord : longTailWord);
        buffer_.append(mainFirst ? longTailWord : mainWord);
        return buffer_;
    }

  private:
    CombineOrder order_;
    std::string buffer_;
};

// Reserving the exact size of a Sequential run avoids copying the arena as it doubles; past
// these bounds the list grows as it goes, so a huge run asks for memory only as it needs it.
void reserveForSequential(const WordList& mainWords, const WordList& longTailWords,
                          WordList& combined) {
    constexpr std::size_t kMaxItems = std::size_t{1} << 26;
    constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
    const auto m = static_cast<std::size_t>(mainWords.count());
    const auto l = static_cast<std::size_t>(longTailWords.count());
    if (l != 0 && m > kMaxItems / l) {
        return;
    }
    const double bytes = static_cast<double>(l) * static_cast<double>(mainWords.byteCount()) +
                         static_cast<double>(m) * static_cast<double>(longTailWords.byteCount());
    if (bytes > static_cast<double>(kMaxBytes)) {
        return;
    }
    combined.reserve(m * l, static_cast<std::size_t>(bytes));
}

// Every candidate tested against the combined list as it comes: for a run whose long-tail or
// main words hold equal items, or into a list that holds more items than the run has
// candidates, where a look at each item would cost more than a test of each candidate.
void runSequentialWithProbes(const WordList& mainWords, const WordList& longTailWords,
                             WordList& combined, CombineOrder order,
                             BeforeCandidate beforeCandidate, PhraseAdded phraseAdded) {
    CandidateBuilder builder(order);
    const Position mainCount = mainWords.count();
    for (Position i = 0; i < mainCount; ++i) {
        const Position longTailCount = longTailWords.count();
        for (Position j = 0; j < longTailCount; ++j) {
            if (beforeCandidate() == RunDecision::Stop || combined.isFull()) {
                return;
            }
            if (combined.appendIfNew(builder.join(mainWords.viewAt(i), longTailWords.viewAt(j)))) {
                phraseAdded(combined);
            }
        }
    }
}

void runSequential(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                   CombineOrder order, BeforeCandidate beforeCandidate, PhraseAdded phraseAdded,
                   SequentialDuplicates::TreeWork treeWork) {
    // The lists do not change during a run (the main window is busy), so the long-tail count
    // read once is the one read again for every main word.
    const Position mainCount = mainWords.count();
    const Position longTailCount = longTailWords.count();
    const auto candidates =
        static_cast<std::uint64_t>(mainCount) * static_cast<std::uint64_t>(longTailCount);
    if (candidates == 0) {
        return;
    }
    std::optional<SequentialDuplicates> duplicates;
    if (static_cast<std::uint64_t>(combined.count()) <= candidates) {
        duplicates =
            SequentialDuplicates::find(mainWords, longTailWords, order, combined, treeWork);
    }
    reserveForSequential(mainWords, longTailWords, combined);
    if (!duplicates) {
        runSequentialWithProbes(mainWords, longTailWords, combined, order, beforeCandidate,
                                phraseAdded);
        return;
    }
    const bool mainFirst = order == CombineOrder::MainFirst;
    CandidateBuilder builder(order);
    SkippedVisits::Cursor skipped = duplicates->skipped().cursor();
    std::uint64_t visit = 0;
    for (Position i = 0; i < mainCount; ++i) {
        const std::string_view mainWord = mainWords.viewAt(i);
        for (Position j = 0; j < longTailCount; ++j, ++visit) {
            if (beforeCandidate() == RunDecision::Stop || combined.isFull()) {
                return;
            }
            if (skipped.next() == visit) {
                skipped.pass();
                continue;
            }
            const std::string_view longTailWord = longTailWords.viewAt(j);
            const Position first = mainFirst ? i : j;
            if (duplicates->needsTest(first) &&
                !duplicates->isNew(builder.join(mainWord, longTailWord), first,
                                   mainFirst ? j : i)) {
                continue;
            }
            if (mainFirst) {
                combined.appendKnownNew(mainWord, longTailWord);
            } else {
                combined.appendKnownNew(longTailWord, mainWord);
            }
            phraseAdded(combined);
        }
    }
}

void runRandom(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
               CombineOrder order, RandomIndexSource& source, BeforeCandidate beforeCandidate,
               PhraseAdded phraseAdded) {
    source.seedFromClock();
    CandidateBuilder builder(order);
    const Position mainCount = mainWords.count();
    for (Position i = 0; i < mainCount; ++i) {
        if (beforeCandidate() == RunDecision::Stop || combined.isFull()) {
            return;
        }
        const Position longTailCount = longTailWords.count();
        const Position drawn = source.draw(0, longTailCount - 1);
        if (combined.appendIfNew(builder.join(mainWords.viewAt(i), longTailWords.viewAt(drawn)))) {
            phraseAdded(combined);
        }
    }
}

}  // namespace

void runCombination(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                    CombineRules rules, RandomIndexSource& source, BeforeCandidate beforeCandidate,
                    PhraseAdded phraseAdded, SequentialDuplicates::TreeWork treeWork) {
    if (rules.mode == CombineMode::Random) {
        runRandom(mainWords, longTailWords, combined, rules.order, source, beforeCandidate,
                  phraseAdded);
    } else {
        runSequential(mainWords, longTailWords, combined, rules.order, beforeCandidate, phraseAdded,
                      treeWork);
    }
}

}  // namespace quillmora
