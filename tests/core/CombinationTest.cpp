/*
 * Checks that runCombination joins main words with long-tail words into a combined list with no
 * empty or repeated phrase, and that every other way of doing the run yields the same list. Small
 * helpers build lists, count the two hooks and split a streamed run into lines. Roads sends the
 * same lists through oldRunCombination, through runCombination with each TreeWork and, for an
 * empty start, through streamCombination; agreeWith then compares every outcome with one expected
 * list. Fixed cases give exact outcomes and counts, and a last test compares every road with a
 * plain scan over thousands of random lists.
 */
#include "core/Combination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "OldCombinationRoad.h"
#include "core/PhraseStream.h"

namespace quillmora {
namespace {

// Builds a WordList by appending each item in order, so a duplicate in `items` stays in the list
// as a second item.
WordList listOf(std::initializer_list<const char*> items) {
    WordList list;
    for (const char* item : items) {
        list.append(item);
    }
    return list;
}

// Copies the items out in position order, so that whole lists can be compared with EXPECT_EQ.
std::vector<Text> itemsOf(const WordList& list) {
    std::vector<Text> items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

// A clock that always returns 1, so every RandomIndexSource built on it seeds alike and Random
// runs draw the same indexes on every road.
std::uint32_t tickOne() noexcept {
    return 1;
}

struct Counts {
    int candidates = 0;
    int phrases = 0;
};

// Counts candidates through the hook called before each candidate and phrases through the hook
// called after each append. Both hooks are optional through the pointers: without `counts` the
// tallies go to a local that is thrown away, and without `source` a fresh source on tickOne is
// used.
void run(const WordList& mainWords, const WordList& longTailWords, WordList& combined,
         CombineRules rules, Counts* counts = nullptr, RandomIndexSource* source = nullptr) {
    RandomIndexSource fallback(tickOne);
    Counts ignored;
    Counts& c = counts ? *counts : ignored;
    runCombination(
        mainWords, longTailWords, combined, rules, source ? *source : fallback,
        [&c] {
            ++c.candidates;
            return RunDecision::Continue;
        },
        [&c](const WordList&) { ++c.phrases; });
}

using TreeWork = SequentialDuplicates::TreeWork;
// Every way of finding duplicates that Roads runs; each must give the same list.
constexpr TreeWork kTreeWorks[] = {TreeWork::Bounded, TreeWork::Exact, TreeWork::Tables};

// The phrases of a streamed run, as it hands them out line by line.
std::vector<Text> streamed(const WordList& mainWords, const WordList& longTailWords,
                           CombineRules rules, TreeWork treeWork = TreeWork::Bounded) {
    // The streamed run is fed the same fixed-tick source as the other roads, so a Random stream
    // draws the same words.
    RandomIndexSource source(tickOne);
    std::string lines;
    streamCombination(
        mainWords, longTailWords, rules, source, "\r\n",
        [](std::uint64_t) { return RunDecision::Continue; },
        [&lines](std::string_view block) {
            lines.append(block);
            return RunDecision::Continue;
        },
        treeWork);
    std::vector<Text> phrases;
    // Splitting works only because each phrase in the stream is followed by "\r\n", as the stream
    // test checks for every block; begin then lands just past each separator.
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::size_t end = lines.find("\r\n", begin);
        phrases.push_back(lines.substr(begin, end - begin));
        begin = end + 2;
    }
    return phrases;
}

// What every road gives for the lists: the run into `before` by each way of finding the
// duplicates, the run as it was, and, into an empty list, the streamed run. All must agree.
struct Roads {
    // Pairs of road name and resulting items, in the order the roads were run, so a failure can
    // name the road.
    std::vector<std::pair<std::string, std::vector<Text>>> outcomes;

    Roads(const WordList& mainWords, const WordList& longTailWords, const std::vector<Text>& before,
          CombineRules rules) {
        // Each road starts from a fresh copy of `before` and a fresh source, so no road sees
        // another road's phrases or draws.
        auto into = [&](const std::string& name, auto&& runIt) {
            WordList combined;
            for (const auto& w : before) {
                combined.append(w);
            }
            RandomIndexSource source(tickOne);
            runIt(combined, source);
            outcomes.emplace_back(name, itemsOf(combined));
            // The list's own index must be whole again after a run that did not use it.
            for (WordList::Position p = 0; p < combined.count(); ++p) {
                // Looks each item up by its own text; an item that the index cannot find fails the
                // check for that road.
                EXPECT_TRUE(combined.contains(combined.viewAt(p))) << name;
            }
        };
        auto noHooks = [] { return RunDecision::Continue; };
        into("old road", [&](WordList& combined, RandomIndexSource& source) {
            oldRunCombination(mainWords, longTailWords, combined, rules, source, noHooks,
                              [](const WordList&) {});
        });
        for (const TreeWork work : kTreeWorks) {
            into("run, tree work " + std::to_string(static_cast<int>(work)),
                 [&](WordList& combined, RandomIndexSource& source) {
                     runCombination(
                         mainWords, longTailWords, combined, rules, source, noHooks,
                         [](const WordList&) {}, work);
                 });
            // The stream takes no combined list and always starts empty, so it is compared only
            // when the other roads also start from an empty list.
            if (before.empty()) {
                outcomes.emplace_back("stream, tree work " + std::to_string(static_cast<int>(work)),
                                      streamed(mainWords, longTailWords, rules, work));
            }
        }
    }

    // Every road's outcome equals `expected`; says which does not.
    [[nodiscard]] testing::AssertionResult agreeWith(const std::vector<Text>& expected) const {
        for (const auto& [name, phrases] : outcomes) {
            // Returns at the first road that differs, so only that one is named even if later
            // roads differ too.
            if (phrases != expected) {
                return testing::AssertionFailure() << name << " differs";
            }
        }
        return testing::AssertionSuccess();
    }
};

constexpr CombineRules kSequentialMainFirst{CombineMode::Sequential, CombineOrder::MainFirst};
constexpr CombineRules kSequentialLongTailFirst{CombineMode::Sequential,
                                                CombineOrder::LongTailFirst};
constexpr CombineRules kRandomMainFirst{CombineMode::Random, CombineOrder::MainFirst};
constexpr CombineRules kRandomLongTailFirst{CombineMode::Random, CombineOrder::LongTailFirst};

// One fixed scenario: the three lists before the run, the exact combined list expected afterwards,
// and how many times the before-candidate hook should fire.
struct Case {
    const char* name;
    CombineRules rules;
    std::vector<const char*> mainWords;
    std::vector<const char*> longTailWords;
    std::vector<const char*> combinedBefore;
    std::vector<Text> combinedAfter;
    int candidates;
};

TEST(RunCombination, Cases) {
    // Worked example, "equal candidates in one run": ab+c is abc, ab+bc is abbc, a+c is ac, and
    // a+bc is abc again, so four candidates give three phrases. With an empty long-tail list
    // Sequential mode gives nothing, because the inner loop never runs, while Random mode gives
    // each main word on its own.
    const std::vector<Case> cases = {
        {"sequential main first",
         kSequentialMainFirst,
         {"A", "B"},
         {"x", "y"},
         {},
         {"Ax", "Ay", "Bx", "By"},
         4},
        {"sequential long tail first keeps main words outside",
         kSequentialLongTailFirst,
         {"A", "B"},
         {"x", "y"},
         {},
         {"xA", "yA", "xB", "yB"},
         4},
        {"no separator", kSequentialLongTailFirst, {"red"}, {"car"}, {}, {"carred"}, 1},
        {"empty main list", kSequentialMainFirst, {}, {"x"}, {}, {}, 0},
        {"empty main list random", kRandomMainFirst, {}, {"x"}, {}, {}, 0},
        {"empty long-tail list sequential", kSequentialMainFirst, {"a"}, {}, {}, {}, 0},
        {"empty long-tail list random", kRandomMainFirst, {"a", "b"}, {}, {}, {"a", "b"}, 2},
        {"empty long-tail list random, long tail first",
         kRandomLongTailFirst,
         {"a", "b"},
         {},
         {},
         {"a", "b"},
         2},
        {"one long-tail word random", kRandomMainFirst, {"m", "n"}, {"x"}, {}, {"mx", "nx"}, 2},
        {"one long-tail word random, long tail first",
         kRandomLongTailFirst,
         {"m", "n"},
         {"x"},
         {},
         {"xm", "xn"},
         2},
        {"equal candidates in one run",
         kSequentialMainFirst,
         {"ab", "a"},
         {"c", "bc"},
         {},
         {"abc", "abbc", "ac"},
         4},
        {"earlier phrases stay and count",
         kSequentialMainFirst,
         {"a"},
         {"x", "y"},
         {"ay", "q"},
         {"ay", "q", "ax"},
         2},
        {"empty words give no empty phrase",
         kSequentialMainFirst,
         {"", "a"},
         {"", "b"},
         {},
         {"b", "a", "ab"},
         4},
        {"seed 1 draws 2, 2, 1",
         kRandomMainFirst,
         {"one", "two", "six"},
         {"x", "y", "z"},
         {},
         {"onez", "twoz", "sixy"},
         3},
        {"a chain of prefixes meets its rests",
         kSequentialMainFirst,
         {"abc", "a", "ab"},
         {"cx", "x", "bcx"},
         {},
         {"abccx", "abcx", "abcbcx", "acx", "ax", "abx", "abbcx"},
         9},
        {"long-tail words first: the earlier visit wins",
         kSequentialLongTailFirst,
         {"c", "bc"},
         {"a", "ab"},
         {},
         {"ac", "abc", "abbc"},
         4},
        {"equal main words", kSequentialMainFirst, {"a", "a"}, {"x", "y"}, {}, {"ax", "ay"}, 4},
        {"equal long-tail words",
         kSequentialMainFirst,
         {"a", "b"},
         {"x", "x"},
         {},
         {"ax", "bx"},
         4},
        {"equal words in both, long-tail first",
         kSequentialLongTailFirst,
         {"b", "b", "ab"},
         {"a", "a"},
         {},
         {"ab", "aab"},
         6},
        {"empty words on both sides",
         kSequentialMainFirst,
         {"", "a", ""},
         {"", "a"},
         {},
         {"a", "aa"},
         6},
        {"earlier phrases meet prefix pairs",
         kSequentialMainFirst,
         {"a", "ab"},
         {"bcx", "cx"},
         {"abcx", "q"},
         {"abcx", "q", "acx", "abbcx"},
         4},
        {"more earlier phrases than candidates",
         kSequentialLongTailFirst,
         {"a"},
         {"x", "xa"},
         {"q", "xa", "r", "s"},
         {"q", "xa", "r", "s", "xaa"},
         2},
    };
    for (const Case& c : cases) {
        WordList mainWords;
        for (const char* w : c.mainWords) {
            mainWords.append(w);
        }
        WordList longTailWords;
        for (const char* w : c.longTailWords) {
            longTailWords.append(w);
        }
        WordList combined;
        for (const char* w : c.combinedBefore) {
            combined.append(w);
        }
        Counts counts;
        // Runs into the prefilled list, so phrases already there are kept and only new ones are
        // appended and counted.
        run(mainWords, longTailWords, combined, c.rules, &counts);
        EXPECT_EQ(itemsOf(combined), c.combinedAfter) << c.name;
        EXPECT_EQ(counts.candidates, c.candidates) << c.name;
        // Only appended phrases fire the phrase hook; in "earlier phrases stay and count", ax is
        // added but ay is already there, so 3 - 2 = 1.
        EXPECT_EQ(counts.phrases,
                  static_cast<int>(c.combinedAfter.size() - c.combinedBefore.size()))
            << c.name;
        const std::vector<Text> before(c.combinedBefore.begin(), c.combinedBefore.end());
        // The same case is then run on every road, which must reach the identical list.
        EXPECT_TRUE(Roads(mainWords, longTailWords, before, c.rules).agreeWith(c.combinedAfter))
            << c.name;
    }
}

TEST(RunCombination, SecondRunAddsNothingAndDeletedPhrasesComeBack) {
    const WordList mainWords = listOf({"a", "b"});
    const WordList longTailWords = listOf({"x", "y"});
    WordList combined;
    // The first run fills ax, ay, bx, by; the second offers the same four candidates, and each is
    // a duplicate.
    run(mainWords, longTailWords, combined, kSequentialMainFirst);
    Counts counts;
    run(mainWords, longTailWords, combined, kSequentialMainFirst, &counts);
    EXPECT_EQ(counts.phrases, 0);
    EXPECT_EQ(counts.candidates, 4);
    // Removing ay must also drop it from the list's index, or the next run would still take it for
    // a duplicate.
    combined.removeAt(1);  // "ay"
    run(mainWords, longTailWords, combined, kSequentialMainFirst);
    // The other phrases keep their places, and the returned ay is appended at the end.
    EXPECT_EQ(itemsOf(combined), (std::vector<Text>{"ax", "bx", "by", "ay"}));
    EXPECT_TRUE(combined.contains("ay"));
}

TEST(RunCombination, RandomSeedsEveryRunAndSequentialNever) {
    RandomIndexSource source(tickOne);
    WordList combined;
    // A Random run reseeds even when it has no main words and so makes no candidate.
    run(WordList(), listOf({"x"}), combined, kRandomMainFirst, nullptr, &source);
    // After a Random run the seed offset is the value the test derives from the tick of 1.
    EXPECT_EQ(source.seedOffset(), (1U & 0xFFU) + 100U);
    const auto offset = source.seedOffset();
    run(listOf({"a"}), listOf({"x", "y"}), combined, kSequentialMainFirst, nullptr, &source);
    // A Sequential run does not touch the source, so the offset is unchanged.
    EXPECT_EQ(source.seedOffset(), offset);
}

TEST(RunCombination, StopsAtTheNextCandidateWithoutTouchingAList) {
    const WordList mainWords = listOf({"a", "b", "c"});
    const WordList longTailWords = listOf({"x", "y"});
    for (const CombineRules rules : {kSequentialMainFirst, kRandomLongTailFirst}) {
        for (const auto& before : {std::vector<const char*>{}, {"q", "r"}}) {
            WordList combined;
            for (const char* w : before) {
                combined.append(w);
            }
            RandomIndexSource source(tickOne);
            int calls = 0;
            // The third hook call says stop, so only the first two candidates are offered; with
            // these words both are new, and stopping must leave the list in whatever state those
            // two left it.
            runCombination(
                mainWords, longTailWords, combined, rules, source,
                [&calls] { return ++calls == 3 ? RunDecision::Stop : RunDecision::Continue; },
                [](const WordList&) {});
            EXPECT_EQ(calls, 3);
            // Earlier phrases are kept, and exactly the two offered candidates are appended.
            EXPECT_EQ(combined.count(), static_cast<int>(before.size()) + 2);
        }
    }
}

TEST(StreamCombination, HandsOutWholeLinesInBlocksAndStopsWhenTold) {
    // Long words, and enough phrases for several blocks: every word is moved in pieces.
    std::vector<std::string> words;
    // Word lengths run from 0 to 39 'w's plus a unique number, so all words differ and many are
    // long enough to be split across blocks.
    for (int i = 0; i < 700; ++i) {
        words.push_back(std::string(static_cast<std::size_t>(i % 40), 'w') + std::to_string(i));
    }
    WordList mainWords;
    WordList longTailWords;
    for (const auto& w : words) {
        mainWords.append(w);
        longTailWords.append("t" + w);
    }
    for (const CombineRules rules : {kSequentialMainFirst, kSequentialLongTailFirst}) {
        WordList combined;
        RandomIndexSource source(tickOne);
        // The ordinary run is the reference: its items, each followed by "\n", must equal the
        // stream's text.
        runCombination(
            mainWords, longTailWords, combined, rules, source, [] { return RunDecision::Continue; },
            [](const WordList&) {});
        std::string expected;
        for (WordList::Position p = 0; p < combined.count(); ++p) {
            expected.append(combined.viewAt(p)).append("\n");
        }
        std::string lines;
        int blocks = 0;
        std::uint64_t lastVisited = 0;
        streamCombination(
            mainWords, longTailWords, rules, source, "\n",
            [&lastVisited](std::uint64_t visited) {
                // The visited count handed to progress may stay the same or grow, but never
                // shrink.
                EXPECT_GE(visited, lastVisited);
                lastVisited = visited;
                return RunDecision::Continue;
            },
            [&](std::string_view block) {
                // Every block ends on the separator, so a taker never receives half a line.
                EXPECT_EQ(block.back(), '\n');
                lines.append(block);
                ++blocks;
                return RunDecision::Continue;
            });
        EXPECT_EQ(lines, expected);
        // More than two blocks shows the stream hands out its output in several pieces rather than
        // all at once.
        EXPECT_GT(blocks, 2);
        EXPECT_GT(lastVisited, 0U);

        // The taker says stop at the first block: it gets no second one.
        int taken = 0;
        streamCombination(
            mainWords, longTailWords, rules, source, "\n",
            [](std::uint64_t) { return RunDecision::Continue; },
            [&taken](std::string_view) {
                ++taken;
                return RunDecision::Stop;
            });
        EXPECT_EQ(taken, 1);
        // Progress says stop at once: nothing is visited, nothing handed out.
        streamCombination(
            mainWords, longTailWords, rules, source, "\n",
            [](std::uint64_t) { return RunDecision::Stop; },
            [&taken](std::string_view) {
                ++taken;
                return RunDecision::Continue;
            });
        // taken is still 1 from the taker that stopped, so this stream handed out no block.
        EXPECT_EQ(taken, 1);
    }
}

TEST(RunCombination, PhraseAddedSeesTheGrowingList) {
    WordList combined;
    std::vector<int> seen;
    RandomIndexSource source(tickOne);
    runCombination(
        listOf({"a", "b"}), listOf({"x"}), combined, kSequentialMainFirst, source,
        [] { return RunDecision::Continue; },
        [&seen](const WordList& list) { seen.push_back(list.count()); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// The run as the rules state it: a scan of the combined list for every candidate.
std::vector<Text> referenceRun(const std::vector<Text>& mainWords,
                               const std::vector<Text>& longTailWords, std::vector<Text> combined,
                               CombineRules rules, RandomIndexSource& source) {
    // Skips empty candidates and any candidate already present, earlier phrases included, by a
    // linear scan.
    auto offer = [&combined](const Text& candidate) {
        if (!candidate.empty() &&
            std::find(combined.begin(), combined.end(), candidate) == combined.end()) {
            combined.push_back(candidate);
        }
    };
    // The main word goes first or second according to the rules' order.
    auto join = [rules](const Text& m, const Text& t) {
        return rules.order == CombineOrder::MainFirst ? m + t : t + m;
    };
    const auto l = static_cast<std::int32_t>(longTailWords.size());
    if (rules.mode == CombineMode::Random) {
        // Seeds the same way the Random run does, so that with the fixed tick both draw the same
        // indexes.
        source.seedFromClock();
        for (const Text& m : mainWords) {
            const auto r = source.draw(0, l - 1);
            // When the drawn index is not below the long-tail count, as with an empty long-tail
            // list, the main word is joined with an empty text.
            offer(join(m, r < l ? longTailWords[static_cast<std::size_t>(r)] : Text()));
        }
    } else {
        for (const Text& m : mainWords) {
            for (const Text& t : longTailWords) {
                offer(join(m, t));
            }
        }
    }
    return combined;
}

// Random lists where prefixes, equal words and empty words are common, so that every road meets
// every kind of collision: small lists over a tiny alphabet, and larger prefix-rich ones where
// words extend other words of the list in chains (a, ab, abb), as keyword lists do.
TEST(RunCombination, AgreesWithTheReferenceOnRandomLists) {
    // A fixed seed makes every trial repeat identically, so a failing trial number can be rerun.
    std::mt19937 random(2024);
    auto tinyWords = [&random](std::size_t n) {
        std::vector<Text> words;
        for (std::size_t i = 0; i < n; ++i) {
            // Words of length 0 to 3 over three characters, so empty words, equal words and
            // prefixes are frequent.
            Text word(random() % 4, 'a');
            for (char& c : word) {
                c = "ab\xB0"[random() % 3];
            }
            words.push_back(word);
        }
        return words;
    };
    auto prefixRichWords = [&random](std::size_t n) {
        std::vector<Text> words;
        for (std::size_t i = 0; i < n; ++i) {
            Text word;
            // Three times in four a word starts as a copy of an earlier word, then gains 0 to 2
            // letters, which builds chains such as a, ab, abb and many equal words.
            if (!words.empty() && random() % 4 != 0) {
                word = words[random() % words.size()];  // sometimes an equal word
            }
            for (auto k = random() % 3; k > 0; --k) {
                word.push_back("abc"[random() % 3]);
            }
            words.push_back(word);
        }
        return words;
    };
    const CombineRules allRules[] = {kSequentialMainFirst, kSequentialLongTailFirst,
                                     kRandomMainFirst, kRandomLongTailFirst};
    for (int trial = 0; trial < 3000; ++trial) {
        // Odd trials use the prefix-rich lists and even trials the tiny ones.
        const bool rich = trial % 2 == 1;
        auto words = [&](std::size_t most) {
            return rich ? prefixRichWords(random() % most) : tinyWords(random() % 7);
        };
        const auto mainWords = words(24);
        const auto longTailWords = words(24);
        std::vector<Text> before;
        if (random() % 3 == 0) {
            // Some earlier phrases, some of them equal to candidates of this run.
            before = words(40);
            for (Text& phrase : before) {
                // Whether "b" is appended depends on a further random draw, so some earlier
                // phrases gain a letter and may then equal a candidate.
                phrase += words(3).empty() ? Text() : Text("b");
            }
        }
        // The rules change every two trials, so each set of rules meets both kinds of list.
        const CombineRules rules = allRules[(trial / 2) % 4];
        WordList mainList, longTailList;
        for (const auto& w : mainWords) {
            mainList.append(w);
        }
        for (const auto& w : longTailWords) {
            longTailList.append(w);
        }
        RandomIndexSource referenceSource(tickOne);
        ASSERT_TRUE(
            Roads(mainList, longTailList, before, rules)
                .agreeWith(referenceRun(mainWords, longTailWords, before, rules, referenceSource)))
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace quillmora
