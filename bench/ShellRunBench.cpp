// A combination run of 1,000 x 1,000 words through the shell on the headless platform, from the
// click on "开始合成" to the "组合完成！" box, next to the bare engine run of the same lists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Combination.h"
#include "ui/MainWindowControls.h"
#include "ui/Shell.h"
#include "ui/headless/HeadlessPlatform.h"
#include "ui/headless/UserSteps.h"

namespace quillmora {
namespace {

// Each list holds this many words, so one run makes kWords × kWords phrases, which is 1,000,000.
constexpr std::size_t kWords = 1000;

// Distinct GBK words of 2 to 6 characters, the same for every run of the benchmark.
std::vector<std::string> gbkWords(std::size_t count, std::uint32_t seed) {
    // The fixed seed gives the same words on every run. Each character is two bytes, one from each
    // range below.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    // Duplicates are drawn again, so the loop may take more than `count` draws.
    while (words.size() < count) {
        std::string word;
        for (int i = pick(2, 6); i > 0; --i) {
            word.push_back(static_cast<char>(pick(0xB0, 0xD6)));
            word.push_back(static_cast<char>(pick(0xA1, 0xFE)));
        }
        if (seen.insert(word).second) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

// Seeds 1 and 2 give the two lists different words. Both are written, CR LF after each word, to
// fixed names in the temp folder.
struct Lists {
    std::vector<std::string> mainWords = gbkWords(kWords, 1);
    std::vector<std::string> longTailWords = gbkWords(kWords, 2);
    std::filesystem::path mainFile;
    std::filesystem::path longTailFile;

    Lists() {
        const auto folder = std::filesystem::temp_directory_path();
        mainFile = write(folder / "quillmora-bench-main.txt", mainWords);
        longTailFile = write(folder / "quillmora-bench-tail.txt", longTailWords);
    }
    // Removal errors are ignored, so a file that is already gone does not throw at exit.
    ~Lists() {
        std::error_code ignored;
        std::filesystem::remove(mainFile, ignored);
        std::filesystem::remove(longTailFile, ignored);
    }
    static std::filesystem::path write(const std::filesystem::path& file,
                                       const std::vector<std::string>& words) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const auto& word : words) {
            out << word << "\r\n";
        }
        return file;
    }
};

// Built once on the first call and shared by both benchmarks. The files are removed when the
// program exits.
const Lists& lists() {
    static const Lists instance;
    return instance;
}

// The lists are filled outside the timed loop, so only runCombination is measured. The run is
// always told to continue, and the callback that receives the list does nothing.
void BM_BareRun(benchmark::State& state) {
    WordList mainWords;
    WordList longTailWords;
    for (const auto& w : lists().mainWords) {
        mainWords.append(w);
    }
    for (const auto& w : lists().longTailWords) {
        longTailWords.append(w);
    }
    RandomIndexSource source;
    for (auto _ : state) {
        WordList combined;
        runCombination(
            mainWords, longTailWords, combined, CombineRules{}, source,
            [] { return RunDecision::Continue; }, [](const WordList&) {});
        benchmark::DoNotOptimize(combined.count());
    }
    state.counters["phrases"] = static_cast<double>(kWords * kWords);
}

// The whole user script is queued before runProgram. The two checks take the time at the click and
// at the open box, and with manual time only that span is reported, so building the platform and
// importing are left out.
void BM_ShellRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        headless::UserScript script;
        headless::HeadlessPlatform platform(script);
        Clock::time_point clicked;
        Clock::time_point completed;
        headless::importBothLists(script, lists().mainFile, lists().longTailFile);
        script.check([&] { clicked = Clock::now(); });
        script.click(mainWindow.startCombination);
        script.check([&] { completed = Clock::now(); });  // the "组合完成！" box is open
        script.answerMessageBox(headless::MessageBoxAnswer::Ok);
        script.pressEscape(mainWindow);
        runProgram(platform);
        // Stops the benchmark with an error if the last box shown is not the completion box.
        if (platform.shown().messageBoxes.back().text != "组合完成！") {
            state.SkipWithError("the run did not complete");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(completed - clicked).count());
        // Overwritten on each iteration, so the counter shows the pumps of the last run.
        state.counters["pumps"] = static_cast<double>(platform.pumpCount());
    }
    state.counters["phrases"] = static_cast<double>(kWords * kWords);
}

BENCHMARK(BM_BareRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellRun)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace quillmora

BENCHMARK_MAIN();
