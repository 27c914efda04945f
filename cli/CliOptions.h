#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CombineRules.h"
#include "core/PhraseFilter.h"
#include "textio/WordFileText.h"

namespace quillmora {

// How the phrase file is written: the program's code page 936, or UTF-8 for tools that take
// nothing else, with or without a byte-order mark.
enum class OutputEncoding { Gbk, Utf8, Utf8WithMark };

// How an ad platform's bulk upload marks a keyword: kw, "kw" or [kw].
enum class MatchType { Broad, Phrase, Exact };

// A word file of --list, with the separator of its words.
struct ListFile {
    std::filesystem::path file;
    std::string separator = "\r\n";
};

// What the command line of quillmora-cli asks for.
struct CliOptions {
    std::optional<std::filesystem::path> mainFile;      // left out: no main words
    std::optional<std::filesystem::path> longTailFile;  // left out: no long-tail words
    std::string mainSeparator = "\r\n";
    std::string longTailSeparator = "\r\n";
    CombineRules rules;
    std::optional<std::uint32_t> seed;  // a Random run seeds from the clock without it
    std::optional<std::filesystem::path> outputFile;  // left out, or "-": standard output
    EncodingChoice inputEncoding = EncodingChoice::Auto;
    OutputEncoding outputEncoding = OutputEncoding::Gbk;
    // Leave out the words the phrase file cannot hold, instead of stopping with an error.
    bool skipUnencodable = false;

    // A campaign's options. With none of them the run is the program's run, byte for byte.
    std::vector<ListFile> lists;        // two or more, instead of --main and --tail
    std::string joiner;                 // between the words of a phrase
    std::vector<MatchType> matchTypes;  // each phrase once per type; none: as it stands
    PhraseLimits limits;
    std::optional<std::filesystem::path> excludeFile;
    std::optional<std::filesystem::path> rejectsFile;  // the phrases a limit or exclusion drops
    bool showStats = false;
    bool countOnly = false;  // the forecast: counts, and no phrase written

    [[nodiscard]] bool isCampaign() const noexcept {
        return !lists.empty() || !joiner.empty() || !matchTypes.empty() || limits.maxBytes ||
               limits.maxCharacters || limits.maxWords || excludeFile || rejectsFile || showStats ||
               countOnly;
    }
    bool showHelp = false;
    bool showVersion = false;
};

struct CliParseResult {
    std::optional<CliOptions> options;  // nothing when the command line is wrong
    std::string error;                  // then: what is wrong, in one line
};

// One argument of the command line: its bytes, in code page 936 on Windows (the code page of
// the words, for the separators) and as given elsewhere, and the file name it is should it name
// one. On Windows the name comes from the wide argument, so that every name the user can type
// reaches the file system unchanged.
struct CliArgument {
    std::string_view text;
    std::filesystem::path path;
};

// The arguments after the program's name. Pure: reads nothing but its argument.
CliParseResult parseCliOptions(std::span<const CliArgument> arguments);
// The same for arguments given as bytes only, each naming the file its bytes name.
CliParseResult parseCliOptions(std::span<const std::string_view> arguments);

// A separator as typed: bytes as they are, except \r \n \t \\ and \xHH. Nothing when an escape
// is unknown or incomplete, or gives a NUL byte (which no word can hold).
std::optional<std::string> unescapeSeparator(std::string_view typed);

// The usage message, ending in a line break.
std::string_view usageText() noexcept;

}  // namespace quillmora
