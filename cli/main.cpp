// quillmora-cli: imports two word files, runs one combination and writes the phrase file.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/Complaint.h"
#include "cli/WordFileImport.h"
#include "core/PhraseStream.h"
#include "core/RandomIndexSource.h"
#include "core/WordList.h"
#include "textio/CodePage936.h"
#include "textio/OutputFile.h"
#include "textio/PhraseFile.h"

namespace quillmora {

namespace {

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kBadCommandLine = 2;

// Progress on a terminal for runs longer than a second. The run tells how far it has come every
// few thousand candidates; the clock is looked at only then.
class Progress {
  public:
    Progress(bool enabled, std::uint64_t total) : enabled_(enabled), total_(total) {}
    // Ends the progress line, if one was shown.
    void finish() {
        if (shown_) {
            show();
            std::fputc('\n', stderr);
            shown_ = false;
        }
    }
    void visited(std::uint64_t candidates) {
        seen_ = candidates;
        if (!enabled_) {
            return;
        }
        const auto now = Clock::now();
        if (now - start_ >= std::chrono::seconds(1) &&
            now - lastShown_ >= std::chrono::milliseconds(200)) {
            lastShown_ = now;
            shown_ = true;
            show();
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    void show() const {
        const double percent =
            total_ == 0 ? 100.0 : 100.0 * static_cast<double>(seen_) / static_cast<double>(total_);
        std::fprintf(stderr, "\rquillmora-cli: %llu of %llu candidates (%.0f%%)",
                     static_cast<unsigned long long>(seen_),
                     static_cast<unsigned long long>(total_), percent);
    }
    bool enabled_;
    std::uint64_t total_;
    std::uint64_t seen_ = 0;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_ = start_;
};

// Where the phrase file goes: the target of -o, or standard output. A file is replaced only
// once complete; a pipe, terminal or device is written as it stands (OutputFile). The run hands
// over its lines in large blocks of whole CR LF lines of GBK, which are written as they come,
// so the phrase file is never built in memory; for UTF-8 output each block is converted on its
// way out.
class PhraseSink {
  public:
    PhraseSink(const std::optional<std::filesystem::path>& file, OutputEncoding encoding)
        : file_(file),
          output_(file ? OutputFile(*file) : OutputFile::standardOutput()),
          encoding_(encoding) {
        note(output_.problem());
    }

    // True once nothing more can go out: the output failed, or its reader went away.
    [[nodiscard]] bool failed() const noexcept { return problem_ != FileProblem::None; }

    // Writes a block of whole lines. Returns false once nothing more can go out.
    bool write(std::string_view lines) {
        if (failed() || lines.empty()) {
            return !failed();
        }
        if (encoding_ == OutputEncoding::Gbk) {
            writeBytes(lines);
        } else {
            writeMark();
            converted_.clear();
            appendUtf8OfCodePage936(lines, converted_);
            writeBytes(converted_);
        }
        return !failed();
    }

    // Makes the output final: for a file, puts it in place of the old one. False when the
    // output could not be written.
    bool finish() {
        writeMark();  // a UTF-8 file with its mark and no phrase is the mark alone
        if (!failed()) {
            note(output_.commit());
        }
        return problem_ == FileProblem::None || problem_ == FileProblem::ReaderGone;
    }

  private:
    void note(FileProblem problem) {
        if (problem == FileProblem::None || failed()) {
            return;
        }
        problem_ = problem;
        // A reader that stops early (`| head`) has what it wanted: the run ends without a
        // word and with status 0, as a filter's does.
        if (problem == FileProblem::ReaderGone) {
            return;
        }
        complain("cannot write " + (file_ ? quoted(*file_) : std::string("to standard output")) +
                 ": " + std::string(describe(problem)));
    }

    void writeMark() {
        if (encoding_ == OutputEncoding::Utf8WithMark && !markWritten_) {
            markWritten_ = true;
            writeBytes("\xEF\xBB\xBF");
        }
    }

    void writeBytes(std::string_view bytes) {
        if (!failed()) {
            note(output_.write(bytes));
        }
    }

    std::optional<std::filesystem::path> file_;
    OutputFile output_;
    OutputEncoding encoding_;
    std::string converted_;
    bool markWritten_ = false;
    FileProblem problem_ = FileProblem::None;
};

int run(const CliOptions& options) {
    WordList mainWords;
    WordList longTailWords;
    // The import of the program, except that a file that cannot be read is an error here: a
    // script must not get an empty list for a typing mistake. An empty file is an empty list.
    if ((options.mainFile && !importWordFile(*options.mainFile, options.mainSeparator, "main-word",
                                             options, mainWords)) ||
        (options.longTailFile && !importWordFile(*options.longTailFile, options.longTailSeparator,
                                                 "long-tail", options, longTailWords))) {
        return kFileError;
    }
    // Opened before the run, so a target that cannot be replaced is told at once.
    PhraseSink sink(options.outputFile, options.outputEncoding);
    if (sink.failed()) {
        return kFileError;
    }

    // --seed stands in for the clock: a fresh source adds an offset of 0, so it seeds with
    // exactly the value given.
    RandomIndexSource source = options.seed
                                   ? RandomIndexSource([seed = *options.seed] { return seed; })
                                   : RandomIndexSource();
    const auto m = static_cast<std::uint64_t>(mainWords.count());
    const auto l = static_cast<std::uint64_t>(longTailWords.count());
    Progress progress(::isatty(STDERR_FILENO) == 1,
                      options.rules.mode == CombineMode::Random ? m : m * l);
    // The phrases of a run into an empty combined list, in order, are exactly the phrase file:
    // they go out as they are made, and the run keeps only what it compares with.
    streamCombination(
        mainWords, longTailWords, options.rules, source, kPhraseLineEnd,
        [&progress](std::uint64_t visited) {
            progress.visited(visited);
            return RunDecision::Continue;
        },
        // A failed output (a full disk, a closed pipe) ends the run: nothing more can be kept.
        [&sink](std::string_view lines) {
            return sink.write(lines) ? RunDecision::Continue : RunDecision::Stop;
        });
    progress.finish();
    return sink.finish() ? kDone : kFileError;
}

int runCommandLine(std::span<const CliArgument> arguments) {
    // Failed writes come back as errors to report: a closed pipe, a file size limit.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const CliParseResult parsed = parseCliOptions(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "quillmora-cli: %s\n%.*s", parsed.error.c_str(),
                     static_cast<int>(usageText().size()), usageText().data());
        return kBadCommandLine;
    }
    if (parsed.options->showHelp) {
        std::fwrite(usageText().data(), 1, usageText().size(), stdout);
        return std::fflush(stdout) == 0 || errno == EPIPE ? kDone : kFileError;
    }
    if (parsed.options->showVersion) {
        std::printf("quillmora-cli %s\n", QUILLMORA_VERSION);
        return std::fflush(stdout) == 0 || errno == EPIPE ? kDone : kFileError;
    }
    try {
        return run(*parsed.options);
    } catch (const std::bad_alloc&) {
        std::fputs("quillmora-cli: not enough memory\n", stderr);
    } catch (const std::length_error&) {
        std::fputs("quillmora-cli: more phrases than a list can hold\n", stderr);
    }
    return kFileError;
}

}  // namespace

}  // namespace quillmora

#ifdef _WIN32
// Windows hands the arguments over in UTF-16 (wmain, linked with -municode): a file name is
// taken from them as it is, everything else (the separators above all) in code page 936, the
// code page of the words.
int wmain(int argc, wchar_t** argv) {
    using namespace quillmora;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        texts.push_back(narrowed(argv[i], 936));
    }
    std::vector<CliArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(
            {texts[static_cast<std::size_t>(i - 1)], std::filesystem::path(argv[i])});
    }
    return runCommandLine(arguments);
}
#else
int main(int argc, char** argv) {
    using namespace quillmora;
    std::vector<CliArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back({argv[i], std::filesystem::path(argv[i])});
    }
    return runCommandLine(arguments);
}
#endif
