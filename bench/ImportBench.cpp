#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Words.h"
#include "textio/BatchImport.h"
#include "textio/CodePage936.h"
#include "textio/WordFileText.h"

namespace quillmora::bench {
namespace {

// Imports the file into an empty list at every iteration, then removes it.
void importRepeatedly(benchmark::State& state, const std::filesystem::path& file) {
    const ImportSource source{file, Text(kCarriageReturnChoice)};
    WordList::Position count = 0;
    for (auto _ : state) {
        WordList words;
        importSource(source, words);
        count = words.count();
    }
    state.counters["words"] = count;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
}

// The whole import road of one source: exists, read, cut at NUL, split, skip rule, append.
// The file repeats a million distinct words, so most pieces are duplicates, as in lists that
// were merged from several sources.
void BM_Import100MiBWordFile(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillmora-bench-" + std::to_string(::getpid()) + ".txt");
    {
        const std::string text = makeWordFile(100 << 20, 6);
        std::ofstream(file, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    importRepeatedly(state, file);
}
BENCHMARK(BM_Import100MiBWordFile)->Unit(benchmark::kMillisecond);

// The same words saved as UTF-8 without a mark, as Notepad saves them today: the guess reads the
// whole file, then the conversion to GBK, then the same road. About 144 MiB in UTF-8.
void BM_Import100MiBUtf8WordFile(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillmora-bench-utf8-" + std::to_string(::getpid()) + ".txt");
    {
        std::string utf8;
        appendUtf8OfCodePage936(makeWordFile(100 << 20, 6), utf8);
        std::ofstream(file, std::ios::binary)
            .write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    }
    importRepeatedly(state, file);
}
BENCHMARK(BM_Import100MiBUtf8WordFile)->Unit(benchmark::kMillisecond);

// The decoding step alone on that UTF-8 text: the survey that decides UTF-8, then the
// conversion over the text's own bytes. Each iteration decodes a fresh copy, made untimed.
void BM_DecodeUtf8WordFile(benchmark::State& state) {
    std::string utf8;
    appendUtf8OfCodePage936(makeWordFile(100 << 20, 6), utf8);
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = utf8;
        state.ResumeTiming();
        const WordFileText file = decodeWordFile(std::move(copy));
        benchmark::DoNotOptimize(file.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(utf8.size()));
}
BENCHMARK(BM_DecodeUtf8WordFile)->Unit(benchmark::kMillisecond);

// The decoding step alone on the same words saved as UTF-16 LE (about 127 MiB), with its mark
// (0) and without one (1): without, the guess reads the whole file in its byte order (and a
// few characters in the other) before the same conversion.
void BM_DecodeUtf16WordFile(benchmark::State& state) {
    std::u16string units;
    appendUtf16OfCodePage936(makeWordFile(100 << 20, 6), units);
    std::string utf16 = state.range(0) == 0 ? "\xFF\xFE" : "";
    for (const char16_t unit : units) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = utf16;
        state.ResumeTiming();
        const WordFileText file = decodeWordFile(std::move(copy));
        benchmark::DoNotOptimize(file.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(utf16.size()));
}
BENCHMARK(BM_DecodeUtf16WordFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same size with every word distinct: the index holds ten million entries at the end.
void BM_Import100MiBDistinctWords(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillmora-bench-distinct-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        std::string line;
        std::uint64_t written = 0;
        for (std::uint64_t i = 0; written < (100u << 20); ++i) {
            line = "\xB9\xD8\xBC\xFC" + std::to_string(i * 2654435761u % 1000000007u) + "\r\n";
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            written += line.size();
        }
    }
    importRepeatedly(state, file);
}
BENCHMARK(BM_Import100MiBDistinctWords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmora::bench
