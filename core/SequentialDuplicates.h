#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CombineRules.h"
#include "core/IndexTable.h"
#include "core/SkippedVisits.h"
#include "core/WordList.h"
#include "core/ZeroedArray.h"

namespace quillmora {

// The candidates of a Sequential run that the skip rule drops, worked out before the run instead
// of testing every candidate against the combined list as it comes.
//
// Write F for the list whose words come first in a phrase and S for the other. When S holds no
// two equal words, two different pairs (a, x) and (b, y) give the same phrase only when F[a] is
// a prefix of F[b], F[b] = F[a] + s, and S[x] = s + S[y]. So for every word b of a prefix tree
// of F and every ancestor a of it, the words of S that start with s are looked up (one range of
// S in byte order) and each one's rest in S's hash index: every hit is a pair of equal
// candidates, and the one visited later is a duplicate. Words in no tree meet no other word.
// The candidates equal to an item that the combined list held before the run are found from
// the items: each F word that is a prefix of an item, and the item's rest in S.
//
// The work of a tree is bounded: where it would pass half the tree's candidates (chains like
// a, aa, aaa in both lists), the tree's candidates are tested as they come instead, against a
// table of that tree's candidates alone, as a run did before.
//
// A candidate is named by its visiting number: main position x long-tail count + long-tail
// position, the order of a run in both orders.
class SequentialDuplicates {
  public:
    using Position = WordList::Position;

    // How a tree's duplicates are found: within the bound, as above; or every tree one way, so
    // that tests can hold the two ways against each other.
    enum class TreeWork { Bounded, Exact, Tables };

    // Nothing when S holds two equal words or a tree's table would have more candidates than it
    // can name: such a run tests every candidate against the combined list.
    static std::optional<SequentialDuplicates> find(const WordList& mainWords,
                                                    const WordList& longTailWords,
                                                    CombineOrder order, const WordList& combined,
                                                    TreeWork work = TreeWork::Bounded);

    // The visiting numbers of the candidates that are skipped: the empty candidate, those equal
    // to an item of the combined list, and those equal to an earlier candidate of the run
    // (except in the trees that are tested as they come).
    [[nodiscard]] const SkippedVisits& skipped() const noexcept { return skipped_; }

    // Whether some first word's candidates, or this one's, are tested as they come.
    [[nodiscard]] bool anyTests() const noexcept { return !tables_.empty(); }
    [[nodiscard]] bool needsTest(Position firstWord) const noexcept {
        return tableOf_[static_cast<std::size_t>(firstWord)] >= 0;
    }
    // For a candidate of such a word that is not skipped above: whether it equals no earlier
    // candidate of its tree. Remembers it.
    bool isNew(std::string_view candidate, Position firstWord, Position secondWord);

  private:
    struct Table {
        std::size_t slotsBegin;  // the table is slots_[slotsBegin, slotsEnd)
        std::size_t slotsEnd;
        std::size_t membersBegin;  // the tree's words are members_[membersBegin, ...)
    };

    SequentialDuplicates(const WordList& firstWords, const WordList& secondWords,
                         SkippedVisits skipped)
        : firstWords_(&firstWords), secondWords_(&secondWords), skipped_(std::move(skipped)) {}

    const WordList* firstWords_;
    const WordList* secondWords_;
    SkippedVisits skipped_;
    std::vector<std::int32_t> tableOf_;  // by first word: its tree's table, or -1
    std::vector<std::uint32_t> ranks_;   // by first word: its place among its tree's words
    std::vector<Table> tables_;
    std::vector<Position> members_;
    ZeroedArray<IndexSlot> slots_;
};

}  // namespace quillmora
