// The run as it was before its duplicates were worked out in advance: every candidate whose
// first word is in a prefix group tested against a table of its group's candidates, and every
// candidate tested against the list when the list was not empty. Kept unchanged as a reference
// that the run must agree with, byte for byte.
#include "OldCombinationRoad.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <string>

#include "core/IndexTable.h"
#include "core/TextHash.h"
#include "core/ZeroedArray.h"

namespace quillmora {

namespace {

using Position = WordList::Position;

// Whether the list holds two equal items.
bool hasEqualItems(const WordList& list) {
    std::vector<WordList::Position> order(static_cast<std::size_t>(list.count()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&list](WordList::Position a, WordList::Position b) {
        return list.viewAt(a) < list.viewAt(b);
    });
    return std::adjacent_find(order.begin(), order.end(),
                              [&list](WordList::Position a, WordList::Position b) {
                                  return list.viewAt(a) == list.viewAt(b);
                              }) != order.end();
}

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

// Groups of first words that are linked by prefix (a word, its extensions, theirs, ...); a
// word that is no prefix of another and has none is in no group (-1). Two candidates with
// different first words can be equal only when those words are in one group.
std::vector<std::int32_t> findPrefixGroups(const WordList& words, std::int32_t& groupCount,
                                           std::vector<std::size_t>& groupSizes) {
    const auto n = static_cast<std::size_t>(words.count());
    std::vector<Position> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&words](Position a, Position b) { return words.viewAt(a) < words.viewAt(b); });
    // In sorted order the words that are prefixes of the current one are still on the stack,
    // and each is linked to the one below it, so linking to the top links to the whole chain.
    std::vector<Position> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](Position p) {
        while (parent[static_cast<std::size_t>(p)] != p) {
            p = parent[static_cast<std::size_t>(p)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(p)])];
        }
        return p;
    };
    std::vector<bool> linked(n, false);
    std::vector<Position> open;
    for (const Position p : order) {
        const std::string_view word = words.viewAt(p);
        while (!open.empty() && !word.starts_with(words.viewAt(open.back()))) {
            open.pop_back();
        }
        if (!open.empty()) {
            parent[static_cast<std::size_t>(root(p))] = root(open.back());
            linked[static_cast<std::size_t>(p)] = true;
            linked[static_cast<std::size_t>(open.back())] = true;
        }
        open.push_back(p);
    }
    std::vector<std::int32_t> group(n, -1);
    std::vector<std::int32_t> groupOfRoot(n, -1);
    groupCount = 0;
    for (std::size_t p = 0; p < n; ++p) {
        if (!linked[p]) {
            continue;
        }
        auto& g = groupOfRoot[static_cast<std::size_t>(root(static_cast<Position>(p)))];
        if (g < 0) {
            g = groupCount++;
            groupSizes.push_back(0);
        }
        group[p] = g;
        ++groupSizes[static_cast<std::size_t>(g)];
    }
    return group;
}

// Into an empty combined list, a candidate can only equal an earlier one of the same run when
// its first word is in a prefix group, provided the list of second words has no two equal
// items. Only those candidates need a duplicate test, against the candidates of their own
// group: one small table per group stays in the cache while a word's candidates are made,
// where one index for all would miss it at nearly every candidate. The tables share one
// block, sized at the start for every candidate of every group, since many small
// allocations would each take fresh pages; the block starts out cleared by the system, so
// the run does not wait for it to be written over before its first candidate. The rest need
// no test, and the list's own index is rebuilt when next needed.
//
// A table names a candidate by its place among its group's candidates (the rank of its first
// word in the group, then its second word), and compares with the two words themselves, so
// the phrases need not be kept anywhere for the test.
class RunWithoutProbes {
  public:
    RunWithoutProbes(const WordList& firstWords, const WordList& secondWords)
        : firstWords_(firstWords),
          secondWords_(secondWords),
          groups_(findPrefixGroups(firstWords, groupCount_, groupSizes_)),
          secondCount_(static_cast<std::size_t>(secondWords.count())) {
        std::size_t total = 0;
        std::size_t members = 0;
        for (const std::size_t size : groupSizes_) {
            tableStarts_.push_back(total);
            total += IndexTable::slotsFor(size * secondCount_);
            memberStarts_.push_back(members);
            members += size;
        }
        tableStarts_.push_back(total);
        slots_ = ZeroedArray<IndexSlot>(total);
        // The members of each group in list order, and each word's rank among them.
        members_.resize(members);
        ranks_.resize(groups_.size());
        std::vector<std::size_t> filled(groupSizes_.size(), 0);
        for (std::size_t k = 0; k < groups_.size(); ++k) {
            if (groups_[k] >= 0) {
                const auto g = static_cast<std::size_t>(groups_[k]);
                ranks_[k] = filled[g]++;
                members_[memberStarts_[g] + ranks_[k]] = static_cast<Position>(k);
            }
        }
    }

    // Whether the candidate, first word + second word, is not empty and equals no earlier
    // candidate of the run; remembers it when new.
    bool isNew(std::string_view candidate, Position firstWord, Position secondWord) {
        if (candidate.empty()) {
            return false;
        }
        const auto k = static_cast<std::size_t>(firstWord);
        const std::int32_t group = k < groups_.size() ? groups_[k] : -1;
        if (group < 0) {
            return true;
        }
        const auto g = static_cast<std::size_t>(group);
        const std::span<IndexSlot> table =
            slots_.items().subspan(tableStarts_[g], tableStarts_[g + 1] - tableStarts_[g]);
        const std::uint64_t hash = hashText(candidate);
        if (IndexTable::contains(table, candidate, hash, [this, g](Position place) {
                return JoinedWords{*this, g, place};
            })) {
            return false;
        }
        const std::size_t place = ranks_[k] * secondCount_ + static_cast<std::size_t>(secondWord);
        IndexTable::place(table, IndexTable::slotFor(static_cast<Position>(place), hash));
        return true;
    }

  private:
    // The candidate at a place of group g's candidates, compared without joining its words.
    struct JoinedWords {
        const RunWithoutProbes& run;
        std::size_t group;
        Position place;

        bool operator==(std::string_view text) const {
            const auto p = static_cast<std::size_t>(place);
            const Position firstWord =
                run.members_[run.memberStarts_[group] + p / run.secondCount_];
            const std::string_view first = run.firstWords_.viewAt(firstWord);
            const std::string_view second =
                run.secondWords_.viewAt(static_cast<Position>(p % run.secondCount_));
            return text.size() == first.size() + second.size() && text.starts_with(first) &&
                   text.substr(first.size()) == second;
        }
    };

    const WordList& firstWords_;
    const WordList& secondWords_;
    std::int32_t groupCount_ = 0;
    std::vector<std::size_t> groupSizes_;
    std::vector<std::int32_t> groups_;  // each first word's group, or -1
    std::size_t secondCount_;
    std::vector<std::size_t> tableStarts_;  // group g's table is [start g, start g + 1)
    std::vector<std::size_t> memberStarts_;
    std::vector<Position> members_;  // group g's words are [member start g, ...), in list order
    std::vector<std::size_t> ranks_;
    ZeroedArray<IndexSlot> slots_;
};

// Whether a Sequential run into an empty list can go without probes: the second words hold no
// two equal items, and the run has no more candidates than a list has positions, since the
// groups' tables name candidates by number.
bool canRunWithoutProbes(const WordList& firstWords, const WordList& secondWords) {
    const auto candidates = static_cast<std::uint64_t>(firstWords.count()) *
                            static_cast<std::uint64_t>(secondWords.count());
    return candidates <= static_cast<std::uint64_t>(WordList::kMaxCount) &&
           !hasEqualItems(secondWords);
}

// Every candidate of a Sequential run in order, with the positions of its first and second
// word in their lists, until the hook says stop or `full` says no more phrases can be taken.
template <class Full, class Offer>
void forEachSequentialCandidate(const WordList& mainWords, const WordList& longTailWords,
                                CombineOrder order, BeforeCandidate beforeCandidate,
                                const Full& full, const Offer& offer) {
    const bool mainFirst = order == CombineOrder::MainFirst;
    CandidateBuilder builder(order);
    const Position mainCount = mainWords.count();
    for (Position i = 0; i < mainCount; ++i) {
        const Position longTailCount = longTailWords.count();
        for (Position j = 0; j < longTailCount; ++j) {
            if (beforeCandidate() == RunDecision::Stop || full()) {
                return;
            }
            offer(builder.join(mainWords.viewAt(i), longTailWords.viewAt(j)), mainFirst ? i : j,
                  mainFirst ? j : i);
        }
    }
}

void runSequential(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                   CombineOrder order, BeforeCandidate beforeCandidate, PhraseAdded phraseAdded) {
    const bool mainFirst = order == CombineOrder::MainFirst;
    const WordList& firstWords = mainFirst ? mainWords : longTailWords;
    const WordList& secondWords = mainFirst ? longTailWords : mainWords;
    std::optional<RunWithoutProbes> withoutProbes;
    if (combined.count() == 0 && canRunWithoutProbes(firstWords, secondWords)) {
        withoutProbes.emplace(firstWords, secondWords);
    }
    reserveForSequential(mainWords, longTailWords, combined);
    forEachSequentialCandidate(
        mainWords, longTailWords, order, beforeCandidate, [&combined] { return combined.isFull(); },
        [&](std::string_view candidate, Position firstWord, Position secondWord) {
            if (withoutProbes) {
                if (!withoutProbes->isNew(candidate, firstWord, secondWord)) {
                    return;
                }
                combined.appendKnownNew(candidate);
            } else if (!combined.appendIfNew(candidate)) {
                return;
            }
            phraseAdded(combined);
        });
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

void oldRunCombination(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
                       CombineRules rules, RandomIndexSource& source,
                       BeforeCandidate beforeCandidate, PhraseAdded phraseAdded) {
    if (rules.mode == CombineMode::Random) {
        runRandom(mainWords, longTailWords, combined, rules.order, source, beforeCandidate,
                  phraseAdded);
    } else {
        runSequential(mainWords, longTailWords, combined, rules.order, beforeCandidate,
                      phraseAdded);
    }
}

}  // namespace quillmora
