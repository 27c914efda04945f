#include "cli/CampaignRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/Complaint.h"
#include "cli/ExitStatus.h"
#include "cli/PhraseSink.h"
#include "cli/Progress.h"
#include "cli/WordFileImport.h"
#include "core/PhraseFilter.h"
#include "core/PhrasePlan.h"
#include "textio/PhraseFile.h"

namespace quillmora {

namespace {

// Phrases between two looks at the progress.
constexpr std::uint64_t kPhrasesPerLook = std::uint64_t{1} << 14;
// Lines are handed to their file in blocks of about this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// What a run did with its candidates, for the summary and the forecast.
struct Tally {
    std::uint64_t candidates = 0;
    std::uint64_t written = 0;  // phrases, each once however many match types
    std::uint64_t tooLong = 0;
    std::uint64_t tooManyWords = 0;
    std::uint64_t excluded = 0;
    std::uint64_t bytes = 0;  // of the phrase file

    [[nodiscard]] std::uint64_t duplicates() const noexcept {
        return candidates - written - tooLong - tooManyWords - excluded;
    }
};

void showSummary(const Tally& tally, bool forecast) {
    std::fprintf(stderr,
                 "quillmora-cli: %llu candidates, %llu phrases %s, %llu duplicates, "
                 "%llu too long, %llu too many words, %llu excluded\n",
                 static_cast<unsigned long long>(tally.candidates),
                 static_cast<unsigned long long>(tally.written), forecast ? "to write" : "written",
                 static_cast<unsigned long long>(tally.duplicates()),
                 static_cast<unsigned long long>(tally.tooLong),
                 static_cast<unsigned long long>(tally.tooManyWords),
                 static_cast<unsigned long long>(tally.excluded));
}

// The marks of a match type around a phrase.
struct Marks {
    std::string_view open;
    std::string_view close;
};
Marks marksOf(MatchType type) {
    switch (type) {
        case MatchType::Phrase:
            return {"\"", "\""};
        case MatchType::Exact:
            return {"[", "]"};
        case MatchType::Broad:
            break;
    }
    return {};
}

// Lines gathered into blocks on their way to a sink. False once the sink takes no more.
class LineBlocks {
  public:
    explicit LineBlocks(PhraseSink* sink) : sink_(sink) { lines_.reserve(kBlock + 4096); }
    std::string& lines() noexcept { return lines_; }
    bool handOutWhenFull() { return lines_.size() < kBlock || handOut(); }
    bool handOut() {
        const bool taken = sink_ == nullptr || sink_->write(lines_);
        lines_.clear();
        return taken;
    }

  private:
    PhraseSink* sink_;
    std::string lines_;
};

std::string_view reasonOf(PhraseVerdict verdict) {
    switch (verdict) {
        case PhraseVerdict::TooLong:
            return "too-long";
        case PhraseVerdict::TooManyWords:
            return "too-many-words";
        case PhraseVerdict::Excluded:
        case PhraseVerdict::Written:
            break;
    }
    return "excluded:";
}

// The size of lines in the phrase file's encoding.
std::uint64_t encodedSize(std::string_view lines, OutputEncoding encoding, std::string& scratch) {
    if (encoding == OutputEncoding::Gbk) {
        return lines.size();
    }
    scratch.clear();
    appendUtf8OfCodePage936(lines, scratch);
    return scratch.size();
}

// The lists, as the program imports a source, and the exclusions; a file that cannot be read
// is an error (said on standard error): false.
bool importCampaignFiles(const CliOptions& options, std::vector<WordList>& lists,
                         WordList& excludedWords) {
    lists.resize(options.lists.empty() ? 2 : options.lists.size());
    if (options.lists.empty()) {
        if ((options.mainFile && !importWordFile(*options.mainFile, options.mainSeparator,
                                                 "main-word", options, lists[0])) ||
            (options.longTailFile &&
             !importWordFile(*options.longTailFile, options.longTailSeparator, "long-tail", options,
                             lists[1]))) {
            return false;
        }
    }
    for (std::size_t k = 0; k < options.lists.size(); ++k) {
        const std::string role = "list " + std::to_string(k + 1);
        if (!importWordFile(options.lists[k].file, options.lists[k].separator, role.c_str(),
                            options, lists[k])) {
            return false;
        }
    }
    return !options.excludeFile ||
           importWordFile(*options.excludeFile, "\r\n", "exclusion", options, excludedWords);
}

// A forecast's totals worked out from the words, where exclusions and at most one length limit
// keep phrases out and the file is written in GBK; nothing where the phrases must be made.
std::optional<PhraseTotals> forecastOf(const PhrasePlan& plan, const CliOptions& options,
                                       const PhraseFilter& filter) {
    const PhraseLimits& limits = options.limits;
    if (plan.mode != CombineMode::Sequential || options.outputEncoding != OutputEncoding::Gbk ||
        limits.maxWords || (limits.maxBytes && limits.maxCharacters)) {
        return std::nullopt;
    }
    std::optional<LengthLimit> limit;
    if (limits.maxBytes) {
        limit = LengthLimit{.inCharacters = false, .most = *limits.maxBytes};
    } else if (limits.maxCharacters) {
        limit = LengthLimit{.inCharacters = true, .most = *limits.maxCharacters};
    }
    return sequentialTotals(plan, limit, filter.excludedWords());
}

}  // namespace

RandomIndexSource randomSourceOf(const CliOptions& options) {
    // --seed stands in for the clock: a fresh source adds an offset of 0, so it seeds with
    // exactly the value given.
    return options.seed ? RandomIndexSource([seed = *options.seed] { return seed; })
                        : RandomIndexSource();
}

int runCampaign(const CliOptions& options) {
    std::vector<WordList> lists;
    WordList excludedWords;
    if (!importCampaignFiles(options, lists, excludedWords)) {
        return kFileError;
    }

    PhrasePlan plan;
    for (const WordList& list : lists) {
        plan.lists.push_back(&list);
    }
    plan.joiner = options.joiner;
    plan.mode = options.rules.mode;
    plan.secondWordFirst =
        options.lists.empty() && options.rules.order == CombineOrder::LongTailFirst;
    const PhraseFilter filter(options.limits, options.joiner, excludedWords);
    const std::vector<MatchType> matchTypes =
        options.matchTypes.empty() ? std::vector<MatchType>{MatchType::Broad} : options.matchTypes;

    // Both files are opened before the run, so a target that cannot be replaced is told at once.
    // The forecast writes neither.
    std::optional<PhraseSink> output;
    std::optional<PhraseSink> rejects;
    if (!options.countOnly) {
        output.emplace(options.outputFile, options.outputEncoding);
        if (output->failed()) {
            return kFileError;
        }
        if (options.rejectsFile) {
            rejects.emplace(options.rejectsFile, options.outputEncoding);
            if (rejects->failed()) {
                return kFileError;
            }
        }
    }
    LineBlocks phraseLines(output ? &*output : nullptr);
    LineBlocks rejectLines(rejects ? &*rejects : nullptr);

    Tally tally;
    tally.candidates = candidateCount(plan);
    tally.bytes = options.outputEncoding == OutputEncoding::Utf8WithMark ? 3 : 0;
    std::string scratch;
    const bool onTerminal = ::isatty(STDERR_FILENO) == 1;
    Progress progress(onTerminal && !options.countOnly, tally.candidates);
    std::uint64_t phrases = 0;
    RandomIndexSource source = randomSourceOf(options);
    bool stopped = false;
    const std::optional<PhraseTotals> forecast =
        options.countOnly ? forecastOf(plan, options, filter) : std::nullopt;
    if (forecast) {
        // The phrases need not be made: a written one's lines are the phrase, the marks and the
        // line end, for each match type.
        tally.written = forecast->phrases;
        tally.tooLong = forecast->tooLong;
        tally.excluded = forecast->excluded;
        for (const MatchType type : matchTypes) {
            const Marks marks = marksOf(type);
            tally.bytes += forecast->bytes +
                           forecast->phrases *
                               (marks.open.size() + marks.close.size() + kPhraseLineEnd.size());
        }
    } else {
        walkPhrasePlan(plan, source, [&](std::string_view phrase, std::size_t headLength) {
            if (++phrases % kPhrasesPerLook == 0) {
                progress.visited(phrases);
            }
            const PhraseCheck check = filter.check(phrase, headLength);
            if (check.verdict == PhraseVerdict::Written) {
                ++tally.written;
                std::string& lines = phraseLines.lines();
                const std::size_t before = lines.size();
                for (const MatchType type : matchTypes) {
                    const Marks marks = marksOf(type);
                    lines.append(marks.open)
                        .append(phrase)
                        .append(marks.close)
                        .append(kPhraseLineEnd);
                }
                if (!output) {
                    tally.bytes += encodedSize(std::string_view(lines).substr(before),
                                               options.outputEncoding, scratch);
                    lines.clear();
                    return RunDecision::Continue;
                }
                // A failed output (a full disk, a closed pipe) ends the run.
                stopped = !phraseLines.handOutWhenFull();
                return stopped ? RunDecision::Stop : RunDecision::Continue;
            }
            ++(check.verdict == PhraseVerdict::TooLong        ? tally.tooLong
               : check.verdict == PhraseVerdict::TooManyWords ? tally.tooManyWords
                                                              : tally.excluded);
            if (!rejects) {
                return RunDecision::Continue;
            }
            std::string& lines = rejectLines.lines();
            lines.append(phrase).append("\t").append(reasonOf(check.verdict));
            if (check.verdict == PhraseVerdict::Excluded) {
                lines.append(excludedWords.viewAt(check.excludedWord));
            }
            lines.append(kPhraseLineEnd);
            stopped = !rejectLines.handOutWhenFull();
            return stopped ? RunDecision::Stop : RunDecision::Continue;
        });
    }
    progress.finish();
    if (options.countOnly) {
        std::printf("candidates: %llu\nphrases: %llu\nbytes: %llu\n",
                    static_cast<unsigned long long>(tally.candidates),
                    static_cast<unsigned long long>(tally.written),
                    static_cast<unsigned long long>(tally.bytes));
    }
    bool done = true;
    if (output) {
        if (!stopped) {
            phraseLines.handOut();  // a failure shows in the sink
            rejectLines.handOut();
        }
        if (rejects && rejects->failed()) {
            done = false;  // the phrase file stays as it was: its rejects are not all told
        } else {
            done = output->finish();
            // A reader gone early took what it wanted; the rejects of the rest are not known.
            if (rejects && !output->failed()) {
                done = rejects->finish() && done;
            }
        }
    }
    if (done && (onTerminal || options.showStats)) {
        showSummary(tally, options.countOnly);
    }
    if (options.countOnly && std::fflush(stdout) != 0 && errno != EPIPE) {
        return kFileError;
    }
    return done ? kDone : kFileError;
}

}  // namespace quillmora
