/*
 * Checks parseCliOptions and unescapeSeparator. Each test builds an argument list, parses it, and
 * then either inspects the fields of the returned options or confirms that no options came back
 * and the error is not empty. One test passes CliArgument pairs instead of plain strings, to show
 * which member of each pair supplies file paths and which supplies separator bytes. The cases
 * cover defaults, both option spellings, the standard-output dash, encodings, rejected command
 * lines, separator escapes and the campaign options.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillmora {
namespace {

// Lets each test write its arguments as a braced list. The list holds only the arguments, with no
// program name in front.
CliParseResult parse(std::vector<std::string_view> arguments) {
    return parseCliOptions(arguments);
}

// With no arguments both separators are CRLF, input encoding is detected and output is GBK. Every
// optional field stays empty.
TEST(CliOptions, DefaultsWhenNothingIsGiven) {
    const auto result = parse({});
    ASSERT_TRUE(result.options);
    const CliOptions& o = *result.options;
    EXPECT_FALSE(o.mainFile);
    EXPECT_FALSE(o.longTailFile);
    EXPECT_EQ(o.mainSeparator, "\r\n");
    EXPECT_EQ(o.longTailSeparator, "\r\n");
    EXPECT_EQ(o.rules, CombineRules{});
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.outputFile);
    EXPECT_FALSE(o.showHelp);
    EXPECT_FALSE(o.showVersion);
    EXPECT_EQ(o.inputEncoding, EncodingChoice::Auto);
    EXPECT_EQ(o.outputEncoding, OutputEncoding::Gbk);
    EXPECT_FALSE(o.skipUnencodable);
}

// "--tail-sep=" with nothing after the sign is accepted and gives an empty separator, while
// "--main" followed by "" is rejected further down. 4294967295 is the largest seed accepted;
// 4294967296 fails.
TEST(CliOptions, EveryOptionInBothSpellings) {
    const auto result =
        parse({"--main", "m.txt", "--tail=t.txt", "--main-sep", ",", "--tail-sep=", "--mode",
               "random", "--order=tail-first", "--seed", "4294967295", "-o", "out.txt"});
    ASSERT_TRUE(result.options) << result.error;
    const CliOptions& o = *result.options;
    EXPECT_EQ(o.mainFile, std::filesystem::path("m.txt"));
    EXPECT_EQ(o.longTailFile, std::filesystem::path("t.txt"));
    EXPECT_EQ(o.mainSeparator, ",");
    EXPECT_EQ(o.longTailSeparator, "");
    EXPECT_EQ(o.rules.mode, CombineMode::Random);
    EXPECT_EQ(o.rules.order, CombineOrder::LongTailFirst);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.outputFile, std::filesystem::path("out.txt"));
    EXPECT_TRUE(parse({"-h"}).options->showHelp);
    EXPECT_TRUE(parse({"--help"}).options->showHelp);
    EXPECT_TRUE(parse({"--version"}).options->showVersion);
    EXPECT_EQ(parse({"--seed", "0"}).options->seed, 0u);
    // Naming sequential mode and main-first order explicitly yields rules equal to the defaults.
    EXPECT_EQ(parse({"--mode=sequential", "--order", "main-first"}).options->rules, CombineRules{});
}

// "-" is standard output, as for other tools; a file of that name is "./-".
TEST(CliOptions, ADashAsOutputIsStandardOutput) {
    // An empty outputFile means standard output. A second -o is refused even when the first one
    // was "-".
    EXPECT_FALSE(parse({"-o", "-"}).options->outputFile);
    EXPECT_EQ(parse({"-o", "./-"}).options->outputFile, std::filesystem::path("./-"));
    EXPECT_FALSE(parse({"-o", "-", "-o", "x"}).options);
}

// The file names come from the paths of the arguments, the separators from their bytes: on
// Windows the two differ (a wide name, code page 936 bytes).
TEST(CliOptions, FileNamesComeFromTheArgumentsPaths) {
    // The expected file names match the second member of each pair, while the separator matches
    // the first member's byte. The second member "ignored" never reaches the result.
    const std::vector<CliArgument> arguments = {
        {"--main", "--main"},         {"?.txt", "main-name.txt"}, {"--tail=?", "--tail=tail-name"},
        {"--main-sep", "--main-sep"}, {"\xB0", "ignored"},        {"-o", "-o"},
        {"?", "out-name.txt"},
    };
    const auto result = parseCliOptions(arguments);
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->mainFile, std::filesystem::path("main-name.txt"));
    EXPECT_EQ(result.options->longTailFile, std::filesystem::path("tail-name"));
    EXPECT_EQ(result.options->outputFile, std::filesystem::path("out-name.txt"));
    EXPECT_EQ(result.options->mainSeparator, "\xB0");
}

TEST(CliOptions, Encodings) {
    // Input encoding names map one to one; the exact lowercase spelling is required, as the
    // rejected "utf8" and "UTF-8" show.
    for (const auto& [name, choice] :
         {std::pair{"auto", EncodingChoice::Auto}, std::pair{"gbk", EncodingChoice::Gbk},
          std::pair{"utf-8", EncodingChoice::Utf8}, std::pair{"utf-16", EncodingChoice::Utf16}}) {
        EXPECT_EQ(parse({"--encoding", name}).options->inputEncoding, choice) << name;
    }
    // Output has no utf-16 choice; that name is among the rejected command lines.
    for (const auto& [name, encoding] :
         {std::pair{"gbk", OutputEncoding::Gbk}, std::pair{"utf-8", OutputEncoding::Utf8},
          std::pair{"utf-8-bom", OutputEncoding::Utf8WithMark}}) {
        EXPECT_EQ(parse({"--output-encoding=" + std::string(name)}).options->outputEncoding,
                  encoding)
            << name;
    }
    EXPECT_TRUE(parse({"--skip-unencodable"}).options->skipUnencodable);
}

TEST(CliOptions, WrongCommandLinesSayWhat) {
    // Seeds must be plain decimal digits in 0..4294967295, so a sign, hex, a fraction or an empty
    // value fails. A separator escape that is unknown, cut short, or given as \x00 fails. Any
    // option given twice fails, even with the same value. A flag takes no "=value".
    const std::vector<std::vector<std::string_view>> wrong = {
        {"--mian", "m.txt"},
        {"m.txt"},
        {"--main"},
        {"--main", ""},
        {"-o"},
        {"-o=x"},
        {"--mode", "Random"},
        {"--order", "main"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", ""},
        {"--seed", "0x10"},
        {"--seed", "+1"},
        {"--seed", "1.0"},
        {"--main-sep", "\\q"},
        {"--tail-sep", "\\"},
        {"--main-sep", "\\x4"},
        {"--main-sep", "\\x00"},
        {"--main", "a", "--main", "b"},
        {"--encoding", "utf8"},
        {"--encoding", "UTF-8"},
        {"--encoding"},
        {"--output-encoding", "utf-16"},
        {"--encoding", "gbk", "--encoding", "gbk"},
        {"--skip-unencodable=yes"},
    };
    for (const auto& arguments : wrong) {
        const auto result = parse(arguments);
        // Only the first argument is printed, enough to tell the failing case.
        EXPECT_FALSE(result.options) << arguments.front();
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(UnescapeSeparator, BytesAsTypedExceptTheEscapes) {
    EXPECT_EQ(unescapeSeparator("\\r\\n"), "\r\n");
    EXPECT_EQ(unescapeSeparator("\\t"), "\t");
    EXPECT_EQ(unescapeSeparator("a\\\\b"), "a\\b");
    EXPECT_EQ(unescapeSeparator("\\x2C\\xb0\\xA1"), ",\xB0\xA1");
    EXPECT_EQ(unescapeSeparator("\xBB\xD8\xB3\xB5\xB7\xFB"), "\xBB\xD8\xB3\xB5\xB7\xFB");
    EXPECT_EQ(unescapeSeparator(""), "");
    EXPECT_EQ(unescapeSeparator(" , "), " , ");
    EXPECT_FALSE(unescapeSeparator("\\xg0"));
    EXPECT_FALSE(unescapeSeparator("\\N"));
}

}  // namespace
}  // namespace quillmora

namespace quillmora {
namespace {

// The list separators show that --list-sep applies only to the --list just before it: b.txt gets
// "," while c.txt falls back to CRLF. The joiner's "\t" is unescaped like a separator.
TEST(CliOptions, ACampaignsOptions) {
    const auto result =
        parse({"--list",      "a.txt",  "--list",      "b.txt",   "--list-sep=,", "--list",
               "c.txt",       "--join", "\\t",         "--match", "exact,broad",  "--max-bytes=80",
               "--max-chars", "40",     "--max-words", "5",       "--exclude",    "x.txt",
               "--rejects",   "r.txt",  "--stats",     "--count"});
    ASSERT_TRUE(result.options) << result.error;
    const CliOptions& o = *result.options;
    ASSERT_EQ(o.lists.size(), 3U);
    EXPECT_EQ(o.lists[0].separator, "\r\n");
    EXPECT_EQ(o.lists[1].file, std::filesystem::path("b.txt"));
    EXPECT_EQ(o.lists[1].separator, ",");
    EXPECT_EQ(o.lists[2].separator, "\r\n");
    EXPECT_EQ(o.joiner, "\t");
    EXPECT_EQ(o.matchTypes, (std::vector<MatchType>{MatchType::Exact, MatchType::Broad}));
    EXPECT_EQ(o.limits.maxBytes, 80U);
    EXPECT_EQ(o.limits.maxCharacters, 40U);
    EXPECT_EQ(o.limits.maxWords, 5U);
    EXPECT_EQ(o.excludeFile, std::filesystem::path("x.txt"));
    EXPECT_EQ(o.rejectsFile, std::filesystem::path("r.txt"));
    EXPECT_TRUE(o.showStats && o.countOnly && o.isCampaign());
    // Main and seed options alone do not make a campaign.
    EXPECT_FALSE(parse({"--main", "m.txt", "--seed", "1"}).options->isCampaign());
}

}  // namespace
}  // namespace quillmora
