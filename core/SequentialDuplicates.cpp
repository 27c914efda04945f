#include "core/SequentialDuplicates.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/JoinedWords.h"
#include "core/PrefixForest.h"
#include "core/SortedWords.h"
#include "core/TextHash.h"

namespace quillmora {

std::optional<SequentialDuplicates> SequentialDuplicates::find(const WordList& mainWords,
                                                               const WordList& longTailWords,
                                                               CombineOrder order,
                                                               const WordList& combined,
                                                               TreeWork work) {
    const bool mainFirst = order == CombineOrder::MainFirst;
    const WordList& firstWords = mainFirst ? mainWords : longTailWords;
    const WordList& secondWords = mainFirst ? longTailWords : mainWords;
    const SortedWords seconds(secondWords);
    if (seconds.hasEqualItems()) {
        return std::nullopt;
    }
    const PrefixForest forest(firstWords);
    const auto longTailCount = static_cast<std::uint64_t>(longTailWords.count());
    const auto secondCount = static_cast<std::uint64_t>(secondWords.count());
    auto visitOf = [&](Position first, Position second) {
        const auto f = static_cast<std::uint64_t>(first);
        const auto s = static_cast<std::uint64_t>(second);
        return mainFirst ? f * longTailCount + s : s * longTailCount + f;
    };

    // A combined list that holds as many items as the run has candidates is likely to skip
    // most of them: its own run's phrases.
    SequentialDuplicates found(
        firstWords, secondWords,
        SkippedVisits(secondCount * static_cast<std::uint64_t>(firstWords.count()),
                      static_cast<std::uint64_t>(combined.count())));
    SkippedVisits& skipped = found.skipped_;
    // Of two equal candidates the later is the duplicate; the earlier is judged on its own.
    auto pairUp = [&](Position a, Position x, Position b, Position y) {
        skipped.add(std::max(visitOf(a, x), visitOf(b, y)));
    };

    // The empty candidate: an empty first word with the empty second word.
    if (const Position emptySecond = seconds.find({}); emptySecond >= 0) {
        for (const Position a : forest.order()) {
            if (!firstWords.viewAt(a).empty()) {
                break;  // the empty words sort first
            }
            skipped.add(visitOf(a, emptySecond));
        }
    }
    // Candidates equal to an item already in the combined list.
    for (Position c = 0; c < combined.count(); ++c) {
        const std::string_view item = combined.viewAt(c);
        forest.forEachPrefixOf(item, [&](Position a) {
            const Position x = seconds.find(item.substr(firstWords.viewAt(a).size()));
            if (x >= 0) {
                skipped.add(visitOf(a, x));
            }
        });
    }

    // The trees: every word with every ancestor.
    const auto byBytes = forest.order();
    auto forEachAncestorPair = [&](const PrefixForest::Tree& tree, const auto& visit) {
        for (std::size_t k = tree.begin + 1; k < tree.end; ++k) {
            const Position b = byBytes[k];
            const std::string_view wordB = firstWords.viewAt(b);
            for (std::int32_t up = forest.parentAt(k); up != PrefixForest::kNone;
                 up = forest.parentAt(static_cast<std::size_t>(up))) {
                const Position a = byBytes[static_cast<std::size_t>(up)];
                const std::string_view rest = wordB.substr(firstWords.viewAt(a).size());
                visit(a, b, rest, seconds.startingWith(rest));
            }
        }
    };
    // A tree's work is counted in words of S looked at: a binary search step costs about as
    // much as one, and testing a candidate as it comes costs more than either.
    const std::uint64_t searchCost = 2 * std::max<std::uint64_t>(1, std::bit_width(secondCount));
    std::vector<std::size_t> tablesFor;  // the trees tested as they come
    for (std::size_t t = 0; t < forest.trees().size(); ++t) {
        const PrefixForest::Tree& tree = forest.trees()[t];
        const std::uint64_t budget = (tree.end - tree.begin) * secondCount / 2;
        bool exact = work != TreeWork::Tables;
        if (work == TreeWork::Bounded) {
            std::uint64_t cost = tree.ancestorPairs > budget / searchCost
                                     ? budget + 1
                                     : tree.ancestorPairs * searchCost;
            if (cost <= budget) {
                forEachAncestorPair(tree,
                                    [&](Position, Position, std::string_view,
                                        std::span<const Position> range) { cost += range.size(); });
            }
            exact = cost <= budget;
        }
        if (!exact) {
            tablesFor.push_back(t);
            continue;
        }
        forEachAncestorPair(tree, [&](Position a, Position b, std::string_view rest,
                                      std::span<const Position> range) {
            for (const Position x : range) {
                const Position y = seconds.find(secondWords.viewAt(x).substr(rest.size()));
                if (y >= 0) {
                    pairUp(a, x, b, y);
                }
            }
        });
    }
    skipped.finish();

    // The tables of the trees tested as they come, in one block sized for every candidate of
    // those trees; the block starts out cleared by the system, so only the pages used cost.
    found.tableOf_.assign(static_cast<std::size_t>(firstWords.count()), -1);
    found.ranks_.assign(static_cast<std::size_t>(firstWords.count()), 0);
    std::size_t slotCount = 0;
    for (const std::size_t t : tablesFor) {
        const PrefixForest::Tree& tree = forest.trees()[t];
        const std::uint64_t candidates = (tree.end - tree.begin) * secondCount;
        if (candidates > static_cast<std::uint64_t>(WordList::kMaxCount)) {
            return std::nullopt;  // a table names a candidate by a list position
        }
        const auto table = static_cast<std::int32_t>(found.tables_.size());
        found.tables_.push_back(
            {slotCount, slotCount + IndexTable::slotsFor(candidates), found.members_.size()});
        slotCount = found.tables_.back().slotsEnd;
        for (std::size_t k = tree.begin; k < tree.end; ++k) {
            const auto a = static_cast<std::size_t>(byBytes[k]);
            found.tableOf_[a] = table;
            found.ranks_[a] = static_cast<std::uint32_t>(k - tree.begin);
            found.members_.push_back(byBytes[k]);
        }
    }
    found.slots_ = ZeroedArray<IndexSlot>(slotCount);
    return found;
}

bool SequentialDuplicates::isNew(std::string_view candidate, Position firstWord,
                                 Position secondWord) {
    if (candidate.empty()) {
        return false;
    }
    const Table& table =
        tables_[static_cast<std::size_t>(tableOf_[static_cast<std::size_t>(firstWord)])];
    const std::span<IndexSlot> slots =
        slots_.items().subspan(table.slotsBegin, table.slotsEnd - table.slotsBegin);
    const auto secondCount = static_cast<std::size_t>(secondWords_->count());
    // A table names a candidate by its place among its tree's candidates: the rank of its
    // first word, then its second word. It compares with the two words, so no phrase is kept.
    const std::uint64_t hash = hashText(candidate);
    const auto joined = [&](Position place) {
        const auto p = static_cast<std::size_t>(place);
        const std::string_view first =
            firstWords_->viewAt(members_[table.membersBegin + p / secondCount]);
        const std::string_view second =
            secondWords_->viewAt(static_cast<Position>(p % secondCount));
        return JoinedWords{first, second};
    };
    if (IndexTable::contains(slots, candidate, hash, joined)) {
        return false;
    }
    const std::size_t place = ranks_[static_cast<std::size_t>(firstWord)] * secondCount +
                              static_cast<std::size_t>(secondWord);
    IndexTable::place(slots, IndexTable::slotFor(static_cast<Position>(place), hash));
    return true;
}

}  // namespace quillmora
