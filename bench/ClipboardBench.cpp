#include <benchmark/benchmark.h>

#include "Words.h"
#include "textio/ClipboardText.h"

namespace quillmora::bench {
namespace {

// A combined list as a run leaves it: 1,000 main words, each with every long-tail word, the
// marketer's mixed words of 2 to 6 characters.
WordList combinedList(std::size_t phrases) {
    const auto mainWords = makeWords(1000, 1, 0.15);
    const auto longTailWords = makeWords(phrases / mainWords.size(), 2, 0.15);
    WordList combined;
    for (const auto& first : mainWords) {
        for (const auto& second : longTailWords) {
            combined.appendKnownNew(first, second);
        }
    }
    return combined;
}

// "复制全部": the list as the clipboard's text, up to the size it takes at most.
void BM_CopyAllOfCombinedList(benchmark::State& state) {
    const WordList combined = combinedList(static_cast<std::size_t>(state.range(0)));
    bool copied = false;
    for (auto _ : state) {
        const auto text = listAsText(combined);
        copied = text.has_value();
        benchmark::DoNotOptimize(text);
    }
    state.counters["phrases"] = static_cast<double>(combined.count());
    state.counters["MiB"] = static_cast<double>(combined.byteCount()) / (1 << 20);
    state.counters["copied"] = copied ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(combined.byteCount()));
}
BENCHMARK(BM_CopyAllOfCombinedList)
    ->Arg(1'000'000)
    ->Arg(3'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmora::bench
