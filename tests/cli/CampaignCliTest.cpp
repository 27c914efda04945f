// Runs the built quillmora-cli with a campaign's options: more lists, a joiner, match types,
// limits, exclusions, the rejects file, the summary and the forecast, and their errors.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/RandomIndexSource.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/ScratchFolder.h"

namespace quillmora {
namespace {

using testing::CliRun;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;

// Ends every phrase with CR LF, the line form the list files and the CLI's output both use. For
// example {"a", "b"} gives "a\r\nb\r\n", and an empty vector gives "".
std::string lines(const std::vector<std::string>& phrases) {
    std::string text;
    for (const auto& phrase : phrases) {
        text += phrase + "\r\n";
    }
    return text;
}

// 北京, 北京市, 上海 as code page 936 bytes; 英语培训 and 哪家好 likewise.
const std::string kBeijing = "\xB1\xB1\xBE\xA9";
// The byte lengths drive the limit cases below: 北京 and 上海 are 4 bytes, 北京市 is 6, 英语培训 is 8 and 哪家好
// is 6.
const std::string kBeijingCity = "\xB1\xB1\xBE\xA9\xCA\xD0";
const std::string kShanghai = "\xC9\xCF\xBA\xA3";
const std::string kTraining = "\xD3\xA2\xD3\xEF\xC5\xE0\xD1\xB5";
const std::string kWhichIsGood = "\xC4\xC4\xBC\xD2\xBA\xC3";

// Members are set up in the order they are declared, so `folder` must stay first: every path below
// is built from it. Each test gets its own folder and its own three list files. `out` and
// `rejected` are only paths; the tests check whether a run created them.
class CampaignCli : public ::testing::Test {
  protected:
    ScratchFolder folder;
    std::string regions =
        folder.write("regions.txt", lines({kBeijing, kBeijingCity, kShanghai})).string();
    std::string products = folder.write("products.txt", lines({kTraining, "ab"})).string();
    // One line with no CR LF. Under `--list-sep ","` it gives the two words 哪家好 and x, which is
    // why the plain run yields 3 × 2 × 2 = 12 phrases.
    std::string modifiers = folder.write("modifiers.txt", kWhichIsGood + ",x").string();
    std::string out = (folder / "out.txt").string();
    std::string rejected = (folder / "rejects.txt").string();

    // Here `--list-sep` comes after the lists. Put first, or given twice, the same option is among
    // the refused command lines below.
    std::vector<std::string> threeLists() const {
        return {"--list", regions, "--list", products, "--list", modifiers, "--list-sep", ","};
    }
    CliRun run(std::vector<std::string> arguments) const {
        return runCli(folder, std::move(arguments));
    }
    // Takes the arguments by value and returns them with `more` appended. The base options stay
    // ahead of the added ones.
    static std::vector<std::string> with(std::vector<std::string> arguments,
                                         const std::vector<std::string>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
};

TEST_F(CampaignCli, EachOptionAloneAndTogether) {
    const std::string b = kBeijing;
    const std::string city = kBeijingCity;
    const std::string s = kShanghai;
    const std::string t = kTraining;
    const std::string w = kWhichIsGood;
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> phrases;
    };
    // Phrases come out in list order, with the first list outermost. With `--max-bytes 14` and a
    // space joiner, 北京 ab 哪家好 is 4+4+6 = 14 bytes and is kept, which makes the limit inclusive.
    // 北京市 ab 哪家好 is 16 bytes, and anything holding 英语培训 is at least 18. The joiner `\x2b` comes
    // out as "+". `--max-chars` counts the phrase before its brackets or quotes: 北京+ab+x is 7
    // characters and passes 7, while 北京市abx is 6 and fails 5. Exact forms are written before broad
    // ones.
    const std::vector<Case> cases = {
        {{},
         {b + t + w, b + t + "x", b + "ab" + w, b + "abx", city + t + w, city + t + "x",
          city + "ab" + w, city + "abx", s + t + w, s + t + "x", s + "ab" + w, s + "abx"}},
        {{"--join", " ", "--max-bytes", "14"},
         {b + " ab " + w, b + " ab x", city + " ab x", s + " ab " + w, s + " ab x"}},
        {{"--join", "\\x2b", "--max-chars", "7", "--match", "exact,broad"},
         {"[" + b + "+ab+x]", b + "+ab+x", "[" + s + "+ab+x]", s + "+ab+x"}},
        {{"--match", "phrase", "--max-chars", "5"}, {"\"" + b + "abx\"", "\"" + s + "abx\""}},
    };
    for (const auto& c : cases) {
        const CliRun result = run(with(threeLists(), c.options));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, lines(c.phrases)) << c.options.size();
    }
}

// Six candidates (3 × 2), since the modifiers list is not given here. Three exclusions must never
// match: A9 D3 straddles the boundary between two characters, B1 BE starts in the middle of one,
// and 京英 does not occur in 北京市英语培训 because 市 stands between. So only 北京英语培训 and the three phrases
// ending in "ab" are excluded, giving 4 excluded and 2 written.
TEST_F(CampaignCli, ExclusionsMatchWholeCharactersOnly) {
    // 京英 straddles 北京|英语 at a character boundary; A9 D3, the bytes across it, and B1 BE
    // inside 北京 are no characters; ab is in the middle of a word.
    const std::string exclusions =
        folder.write("exclude.txt", lines({"\xBE\xA9\xD3\xA2", "\xA9\xD3", "\xB1\xBE", "b"}))
            .string();
    const CliRun result = run({"--list", regions, "--list", products, "--exclude", exclusions,
                               "--rejects", rejected, "--stats"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, lines({kBeijingCity + kTraining, kShanghai + kTraining}));
    // Each reject is the phrase, a TAB, then the reason; exclusions also name the entry that
    // matched.
    EXPECT_EQ(
        readFile(rejected),
        lines({kBeijing + kTraining + "\texcluded:\xBE\xA9\xD3\xA2", kBeijing + "ab\texcluded:b",
               kBeijingCity + "ab\texcluded:b", kShanghai + "ab\texcluded:b"}));
    EXPECT_EQ(result.err,
              "quillmora-cli: 6 candidates, 2 phrases written, 0 duplicates, 0 too "
              "long, 0 too many words, 4 excluded\n");
}

TEST_F(CampaignCli, RejectsTellTheReasonAndTheSummaryEveryCount) {
    const auto words = folder.write("words.txt", lines({"ab", "a", "new york"})).string();
    const auto tails = folder.write("tails.txt", lines({"c", "bc", "hotel", "hotel bad"})).string();
    const auto exclusions = folder.write("exclude.txt", "bad\r\n").string();
    // 3 × 4 = 12 candidates. ab+c and a+bc both give "abc", so the second is counted as a
    // duplicate and appears in neither file. "new yorkhotel" is exactly 13 bytes and kept. "new
    // yorkhotel bad" is 17 bytes and also holds "bad", yet it is reported as too-long, not
    // excluded.
    const CliRun result = run({"--list", words, "--list", tails, "--max-bytes", "13", "--exclude",
                               exclusions, "--rejects", rejected, "-o", out, "--stats"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(out), lines({"abc", "abbc", "abhotel", "ac", "ahotel", "new yorkc",
                                    "new yorkbc", "new yorkhotel"}));
    EXPECT_EQ(readFile(rejected), lines({"abhotel bad\texcluded:bad", "ahotel bad\texcluded:bad",
                                         "new yorkhotel bad\ttoo-long"}));
    EXPECT_EQ(result.err,
              "quillmora-cli: 12 candidates, 8 phrases written, 1 duplicates, 1 too "
              "long, 0 too many words, 2 excluded\n");
    // Words are counted between joiners: new york counts two.
    const CliRun joined = run({"--list", words, "--list", tails, "--join", " ", "--max-words", "3",
                               "--rejects", rejected, "--stats"});
    // The rejects file now holds only this run's line, so each run replaces its contents. "ab
    // hotel bad" is three words and passes `--max-words 3`; with no `--exclude` on this run, it is
    // not rejected either.
    EXPECT_EQ(readFile(rejected), lines({"new york hotel bad\ttoo-many-words"}));
    EXPECT_NE(joined.err.find("1 too many words"), std::string::npos) << joined.err;
}

TEST_F(CampaignCli, RandomRunsDrawFromEachFurtherListInTurn) {
    const auto seconds = folder.write("seconds.txt", lines({"x", "y", "z", "w"})).string();
    const auto thirds = folder.write("thirds.txt", lines({"1", "2", "3"})).string();
    const auto firsts = folder.write("firsts.txt", lines({"a", "b", "c", "d", "e", "f"})).string();
    // 4294967295 is the largest 32-bit seed.
    for (const std::uint32_t seed : {1U, 77U, 4294967295U}) {
        // The rules: one draw of the second list, then one of the third, for each first word.
        RandomIndexSource source([seed] { return seed; });
        source.seedFromClock();
        const std::vector<std::string> second = {"x", "y", "z", "w"};
        const std::vector<std::string> third = {"1", "2", "3"};
        std::vector<std::string> expected;
        std::set<std::string> seen;
        for (const char* first : {"a", "b", "c", "d", "e", "f"}) {
            // The second list's draw is taken in its own statement so that it happens before the
            // third's. Inside one `+` expression, the order of the two draws would be unspecified.
            const std::string& s = second[static_cast<std::size_t>(source.draw(0, 3))];
            const std::string phrase = std::string(first) + " " + s + " " +
                                       third[static_cast<std::size_t>(source.draw(0, 2))];
            // A repeated phrase is dropped and the first one kept. The exact match type wraps each
            // phrase in brackets.
            if (seen.insert(phrase).second) {
                expected.push_back("[" + phrase + "]");
            }
        }
        const CliRun result =
            run({"--list", firsts, "--list", seconds, "--list", thirds, "--mode", "random",
                 "--seed", std::to_string(seed), "--join", " ", "--match", "exact"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, lines(expected)) << seed;
    }
    // Two lists and no joiner: today's Random run, byte for byte.
    const std::vector<std::string> two = {"--mode", "random", "--seed", "5"};
    // With two lists and no joiner, `--list` must give the same output as `--main`/`--tail` for
    // the same seed.
    EXPECT_EQ(run(with({"--list", firsts, "--list", seconds}, two)).out,
              run(with({"--main", firsts, "--tail", seconds}, two)).out);
}

TEST_F(CampaignCli, TheForecastCountsWhatTheRunWrites) {
    const auto exclusions = folder.write("exclude.txt", lines({"x"})).string();
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--join", " ", "--match", "broad,phrase,exact", "--max-chars", "8"},
        {"--exclude", exclusions, "--output-encoding", "utf-8-bom"},
        {"--join", " ", "--exclude", exclusions, "--max-bytes", "14", "--match", "exact"},
        {"--mode", "random", "--seed", "3", "--max-bytes", "12"},
    };
    for (const auto& options : optionSets) {
        const CliRun written = run(with(threeLists(), with(options, {"-o", out, "--stats"})));
        const std::string phrases = readFile(out);
        // The output is removed so that the check at 677 shows `--count` creates no file.
        std::filesystem::remove(out);
        const CliRun forecast =
            run(with(threeLists(), with(options, {"--count", "-o", out, "--stats"})));
        EXPECT_EQ(forecast.status, 0) << forecast.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        // The summary is taken from the first ", ", which falls just after the candidate count.
        // `stoull` on what follows reads the leading phrase count and stops at the space. The 7
        // characters replaced are "written".
        std::string summary = written.err.substr(written.err.find(", "));
        const auto phraseCount = std::stoull(summary.substr(2));
        EXPECT_EQ(forecast.err.substr(forecast.err.find(", ")),
                  summary.replace(summary.find("written"), 7, "to write"));
        // The offset 15 skips the 15-character prefix "quillmora-cli: ".
        const auto count = written.err.substr(15, written.err.find(" candidates") - 15);
        // The forecast's byte count must equal the size of the written file, including the
        // byte-order mark in the utf-8-bom case.
        EXPECT_EQ(forecast.out, "candidates: " + count +
                                    "\nphrases: " + std::to_string(phraseCount) +
                                    "\nbytes: " + std::to_string(phrases.size()) + "\n");
    }
}

TEST_F(CampaignCli, BadCampaignCommandLinesAreRefusedAndWriteNothing) {
    // The refused cases are: only one list; `--list` mixed with `--main` or `--tail`; an unknown
    // order; `--list-sep` placed first or given twice; limits that are zero, negative, malformed
    // or empty; `--max-words` without a joiner; empty, unknown or repeated match types; a NUL
    // joiner; an empty or repeated `--exclude`; and a value given to `--stats`.
    const std::vector<std::vector<std::string>> bad = {
        {"--list", regions},
        {"--list", regions, "--list", products, "--main", regions},
        {"--tail", regions, "--list", regions, "--list", products},
        {"--list", regions, "--list", products, "--order", "tail-first"},
        {"--list-sep", ",", "--list", regions, "--list", products},
        {"--list", regions, "--list-sep", ",", "--list-sep", ";", "--list", products},
        {"--list", regions, "--list", products, "--max-bytes", "0"},
        {"--list", regions, "--list", products, "--max-chars", "-1"},
        {"--list", regions, "--list", products, "--max-chars", "12x"},
        {"--list", regions, "--list", products, "--join", " ", "--max-words", ""},
        {"--list", regions, "--list", products, "--max-words", "2"},  // words need a joiner
        {"--list", regions, "--list", products, "--match", "broad,,exact"},
        {"--list", regions, "--list", products, "--match", "broad,"},
        {"--list", regions, "--list", products, "--match", "fuzzy"},
        {"--list", regions, "--list", products, "--match", "exact,exact"},
        {"--list", regions, "--list", products, "--join", "\\x00"},
        {"--list", regions, "--list", products, "--exclude", ""},
        {"--list", regions, "--list", products, "--exclude", regions, "--exclude", regions},
        {"--list", regions, "--list", products, "--stats=yes"},
    };
    for (const auto& arguments : bad) {
        const CliRun result = run(with(arguments, {"-o", out, "--rejects", rejected}));
        // A refused line exits with status 2 and prints usage. The message names the case by its
        // argument count and last argument.
        EXPECT_EQ(result.status, 2) << arguments.size() << ' ' << arguments.back();
        EXPECT_NE(result.err.find("Usage:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(rejected));
    }
}

TEST_F(CampaignCli, FilesThatCannotBeReadOrWrittenLeaveEverythingAsItWas) {
    // Both files hold old content, so any write by a failing run would show in the checks below.
    folder.write("out.txt", "old\r\n");
    folder.write("rejects.txt", "old rejects\r\n");
    std::filesystem::create_directory(folder / "folder");
    const std::string missing = (folder / "missing.txt").string();
    const std::string aFolder = (folder / "folder").string();
    const std::vector<std::vector<std::string>> failing = {
        {"--exclude", missing},
        {"--exclude", aFolder},
        {"--list", missing},
    };
    for (const auto& arguments : failing) {
        const CliRun result = run(with(
            threeLists(), with(arguments, {"-o", out, "--rejects", rejected, "--max-bytes", "9"})));
        // An unreadable input exits with status 1, names the file and leaves both output files as
        // they were. `arguments[1]` is the path that follows the option.
        EXPECT_EQ(result.status, 1);
        const std::string named = arguments[1] == aFolder ? "folder" : "missing.txt";
        EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
        EXPECT_EQ(readFile(out), "old\r\n");
        EXPECT_EQ(readFile(rejected), "old rejects\r\n");
    }
    // A rejects file that cannot be written: neither file is touched.
    const CliRun result = run(with(threeLists(), {"-o", out, "--rejects", aFolder}));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("folder"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(out), "old\r\n");
}

}  // namespace
}  // namespace quillmora
