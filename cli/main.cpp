// quillmora-cli: imports the word files, runs one combination and writes the phrase file.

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

#include "cli/CampaignRun.h"
#include "cli/CliOptions.h"
#include "cli/Complaint.h"
#include "cli/ExitStatus.h"
#include "cli/PhraseSink.h"
#include "cli/Progress.h"
#include "cli/WordFileImport.h"
#include "core/PhraseStream.h"
#include "core/RandomIndexSource.h"
#include "core/WordList.h"
#include "textio/CodePage936.h"
#include "textio/OutputFile.h"
#include "textio/PhraseFile.h"

namespace quillmora {

namespace {

int run(const CliOptions& options) {
    if (options.isCampaign()) {
        return runCampaign(options);
    }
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

    RandomIndexSource source = randomSourceOf(options);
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
