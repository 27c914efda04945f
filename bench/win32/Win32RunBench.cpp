// Measures the Windows program on its real windows under the story driver (run it under Wine,
// with a display; bench/win32/run-bench.sh repeats it and sums up). Prints; asserts nothing.
//
//   win32_run_bench start [LAUNCHED]  start to a main window waiting for input. LAUNCHED is the
//                                     Unix time in nanoseconds at which the caller started the
//                                     process, so Wine's own start is counted too.
//   win32_run_bench run [WORDS]       a run of WORDS x WORDS words (1,000) from the click on
//                                     "开始合成" to the "组合完成！" box, how often the count
//                                     label was seen to rise while it ran, and the process's
//                                     peak memory beside the phrases' bytes.
#include <windows.h>

#include <psapi.h>  // after windows.h, whose types it uses

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/stories/StoryDriver.h"
#include "ui/MainWindowControls.h"
#include "ui/headless/UserSteps.h"

using namespace quillmora;
using namespace quillmora::stories;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long long kUnixEpochIn100ns = 116444736000000000LL;

long long ticks(FILETIME t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                  t.dwLowDateTime);
}

// Wall-clock time as Unix nanoseconds, comparable with `date +%s%N` on the Wine host.
long long unixNanoseconds() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return (ticks(now) - kUnixEpochIn100ns) * 100;
}

long long processCreatedUnixNanoseconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return (ticks(created) - kUnixEpochIn100ns) * 100;
}

double ms(long long nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::filesystem::path writeWords(const std::filesystem::path& path, const char* prefix, int count) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        out << prefix << i << "\r\n";
    }
    return path;
}

int measureStart(long long launched) {
    const long long mainEntered = unixNanoseconds();
    auto driver = makeStoryDriver();
    driver->check([&](const Screen& s) {
        const long long waiting = unixNanoseconds();
        if (!s.windowShown(mainWindow)) {
            std::printf("the main window is not shown\n");
        }
        std::printf(
            "start: process created to main() %.0f ms, main() to the main window "
            "waiting for input %.0f ms",
            ms(mainEntered - processCreatedUnixNanoseconds()), ms(waiting - mainEntered));
        if (launched > 0) {
            std::printf(", launch to main() %.0f ms, launch to waiting %.0f ms",
                        ms(mainEntered - launched), ms(waiting - launched));
        }
        std::printf("\n");
    });
    driver->pressEscape(mainWindow);
    return driver->run();
}

// What a thread timer saw of the count label during the run: it fires only when the run lets
// messages through, which is also when the window is repainted.
struct Look {
    Clock::time_point at;
    long count;
};

struct Watch {
    const Screen* screen = nullptr;
    bool running = false;
    std::vector<Look> looks;
};
Watch* watched = nullptr;

// Ends the watch once the run's box is on the screen.
void CALLBACK lookAtCount(HWND, UINT, UINT_PTR, DWORD) {
    if (watched == nullptr || !watched->running) {
        return;
    }
    const std::string caption = watched->screen->caption(mainWindow.combinedCount);
    watched->looks.push_back({Clock::now(), std::strtol(caption.c_str(), nullptr, 10)});
    const HWND box = FindWindowW(L"#32770", L"\u5B8C\u6210");  // "完成"
    watched->running = box == nullptr || !IsWindowVisible(box);
}

int measureRun(int words) {
    const auto folder = std::filesystem::temp_directory_path() / "quillmora-bench";
    std::filesystem::create_directories(folder);
    const auto main = writeWords(folder / "main.txt", "m", words);
    const auto longTail = writeWords(folder / "tail.txt", "t", words);
    // No two phrases of these words are equal: each main word with each long-tail word.
    const double phraseMib = static_cast<double>(words) *
                             static_cast<double>(std::filesystem::file_size(main) +
                                                 std::filesystem::file_size(longTail) -
                                                 4 * static_cast<std::uintmax_t>(words)) /
                             (1024.0 * 1024.0);

    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    Watch watch;
    watch.screen = &d.screen();
    watched = &watch;
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &lookAtCount);
    Clock::time_point clicked;
    headless::importBothLists(d, main, longTail);
    d.check([&](const Screen&) {
        watch.running = true;
        clicked = Clock::now();
        watch.looks.push_back({clicked, 0});
    });
    d.click(mainWindow.startCombination);
    d.answerMessageBox(MessageBoxAnswer::Ok);
    d.check([](const Screen& s) {
        if (s.messageBoxes().empty() || s.messageBoxes().back().text != "组合完成！") {
            std::printf("the run did not end with its box\n");
        }
    });
    d.pressEscape(mainWindow);
    const int status = d.run();
    KillTimer(nullptr, timer);
    watched = nullptr;
    std::filesystem::remove_all(folder);

    // The last look is the one that saw the box; the gap before it is the end of the run and
    // the system making its message box, during which the window shows its final state.
    const auto& looks = watch.looks;
    if (looks.size() < 2) {
        std::printf("run: the count label was never seen\n");
        return status;
    }
    const double clickToBox = ms(looks.back().at - clicked);
    const double lastToBox = ms(looks.back().at - looks[looks.size() - 2].at);
    double longest = 0;
    double longestAt = 0;
    int rising = 0;
    for (std::size_t i = 1; i + 1 < looks.size(); ++i) {
        const double gap = ms(looks[i].at - looks[i - 1].at);
        if (gap > longest) {
            longest = gap;
            longestAt = ms(looks[i - 1].at - clicked);
        }
        rising += looks[i].count > looks[i - 1].count ? 1 : 0;
    }
    if (std::getenv("QUILLMORA_BENCH_LOOKS") != nullptr) {
        for (const Look& look : looks) {
            std::printf("  %7.1f ms  %ld\n", ms(look.at - clicked), look.count);
        }
    }
    std::printf(
        "run: %d x %d words, click to \"组合完成！\" %.0f ms, final count %ld; "
        "%zu looks at the count label while it ran, rising in %d; longest gap while "
        "running %.0f ms, from %.0f ms after the click; last look to the box %.0f ms\n",
        words, words, clickToBox, looks.back().count, looks.size() - 1, rising, longest, longestAt,
        lastToBox);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory))) {
        std::printf(
            "memory: peak %.1f MiB, phrases %.1f MiB; limit 2 x phrases + 100 MiB = %.1f MiB\n",
            static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0), phraseMib,
            2 * phraseMib + 100);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "start") {
        return measureStart(argc > 2 ? std::atoll(argv[2]) : 0);
    }
    if (what == "run") {
        return measureRun(argc > 2 ? std::atoi(argv[2]) : 1000);
    }
    std::fprintf(stderr, "usage: win32_run_bench start [LAUNCHED_UNIX_NS] | run [WORDS]\n");
    return 2;
}
