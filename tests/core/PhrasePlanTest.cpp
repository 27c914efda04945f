#include "core/PhrasePlan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/PhraseFilter.h"

namespace quillmora {
namespace {

using Phrases = std::vector<std::string>;

WordList listOf(const std::vector<std::string>& items) {
    WordList list;
    for (const auto& item : items) {
        list.appendIfNew(item);
    }
    return list;
}

std::vector<WordList> listsOf(const std::vector<std::vector<std::string>>& words) {
    std::vector<WordList> lists;
    for (const auto& list : words) {
        lists.push_back(listOf(list));
    }
    return lists;
}

Phrases walked(const PhrasePlan& plan, std::uint32_t seed = 1) {
    RandomIndexSource source([seed] { return seed; });
    Phrases phrases;
    walkPhrasePlan(plan, source, [&](std::string_view phrase, std::size_t headLength) {
        EXPECT_LE(headLength, phrase.size());
        phrases.emplace_back(phrase);
        return RunDecision::Continue;
    });
    return phrases;
}

PhrasePlan planOf(const std::vector<WordList>& lists, std::string joiner,
                  CombineMode mode = CombineMode::Sequential) {
    PhrasePlan plan;
    for (const auto& list : lists) {
        plan.lists.push_back(&list);
    }
    plan.joiner = std::move(joiner);
    plan.mode = mode;
    return plan;
}

// The rules as they read: every combination in order (or one drawn word from each further
// list), joined, and the first of equal phrases kept.
Phrases reference(const std::vector<WordList>& lists, const std::string& joiner, CombineMode mode,
                  std::uint32_t seed) {
    std::vector<std::vector<std::string>> combinations;
    if (mode == CombineMode::Sequential) {
        combinations = {{}};
        for (const auto& list : lists) {
            std::vector<std::vector<std::string>> longer;
            for (const auto& head : combinations) {
                for (WordList::Position p = 0; p < list.count(); ++p) {
                    longer.push_back(head);
                    longer.back().emplace_back(list.viewAt(p));
                }
            }
            combinations = std::move(longer);
        }
    } else {
        RandomIndexSource source([seed] { return seed; });
        source.seedFromClock();
        for (WordList::Position i = 0; i < lists[0].count(); ++i) {
            std::vector<std::string> words = {std::string(lists[0].viewAt(i))};
            for (std::size_t k = 1; k < lists.size(); ++k) {
                words.emplace_back(lists[k].viewAt(source.draw(0, lists[k].count() - 1)));
            }
            combinations.push_back(words);
        }
    }
    Phrases phrases;
    std::set<std::string> seen;
    for (const auto& words : combinations) {
        std::string phrase;
        for (const auto& word : words) {
            if (!word.empty()) {
                phrase += (phrase.empty() ? "" : joiner) + word;
            }
        }
        if (!phrase.empty() && seen.insert(phrase).second) {
            phrases.push_back(phrase);
        }
    }
    return phrases;
}

TEST(PhrasePlan, ThreeListsInOrderWithTheirJoiner) {
    const std::vector<WordList> lists = listsOf({{"a", "b"}, {"x", "y"}, {"1"}});
    EXPECT_EQ(walked(planOf(lists, " ")), (Phrases{"a x 1", "a y 1", "b x 1", "b y 1"}));
    EXPECT_EQ(candidateCount(planOf(lists, " ")), 4U);
    // A list with no word gives no combination.
    const std::vector<WordList> withEmpty = listsOf({{"a"}, {}, {"1"}});
    EXPECT_EQ(walked(planOf(withEmpty, "")), Phrases{});
    EXPECT_EQ(candidateCount(planOf(withEmpty, "")), 0U);
}

TEST(PhrasePlan, DuplicatesAreJudgedOnTheJoinedPhrase) {
    // ab+c and a+bc meet without a joiner, and stay apart with one.
    const std::vector<WordList> lists = listsOf({{"ab", "a"}, {"c", "bc"}, {"d"}});
    EXPECT_EQ(walked(planOf(lists, "")), (Phrases{"abcd", "abbcd", "acd"}));
    EXPECT_EQ(walked(planOf(lists, "-")), (Phrases{"ab-c-d", "ab-bc-d", "a-c-d", "a-bc-d"}));
    // Equal phrases made of different pairs in the middle drop all that follows them.
    const std::vector<WordList> middle = listsOf({{"a", "ab"}, {"bc", "c"}, {"x", "y"}});
    EXPECT_EQ(walked(planOf(middle, "")),
              (Phrases{"abcx", "abcy", "acx", "acy", "abbcx", "abbcy"}));
}

TEST(PhrasePlan, TwoListsWithoutJoinerAreTheProgramsRun) {
    const WordList mainWords = listOf({"one", "two", "six", "ab", "a"});
    const WordList longTailWords = listOf({"x", "y", "z", "c", "bc", "b"});
    for (const CombineMode mode : {CombineMode::Sequential, CombineMode::Random}) {
        for (const CombineOrder order : {CombineOrder::MainFirst, CombineOrder::LongTailFirst}) {
            WordList combined;
            RandomIndexSource source([] { return 7U; });
            runCombination(
                mainWords, longTailWords, combined, {mode, order}, source,
                [] { return RunDecision::Continue; }, [](const WordList&) {});
            Phrases expected;
            for (WordList::Position p = 0; p < combined.count(); ++p) {
                expected.emplace_back(combined.viewAt(p));
            }
            PhrasePlan plan;
            plan.lists = {&mainWords, &longTailWords};
            plan.mode = mode;
            plan.secondWordFirst = order == CombineOrder::LongTailFirst;
            EXPECT_EQ(walked(plan, 7), expected);
        }
    }
}

TEST(PhrasePlan, RandomDrawsOneWordOfEachFurtherListInTurn) {
    const std::vector<WordList> lists =
        listsOf({{"one", "two", "six"}, {"x", "y", "z"}, {}, {"p", "q"}});
    for (const std::uint32_t seed : {1U, 2U, 12345U}) {
        EXPECT_EQ(walked(planOf(lists, "+", CombineMode::Random), seed),
                  reference(lists, "+", CombineMode::Random, seed));
    }
    // The seed 1 of the program's own example: positions 2, 2, 1 for the first further list.
    EXPECT_EQ(
        walked(planOf(listsOf({{"one", "two", "six"}, {"x", "y", "z"}}), "", CombineMode::Random),
               1),
        (Phrases{"onez", "twoz", "sixy"}));
}

// Words that extend one another, as keyword lists hold them, with two-byte characters.
std::vector<std::string> keywordLike(std::mt19937& random, int count) {
    static const std::vector<std::string> pieces = {"a",        "ab", "b", "\xB1\xB1",
                                                    "\xBE\xA9", "-",  "c", "\xBE"};
    std::vector<std::string> words;
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 3);
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int n = length(random); n > 0; --n) {
            word += pieces[piece(random)];
        }
        words.push_back(word);
    }
    return words;
}

TEST(PhrasePlan, RandomListsAgainstTheRules) {
    std::mt19937 random(20261212);
    int forecastsMade = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<WordList> lists;
        const int listCount = 2 + round % 3;
        for (int k = 0; k < listCount; ++k) {
            lists.push_back(listOf(keywordLike(random, 1 + static_cast<int>(random() % 9))));
        }
        const std::string joiner = round % 2 == 0 ? "" : "-";
        for (const CombineMode mode : {CombineMode::Sequential, CombineMode::Random}) {
            EXPECT_EQ(walked(planOf(lists, joiner, mode), 99), reference(lists, joiner, mode, 99))
                << "round " << round;
        }
        // The forecast's totals, made without the phrases where it can, under no limit and
        // under limits in bytes and in characters around the phrases' lengths, with and without
        // exclusions (drawn from the same pieces, so some straddle the words of a phrase, and
        // some begin or end in half a character).
        const WordList exclusionWords = listOf(keywordLike(random, 1 + round % 3));
        PhrasePlan plan = planOf(lists, joiner);
        for (const bool secondWordFirst : {false, true}) {
            plan.secondWordFirst = secondWordFirst && listCount == 2;
            const std::vector<std::string> phrases = walked(plan);
            std::vector<std::optional<LengthLimit>> limits = {std::nullopt};
            for (const bool inCharacters : {false, true}) {
                for (const std::uint64_t most : {0, 3, 5, 8, 12}) {
                    limits.emplace_back(LengthLimit{.inCharacters = inCharacters, .most = most});
                }
            }
            for (const auto& exclusions : {ExcludedWords(), ExcludedWords(exclusionWords)}) {
                for (const auto& limit : limits) {
                    PhraseTotals expected;
                    for (const auto& phrase : phrases) {
                        const std::uint64_t length =
                            limit && limit->inCharacters ? characterCount(phrase) : phrase.size();
                        if (limit && length > limit->most) {
                            ++expected.tooLong;
                        } else if (exclusions.findIn(phrase)) {
                            ++expected.excluded;
                        } else {
                            ++expected.phrases;
                            expected.bytes += phrase.size();
                        }
                    }
                    const auto totals = sequentialTotals(plan, limit, exclusions);
                    forecastsMade += totals ? 1 : 0;
                    if (totals) {
                        EXPECT_EQ(totals->phrases, expected.phrases) << "round " << round;
                        EXPECT_EQ(totals->bytes, expected.bytes) << "round " << round;
                        EXPECT_EQ(totals->tooLong, expected.tooLong) << "round " << round;
                        EXPECT_EQ(totals->excluded, expected.excluded) << "round " << round;
                    }
                }
            }
        }
    }
    // Most plans are forecast from their words alone; the rest are walked by the caller.
    EXPECT_GT(forecastsMade, 60 * 2 * 2 * 11 / 2);
}

TEST(ExcludedWords, MatchOnlyOnWholeCharacters) {
    // 北京 is B1 B1 BE A9; its middle bytes B1 BE and the A9 D3 across 京英 are no characters.
    const WordList excluded = listOf({"\xB1\xBE", "\xA9\xD3", "\xBE\xA9", "ab", "b", "xyz"});
    const ExcludedWords words(excluded);
    struct Case {
        std::string phrase;
        WordList::Position found;
    };
    const Case cases[] = {
        {"\xB1\xB1\xBE\xA9", 2},   // 京 at the end
        {"\xB1\xB1\xD3\xA2", -1},  // 北英: B1 D3 is no pair here
        {"\xBE\xA9\xD3\xA2", 2},   // 京 at the start, A9 D3 straddles
        {"x\xB1\xBE", 0},          // B1 BE begins after one byte: a character
        {"\xB1\xB1\xBE", -1},      // B1 B1 is a character, BE a broken one
        {"cab", 3},                // ab ends first and is the longest there
        {"cb ab", 4},              // b ends before ab
        {"xy", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words.findIn(c.phrase).value_or(-1), c.found) << c.phrase;
        // Taken up after a head kept from the phrase before: the same answer.
        for (std::size_t head = 1; head < c.phrase.size(); ++head) {
            EXPECT_EQ(words.findIn(c.phrase, head).value_or(-1), c.found) << c.phrase << head;
            EXPECT_EQ(words.findIn(c.phrase, head).value_or(-1), c.found) << c.phrase << head;
        }
    }
    // Words longer than the pass keeps in view are found as well.
    const std::string longWord(70, 'a');
    const ExcludedWords withLong(listOf({longWord, "\xBE\xA9"}));
    EXPECT_EQ(withLong.findIn("x" + longWord).value_or(-1), 0);
    EXPECT_EQ(withLong.findIn("\xB1\xB1\xBE\xA9", 2).value_or(-1), 1);
    EXPECT_FALSE(withLong.findIn("\xB1\xB1\xBE"));
    EXPECT_FALSE(ExcludedWords(WordList()).findIn("abc"));
}

// The word found first as the rule reads: on whole characters, the earliest end, the longest.
WordList::Position firstExcluded(const std::vector<std::string>& words, const std::string& phrase) {
    std::vector<bool> starts(phrase.size() + 1, false);
    for (std::size_t i = 0; i < phrase.size();
         i += characterLength(static_cast<unsigned char>(phrase[i]))) {
        starts[i] = true;
    }
    starts[phrase.size()] = true;
    for (std::size_t end = 1; end <= phrase.size(); ++end) {
        WordList::Position best = -1;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::size_t n = words[w].size();
            if (n <= end && starts[end] && starts[end - n] &&
                phrase.compare(end - n, n, words[w]) == 0 &&
                (best < 0 || n > words[static_cast<std::size_t>(best)].size())) {
                best = static_cast<WordList::Position>(w);
            }
        }
        if (best >= 0) {
            return best;
        }
    }
    return -1;
}

TEST(ExcludedWords, RandomPhrasesAgainstTheRule) {
    std::mt19937 random(1212);
    for (int round = 0; round < 200; ++round) {
        const WordList excluded = listOf(keywordLike(random, 1 + round % 12));
        std::vector<std::string> words;
        for (WordList::Position p = 0; p < excluded.count(); ++p) {
            words.emplace_back(excluded.viewAt(p));
        }
        const ExcludedWords finder(excluded);
        const auto heads = keywordLike(random, 3);
        for (const auto& tail : keywordLike(random, 20)) {
            for (const auto& head : heads) {
                const std::string phrase = head + tail;
                EXPECT_EQ(finder.findIn(phrase, head.size()).value_or(-1),
                          firstExcluded(words, phrase))
                    << phrase;
            }
        }
    }
}

TEST(PhraseFilter, LimitsAtTheirBoundaryAndTheOrderOfReasons) {
    const WordList excluded = listOf({"bad"});
    const PhraseFilter filter({6, 5, 2}, " ", excluded);
    struct Case {
        std::string phrase;
        PhraseVerdict verdict;
    };
    const Case cases[] = {
        {"ab cd", PhraseVerdict::Written},
        {"ab cde", PhraseVerdict::TooLong},                    // 7 bytes
        {"\xB1\xB1\xBE\xA9 x", PhraseVerdict::Written},        // 6 bytes, 4 characters
        {"\xB1\xB1\xBE\xA9\xD3\xA2", PhraseVerdict::Written},  // 3 characters
        {"a b c", PhraseVerdict::TooManyWords},
        {"a  b ", PhraseVerdict::Written},  // empty parts are no words
        {"a bad", PhraseVerdict::Excluded},
        {"a b cd", PhraseVerdict::TooLong},  // too many words too: the length is told
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.check(c.phrase).verdict, c.verdict) << c.phrase;
    }
    EXPECT_EQ(PhraseFilter({std::nullopt, 3, std::nullopt}, "", WordList()).check("abcd").verdict,
              PhraseVerdict::TooLong);
    EXPECT_EQ(characterCount("\xB1\xB1x\xBE"), 3U);  // a broken last character counts
    EXPECT_EQ(wordCount("\xB1 b", " "), 1U);         // B1 20 is one character
    EXPECT_EQ(wordCount("a--b----c", "--"), 3U);
}

}  // namespace
}  // namespace quillmora
