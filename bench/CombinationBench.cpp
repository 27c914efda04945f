// The engine's runs on the shapes of real keyword lists, without files: the program's run into
// its combined list, the streamed run of quillmora-cli (lines handed to a sink that only counts
// them), and the work out of a run's duplicates alone. bench/compare-python.py runs the same
// shapes files-in-file-out beside the Python peer.
#include <benchmark/benchmark.h>

#include "Words.h"
#include "core/Combination.h"
#include "core/PhraseStream.h"

namespace quillmora::bench {
namespace {

// The three rule sets every benchmark is built with; the Random rules are only paired with the
// randomRun shape.
constexpr CombineRules kMainFirst{CombineMode::Sequential, CombineOrder::MainFirst};
constexpr CombineRules kLongTailFirst{CombineMode::Sequential, CombineOrder::LongTailFirst};
constexpr CombineRules kRandom{CombineMode::Random, CombineOrder::MainFirst};

// A main list and a long-tail list. Each shape function below keeps its Shape in a function-local
// static, so the lists are built on first use and then shared by every benchmark registered on
// that shape.
struct Shape {
    WordList mainWords;
    WordList longTailWords;
};

Shape shapeOf(const std::vector<std::string>& mainWords,
              const std::vector<std::string>& longTailWords) {
    return {listOf(mainWords), listOf(longTailWords)};
}

const Shape& fixedWidth() {
    static const Shape shape = shapeOf(fixedWidthWords(2000, 1), fixedWidthWords(2000, 2));
    return shape;
}
// Only 2000 and 5000 are asked for; any other n gets the 5000-word shape. Both statics are built
// on the first call, whichever size it asks for.
const Shape& numbered(std::size_t n) {
    static const Shape small = shapeOf(numberedWords(2000), makeWords(2000, 2, 0.15));
    static const Shape big = shapeOf(numberedWords(5000), makeWords(5000, 2, 0.15));
    return n == 2000 ? small : big;
}
const Shape& keywords() {
    static const KeywordLists lists = keywordLists(2000, 3);
    static const Shape shape = shapeOf(lists.mainWords, lists.longTailWords);
    return shape;
}
const Shape& mixed() {
    static const Shape shape = shapeOf(makeWords(2000, 1, 0.15), makeWords(2000, 2, 0.15));
    return shape;
}
const Shape& chains() {
    static const Shape shape = shapeOf(chainWords(1000), chainWords(1000));
    return shape;
}
// A main list of 2000 words in which the one-byte word "x" is a prefix of each of the 1999 others.
const Shape& oneBytePrefix() {
    static const Shape shape = [] {
        std::vector<std::string> words{"x"};
        for (const auto& w : makeWords(1999, 4, 0.15)) {
            words.push_back("x" + w);
        }
        return shapeOf(words, makeWords(2000, 2, 0.15));
    }();
    return shape;
}
const Shape& randomRun() {
    // One million main words by 40,000 long-tail words, used only with the Random rules.
    static const Shape shape = shapeOf(makeWords(1000000, 5, 0.15), makeWords(40000, 6, 0.15));
    return shape;
}

// The program's run into an empty combined list, or into the list a first run filled.
void runIntoList(benchmark::State& state, const Shape& shape, CombineRules rules,
                 bool secondRun = false) {
    RandomIndexSource source;
    WordList first;
    // For a second run, `first` is filled once, before timing, with the same lists and rules. Each
    // iteration then copies it while timing is paused, so only the run into the already filled
    // list is timed.
    if (secondRun) {
        runCombination(
            shape.mainWords, shape.longTailWords, first, rules, source,
            [] { return RunDecision::Continue; }, [](const WordList&) {});
    }
    WordList::Position added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WordList combined;
        for (WordList::Position p = 0; p < first.count(); ++p) {
            // The items of `first` are already distinct, so they are appended without a duplicate
            // test.
            combined.appendKnownNew(first.viewAt(p));
        }
        state.ResumeTiming();
        const WordList::Position before = combined.count();
        runCombination(
            shape.mainWords, shape.longTailWords, combined, rules, source,
            [] { return RunDecision::Continue; }, [](const WordList&) {});
        // The counter reports the phrases the last timed run appended, not the size of the list it
        // ran into.
        added = combined.count() - before;
    }
    state.counters["phrases"] = added;
}

// The streamed run of quillmora-cli, its lines counted and dropped.
void stream(benchmark::State& state, const Shape& shape, CombineRules rules) {
    // The index source is built from a function that returns 7 on each call.
    RandomIndexSource source([] { return 7U; });
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the MiB counter is the output of one streamed run, not the
        // total over all iterations.
        bytes = 0;
        streamCombination(
            shape.mainWords, shape.longTailWords, rules, source, "\r\n",
            [](std::uint64_t) { return RunDecision::Continue; },
            [&bytes](std::string_view lines) {
                bytes += lines.size();
                return RunDecision::Continue;
            });
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}

// The work out of the duplicates alone: the forest, the sorted second words, the look-ups.
void findDuplicates(benchmark::State& state, const Shape& shape, CombineRules rules) {
    std::uint64_t skipped = 0;
    for (auto _ : state) {
        // Run against an empty existing list, so only duplicates between phrases of this run are
        // found; an empty result counts as zero.
        const auto duplicates = SequentialDuplicates::find(shape.mainWords, shape.longTailWords,
                                                           rules.order, WordList());
        skipped = duplicates ? duplicates->skipped().count() : 0;
    }
    state.counters["duplicates"] = static_cast<double>(skipped);
}

void registerAll() {
    struct Named {
        const char* name;
        const Shape& (*shape)();
    };
    // Captureless lambdas convert to the plain function pointer in Named, which is how numbered's
    // size is bound here.
    const Named shapes[] = {
        {"FixedWidth2000", fixedWidth},
        {"Numbered2000", []() -> const Shape& { return numbered(2000); }},
        {"Keywords2000", keywords},
        {"Mixed2000", mixed},
        {"Chains1000", chains},
        {"OneBytePrefix2000", oneBytePrefix},
    };
    // Six shapes, two orders and three kinds give 36 benchmarks; the four registered after the
    // loop make 40.
    for (const Named& s : shapes) {
        for (const auto& ordered :
             {std::pair{"MainFirst", kMainFirst}, std::pair{"LongTailFirst", kLongTailFirst}}) {
            const CombineRules rules = ordered.second;
            const std::string suffix = std::string(s.name) + "/" + ordered.first;
            // `s` and `rules` are captured by value because `shapes` is a local array that is gone
            // by the time the benchmarks run.
            benchmark::RegisterBenchmark(("Run/" + suffix).c_str(), [s, rules](auto& state) {
                runIntoList(state, s.shape(), rules);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Stream/" + suffix).c_str(), [s, rules](auto& state) {
                stream(state, s.shape(), rules);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Duplicates/" + suffix).c_str(), [s, rules](auto& state) {
                findDuplicates(state, s.shape(), rules);
            })->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("Stream/Numbered5000/MainFirst", [](auto& state) {
        stream(state, numbered(5000), kMainFirst);
    })->Unit(benchmark::kMillisecond);
    // A second run of the same lists: every candidate equals an item of the list.
    benchmark::RegisterBenchmark("SecondRun/Keywords2000/MainFirst", [](auto& state) {
        runIntoList(state, keywords(), kMainFirst, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Stream/Random1000000x40000", [](auto& state) {
        stream(state, randomRun(), kRandom);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Run/Random1000000x40000", [](auto& state) {
        runIntoList(state, randomRun(), kRandom);
    })->Unit(benchmark::kMillisecond);
}

// The namespace-scope initializer calls registerAll during static initialization, so every
// benchmark is registered before the benchmark library's main runs.
const bool registered = (registerAll(), true);

}  // namespace
}  // namespace quillmora::bench
