#include "core/PhraseStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IndexTable.h"
#include "core/JoinedWords.h"
#include "core/TextHash.h"
#include "core/ZeroedArray.h"

namespace quillmora {

namespace {

using Position = WordList::Position;

// Words and phrases are copied 16 bytes at a time: a word of Chinese keywords fits in one move.
constexpr std::size_t kMove = 16;
// Candidates between two calls of the progress hook.
constexpr std::uint64_t kCandidatesPerLook = std::uint64_t{1} << 14;

// Copies n bytes in moves of 16; both sides must have room up to n rounded up to 16. Long
// words go to memcpy, which moves them faster than a loop of 16.
inline void copyInMoves(char* to, const char* from, std::size_t n) noexcept {
    if (n > 4 * kMove) {
        std::memcpy(to, from, n);
        return;
    }
    for (std::size_t k = 0; k < n; k += kMove) {
        std::memcpy(to + k, from + k, kMove);
    }
}

// Bytes that can be read in moves of 16: a word and what follows it.
struct MovableBytes {
    const char* data;
    std::size_t size;
};

// The words of a list end to end, each followed by `suffix`, with room to read 16 bytes past any
// of them; a position past the last word gives the suffix alone (the empty word).
class PaddedWords {
  public:
    PaddedWords(const WordList& words, std::string_view suffix) {
        const auto count = static_cast<std::size_t>(words.count());
        starts_.reserve(count + 2);
        bytes_.reserve(words.byteCount() + (count + 1) * suffix.size() + kMove);
        for (Position p = 0; p <= words.count(); ++p) {
            starts_.push_back(bytes_.size());
            bytes_.append(words.viewAt(p));  // past the last word: the empty text
            bytes_.append(suffix);
        }
        starts_.push_back(bytes_.size());
        bytes_.append(kMove, '\0');
    }

    [[nodiscard]] MovableBytes at(Position p) const noexcept {
        const std::size_t k = std::min(static_cast<std::size_t>(p), starts_.size() - 2);
        return {bytes_.data() + starts_[k], starts_[k + 1] - starts_[k]};
    }

  private:
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

std::size_t longestWord(const WordList& words) {
    std::size_t longest = 0;
    for (Position p = 0; p < words.count(); ++p) {
        longest = std::max(longest, words.viewAt(p).size());
    }
    return longest;
}

// One word padded for moves of 16, followed by a suffix.
class PaddedWord {
  public:
    void assign(std::string_view word, std::string_view suffix) {
        bytes_.assign(word);
        bytes_.append(suffix);
        size_ = bytes_.size();
        bytes_.append(kMove, '\0');
    }
    [[nodiscard]] MovableBytes bytes() const noexcept { return {bytes_.data(), size_}; }

  private:
    std::string bytes_;
    std::size_t size_ = 0;
};

// The block that lines are written into in place, handed out whenever it is full. A line is
// placed first, so that a run can look at its phrase, and then taken in or left to be
// written over by the next.
class LineBlock {
  public:
    LineBlock(std::size_t longestLine, PhraseLines lines)
        : buffer_(std::make_unique_for_overwrite<char[]>(kBlock + longestLine + 2 * kMove)),
          end_(buffer_.get()),
          limit_(buffer_.get() + kBlock),
          lines_(lines) {}

    // Places the two parts of a line after the last line taken in, and gives the place.
    const char* place(MovableBytes first, MovableBytes second) noexcept {
        copyInMoves(end_, first.data, first.size);
        copyInMoves(end_ + first.size, second.data, second.size);
        return end_;
    }
    // Takes in the n bytes placed last; hands the block out when full.
    RunDecision take(std::size_t n) {
        end_ += n;
        return end_ >= limit_ ? handOut() : RunDecision::Continue;
    }
    // Writes a whole line at once: the phrase, made of one or two parts, and the line end.
    RunDecision write(std::string_view first, std::string_view second, std::string_view lineEnd) {
        char* to = end_;
        for (const std::string_view part : {first, second, lineEnd}) {
            if (!part.empty()) {  // an empty view may hold no pointer at all
                std::memcpy(to, part.data(), part.size());
                to += part.size();
            }
        }
        return take(static_cast<std::size_t>(to - end_));
    }
    // Hands out the lines taken in, unless the taker said stop before.
    RunDecision handOut() {
        const std::string_view lines(buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get()));
        end_ = buffer_.get();
        if (!stopped_ && !lines.empty()) {
            stopped_ = lines_(lines) == RunDecision::Stop;
        }
        return stopped_ ? RunDecision::Stop : RunDecision::Continue;
    }

  private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::unique_ptr<char[]> buffer_;
    char* end_;
    char* limit_;
    PhraseLines lines_;
    bool stopped_ = false;
};

void streamSequential(const WordList& mainWords, const WordList& longTailWords, CombineOrder order,
                      SequentialDuplicates& duplicates, std::string_view lineEnd,
                      RunProgress progress, LineBlock& block) {
    const bool mainFirst = order == CombineOrder::MainFirst;
    const Position mainCount = mainWords.count();
    const Position longTailCount = longTailWords.count();
    // Within a row (one main word) the long-tail word changes; the line end goes with the word
    // that comes last.
    const PaddedWords longTails(longTailWords, mainFirst ? lineEnd : std::string_view());
    PaddedWord rowWord;
    SkippedVisits::Cursor skipped = duplicates.skipped().cursor();
    // A combined list stops taking phrases at its limit.
    auto room = static_cast<std::uint64_t>(WordList::kMaxCount);
    std::uint64_t visit = 0;
    for (Position i = 0; i < mainCount; ++i) {
        rowWord.assign(mainWords.viewAt(i), mainFirst ? std::string_view() : lineEnd);
        const MovableBytes row = rowWord.bytes();
        const bool rowTested = mainFirst ? duplicates.needsTest(i) : duplicates.anyTests();
        for (Position j0 = 0; j0 < longTailCount;) {
            const auto j1 = static_cast<Position>(
                std::min<std::uint64_t>(static_cast<std::uint64_t>(longTailCount),
                                        static_cast<std::uint64_t>(j0) + kCandidatesPerLook));
            if (progress(visit) == RunDecision::Stop) {
                return;
            }
            const auto n = static_cast<std::uint64_t>(j1 - j0);
            const bool plain = !rowTested && n <= room && skipped.next() >= visit + n;
            if (plain) {
                // Nothing to skip or test: every candidate is a phrase.
                for (Position j = j0; j < j1; ++j) {
                    const MovableBytes tail = longTails.at(j);
                    if (mainFirst) {
                        block.place(row, tail);
                    } else {
                        block.place(tail, row);
                    }
                    if (block.take(row.size + tail.size) == RunDecision::Stop) {
                        return;
                    }
                }
                room -= n;
                visit += n;
                j0 = j1;
                continue;
            }
            for (Position j = j0; j < j1; ++j, ++visit) {
                if (skipped.next() == visit) {
                    skipped.pass();
                    continue;
                }
                if (room == 0) {
                    return;
                }
                const MovableBytes tail = longTails.at(j);
                const char* line = mainFirst ? block.place(row, tail) : block.place(tail, row);
                const std::size_t size = row.size + tail.size;
                const Position first = mainFirst ? i : j;
                if (duplicates.needsTest(first) &&
                    !duplicates.isNew(std::string_view(line, size - lineEnd.size()), first,
                                      mainFirst ? j : i)) {
                    continue;
                }
                --room;
                if (block.take(size) == RunDecision::Stop) {
                    return;
                }
            }
            j0 = j1;
        }
    }
}

// A Random run: one candidate a main word, tested against the phrases made so far. The table
// names a phrase by its main word and the long-tail word drawn for it. Candidates are made a few
// ahead and their slots warmed, so that the look-ups do not wait on one cache miss at a time;
// the draws come in the same order all the same.
void streamRandom(const WordList& mainWords, const WordList& longTailWords, CombineOrder order,
                  RandomIndexSource& source, std::string_view lineEnd, RunProgress progress,
                  LineBlock& block) {
    source.seedFromClock();
    const bool mainFirst = order == CombineOrder::MainFirst;
    const Position mainCount = mainWords.count();
    const Position longTailCount = longTailWords.count();
    if (longTailCount <= 1 && mainWords.holdsDistinctItems()) {
        // Every phrase is a main word with the same long-tail word, or alone: distinct main
        // words give distinct phrases, and nothing needs a test.
        const std::string_view longTailWord = longTailWords.viewAt(0);
        for (Position i = 0; i < mainCount; ++i) {
            if (static_cast<std::uint64_t>(i) % kCandidatesPerLook == 0 &&
                progress(static_cast<std::uint64_t>(i)) == RunDecision::Stop) {
                return;
            }
            const std::string_view mainWord = mainWords.viewAt(i);
            if (mainWord.empty() && longTailWord.empty()) {
                continue;
            }
            if (block.write(mainFirst ? mainWord : longTailWord,
                            mainFirst ? longTailWord : mainWord, lineEnd) == RunDecision::Stop) {
                return;
            }
        }
        return;
    }
    ZeroedArray<IndexSlot> slots(IndexTable::slotsFor(static_cast<std::size_t>(mainCount)));
    // A draw is at most 32767 (the generator's output is 15 bits wide).
    std::vector<std::uint16_t> drawn(static_cast<std::size_t>(mainCount));
    const auto joined = [&](Position i) {
        const std::string_view mainWord = mainWords.viewAt(i);
        const std::string_view longTailWord =
            longTailWords.viewAt(drawn[static_cast<std::size_t>(i)]);
        return mainFirst ? JoinedWords{mainWord, longTailWord}
                         : JoinedWords{longTailWord, mainWord};
    };
    // Each candidate made ahead has its own stretch of one buffer, as long as the longest
    // phrase can be.
    struct Candidate {
        Position drawn = 0;
        std::size_t size = 0;
        std::uint64_t hash = 0;
    };
    constexpr Position kAhead = 8;
    std::array<Candidate, kAhead> ahead;
    const std::size_t stride = longestWord(mainWords) + longestWord(longTailWords);
    std::vector<char> phrases(stride * kAhead);
    const auto phraseOf = [&](Position i) {
        const auto k = static_cast<std::size_t>(i % kAhead);
        return std::string_view(phrases.data() + k * stride, ahead[k].size);
    };
    const auto make = [&](Position i) {
        const auto k = static_cast<std::size_t>(i % kAhead);
        Candidate& c = ahead[k];
        c.drawn = source.draw(0, longTailCount - 1);
        const std::string_view mainWord = mainWords.viewAt(i);
        const std::string_view longTailWord = longTailWords.viewAt(c.drawn);
        const std::string_view first = mainFirst ? mainWord : longTailWord;
        const std::string_view second = mainFirst ? longTailWord : mainWord;
        char* to = phrases.data() + k * stride;
        if (!first.empty()) {
            std::memcpy(to, first.data(), first.size());
        }
        if (!second.empty()) {
            std::memcpy(to + first.size(), second.data(), second.size());
        }
        c.size = first.size() + second.size();
        c.hash = hashText(phraseOf(i));
        IndexTable::prefetch(slots.items(), c.hash);
    };
    for (Position i = 0; i < std::min(kAhead, mainCount); ++i) {
        make(i);
    }
    for (Position i = 0; i < mainCount; ++i) {
        if (static_cast<std::uint64_t>(i) % kCandidatesPerLook == 0 &&
            progress(static_cast<std::uint64_t>(i)) == RunDecision::Stop) {
            return;
        }
        const Candidate& c = ahead[static_cast<std::size_t>(i % kAhead)];
        const std::string_view phrase = phraseOf(i);
        const bool isNew =
            !phrase.empty() && !IndexTable::contains(slots.items(), phrase, c.hash, joined);
        if (isNew) {
            drawn[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(c.drawn);
            IndexTable::place(slots.items(), IndexTable::slotFor(i, c.hash));
            if (block.write(phrase, {}, lineEnd) == RunDecision::Stop) {
                return;
            }
        }
        if (i + kAhead < mainCount) {
            make(i + kAhead);
        }
    }
}

// A run whose duplicates cannot be worked out before (its second words hold equal items) goes
// through a list as the program's run does.
void streamThroughList(const WordList& mainWords, const WordList& longTailWords, CombineRules rules,
                       RandomIndexSource& source, std::string_view lineEnd, RunProgress progress,
                       LineBlock& block) {
    WordList combined;
    std::uint64_t visited = 0;
    bool stopped = false;
    runCombination(
        mainWords, longTailWords, combined, rules, source,
        [&] {
            if (stopped ||
                (visited % kCandidatesPerLook == 0 && progress(visited) == RunDecision::Stop)) {
                stopped = true;
                return RunDecision::Stop;
            }
            ++visited;
            return RunDecision::Continue;
        },
        [&](const WordList& list) {
            stopped = block.write(list.viewAt(list.count() - 1), {}, lineEnd) == RunDecision::Stop;
        });
}

}  // namespace

void streamCombination(const WordList& mainWords, const WordList& longTailWords, CombineRules rules,
                       RandomIndexSource& source, std::string_view lineEnd, RunProgress progress,
                       PhraseLines lines, SequentialDuplicates::TreeWork treeWork) {
    const bool sequential = rules.mode == CombineMode::Sequential;
    if (sequential && (mainWords.count() == 0 || longTailWords.count() == 0)) {
        return;  // no candidate
    }
    LineBlock block(longestWord(mainWords) + longestWord(longTailWords) + lineEnd.size(), lines);
    std::optional<SequentialDuplicates> duplicates;
    if (sequential) {
        duplicates =
            SequentialDuplicates::find(mainWords, longTailWords, rules.order, WordList(), treeWork);
    }
    if (rules.mode == CombineMode::Random) {
        streamRandom(mainWords, longTailWords, rules.order, source, lineEnd, progress, block);
    } else if (duplicates) {
        streamSequential(mainWords, longTailWords, rules.order, *duplicates, lineEnd, progress,
                         block);
    } else {
        streamThroughList(mainWords, longTailWords, rules, source, lineEnd, progress, block);
    }
    block.handOut();
}

}  // namespace quillmora
