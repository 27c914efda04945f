/*
 * Turns the arguments after the program's name into CliOptions, or into a one-line error at the
 * first wrong argument. Each argument is either a flag (help, version, stats and the like) or one
 * of the names in kValued, whose value comes after '=' or from the next argument and is checked by
 * its own parser: unescapeSeparator for separators and joiners, a comma list for match types,
 * digits only for limits and the seed. A seen array, indexed like kValued, refuses a name given
 * twice, except --list and --list-sep. Rules that involve several options are checked only after
 * the loop. The byte-only overload builds a path from each argument's bytes and hands the pairs to
 * the same parser.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace quillmora {

namespace {

// Gives the value 0 to 15 of a hex digit in either case; -1 for any other character, which
// unescapeSeparator takes as a bad escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Unlike parseLimit, 0 is a valid seed; the digit check also refuses a sign or spaces before
// from_chars runs.
std::optional<std::uint32_t> parseSeed(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    // from_chars reports result_out_of_range past the uint32 range, so "4294967296" fails while
    // "4294967295" is taken.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A value from a fixed list of names, or nothing.
template <class Value, std::size_t N>
std::optional<Value> oneOf(std::string_view text,
                           const std::pair<std::string_view, Value> (&names)[N]) {
    // Linear search, first equal name wins; the comparison is exact, so "GBK" or "Broad" do not
    // match.
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Names of --encoding, matched whole and in lower case.
constexpr std::pair<std::string_view, EncodingChoice> kInputEncodings[] = {
    {"auto", EncodingChoice::Auto},
    {"gbk", EncodingChoice::Gbk},
    {"utf-8", EncodingChoice::Utf8},
    {"utf-16", EncodingChoice::Utf16},
};
constexpr std::pair<std::string_view, OutputEncoding> kOutputEncodings[] = {
    {"gbk", OutputEncoding::Gbk},
    {"utf-8", OutputEncoding::Utf8},
    {"utf-8-bom", OutputEncoding::Utf8WithMark},
};

// A limit: a whole number of at least 1.
std::optional<std::uint64_t> parseLimit(std::string_view text) {
    // Leading zeros pass, so "007" gives 7; an empty text, a sign or a space fails here.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero is refused after parsing, so "0" and "000" both fail, and so does a number past the
    // uint64 range.
    if (error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

constexpr std::pair<std::string_view, MatchType> kMatchTypes[] = {
    {"broad", MatchType::Broad},
    {"phrase", MatchType::Phrase},
    {"exact", MatchType::Exact},
};

// "broad,exact": the types in the order given, each once.
std::optional<std::vector<MatchType>> parseMatchTypes(std::string_view text) {
    // Splits on each comma in turn. "broad,exact": the comma at 5 gives "broad", the text becomes
    // "exact", no comma is left, so the whole rest gives Exact and {Broad, Exact} is returned.
    std::vector<MatchType> types;
    while (true) {
        const auto comma = text.find(',');
        const auto type = oneOf(text.substr(0, comma), kMatchTypes);
        // An empty piece is no name, so "", "broad," and "broad,,exact" fail; "exact,exact" fails
        // as a repeat.
        if (!type || std::find(types.begin(), types.end(), *type) != types.end()) {
            return std::nullopt;
        }
        types.push_back(*type);
        if (comma == std::string_view::npos) {
            return types;
        }
        text.remove_prefix(comma + 1);
    }
}

// Appended to a bad-value message; the raw string starts with a space so it follows the quoted
// value directly.
constexpr std::string_view kEscapes = R"( (escapes are \r \n \t \\ and \xHH, not \x00))";

CliParseResult failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

// The file name after the '=' of "--main=FILE".
std::filesystem::path pathAfterEquals(const std::filesystem::path& argument) {
    // Takes the first '=' of the native name, as the caller's find on the text does, so
    // "--list=a=b" names the file "a=b"; the cast makes '=' comparable where value_type is wide.
    const auto& native = argument.native();
    return native.substr(native.find(static_cast<std::filesystem::path::value_type>('=')) + 1);
}

}  // namespace

// Walks the typed text once; plain bytes, including non-ASCII ones, are copied unchanged and only
// a backslash starts an escape.
std::optional<std::string> unescapeSeparator(std::string_view typed) {
    std::string bytes;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\\') {
            bytes.push_back(typed[i]);
            continue;
        }
        // A backslash as the last character has nothing to escape, so "a\" fails.
        if (++i == typed.size()) {
            return std::nullopt;
        }
        switch (typed[i]) {
            case 'r':
                bytes.push_back('\r');
                break;
            case 'n':
                bytes.push_back('\n');
                break;
            case 't':
                bytes.push_back('\t');
                break;
            case '\\':
                bytes.push_back('\\');
                break;
            case 'x': {
                // Exactly two hex digits must follow; "\x2" fails, and "\x2C" (x at 1, size 4)
                // passes this check.
                if (i + 2 >= typed.size()) {
                    return std::nullopt;
                }
                const int high = hexDigit(typed[i + 1]);
                const int low = hexDigit(typed[i + 2]);
                // Both digits zero would give a NUL byte, so "\x00" is refused; "\x0A" gives LF.
                if (high < 0 || low < 0 || (high == 0 && low == 0)) {
                    return std::nullopt;
                }
                // For "\x2C": 2 * 16 + 12 = 44; skipping two here and the loop's ++i leaves i just
                // past the second digit.
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

// Each path is built from the argument's own bytes, so file names follow the same text as the
// options.
CliParseResult parseCliOptions(std::span<const std::string_view> arguments) {
    std::vector<CliArgument> named;
    named.reserve(arguments.size());
    for (const auto argument : arguments) {
        named.push_back({argument, std::filesystem::path(std::string(argument))});
    }
    return parseCliOptions(named);
}

CliParseResult parseCliOptions(std::span<const CliArgument> arguments) {
    // A name's position here is also its index in seen.
    static constexpr std::string_view kValued[] = {
        "--main",    "--tail",    "--main-sep",  "--tail-sep",        "--mode",
        "--order",   "--seed",    "--encoding",  "--output-encoding", "-o",
        "--join",    "--match",   "--max-bytes", "--max-chars",       "--max-words",
        "--exclude", "--rejects", "--list",      "--list-sep"};
    // Given once for each list.
    static constexpr std::string_view kRepeated[] = {"--list", "--list-sep"};
    // Whether the latest --list already has its --list-sep; each new --list clears it.
    bool listSepGiven = false;
    CliOptions options;
    bool seen[std::size(kValued)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i].text;
        std::optional<std::string_view> inlineValue;
        std::filesystem::path valuePath;
        // Only "--" names are split at '='; "-o=x" stays whole and is refused as an unknown
        // option.
        if (name.starts_with("--")) {
            if (const auto equals = name.find('='); equals != std::string_view::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
                valuePath = pathAfterEquals(arguments[i].path);
            }
        }
        // Help and version take any inline value, so "--help=x" still shows help.
        if (name == "-h" || name == "--help") {
            options.showHelp = true;
            continue;
        }
        if (name == "--version") {
            options.showVersion = true;
            continue;
        }
        // With an inline value these flags fall through to the kValued lookup, find no name, and
        // are refused as unknown with the whole argument in the message.
        if (name == "--skip-unencodable" && !inlineValue) {
            options.skipUnencodable = true;
            continue;
        }
        if (name == "--stats" && !inlineValue) {
            options.showStats = true;
            continue;
        }
        if (name == "--count" && !inlineValue) {
            options.countOnly = true;
            continue;
        }

        // The names are distinct, so at most one index matches; none leaves which at the array's
        // size.
        std::size_t which = std::size(kValued);
        for (std::size_t k = 0; k < std::size(kValued); ++k) {
            if (name == kValued[k]) {
                which = k;
            }
        }
        if (which == std::size(kValued) || (inlineValue && name == "-o")) {
            return failure("unknown option '" + std::string(arguments[i].text) + "'");
        }
        const bool repeated =
            std::find(std::begin(kRepeated), std::end(kRepeated), name) != std::end(kRepeated);
        // --list and --list-sep may repeat; their per-list rules are checked below.
        if (seen[which] && !repeated) {
            return failure("option '" + std::string(name) + "' given more than once");
        }
        seen[which] = true;
        // The next argument is taken as the value whatever it looks like, so "--join -h" joins
        // with "-h".
        if (!inlineValue) {
            if (i + 1 == arguments.size()) {
                return failure("option '" + std::string(name) + "' needs a value");
            }
            ++i;
            inlineValue = arguments[i].text;
            valuePath = arguments[i].path;
        }
        const std::string_view value = *inlineValue;
        // Built once for whichever option follows, with the value as typed.
        const std::string bad = "bad value '" + std::string(value) + "' for " + std::string(name);

        if (name == "--list" || name == "--exclude" || name == "--rejects") {
            if (value.empty()) {
                return failure("option '" + std::string(name) + "' needs a file name");
            }
            if (name == "--list") {
                // The new list starts with the default CR LF separator until a --list-sep follows
                // it.
                options.lists.push_back({std::move(valuePath)});
                listSepGiven = false;
            } else {
                (name == "--exclude" ? options.excludeFile : options.rejectsFile) =
                    std::move(valuePath);
            }
        } else if (name == "--list-sep") {
            // A --list-sep sets the separator of the --list just before it, so it cannot come
            // first.
            if (options.lists.empty()) {
                return failure("option '--list-sep' must follow the --list it is for");
            }
            if (listSepGiven) {
                return failure("option '--list-sep' given twice for one --list");
            }
            listSepGiven = true;
            auto separator = unescapeSeparator(value);
            if (!separator) {
                return failure(bad + std::string(kEscapes));
            }
            options.lists.back().separator = std::move(*separator);
        } else if (name == "--join") {
            auto joiner = unescapeSeparator(value);
            if (!joiner) {
                return failure(bad + std::string(kEscapes));
            }
            options.joiner = std::move(*joiner);
        } else if (name == "--match") {
            auto types = parseMatchTypes(value);
            if (!types) {
                return failure(bad +
                               " (broad, phrase and exact, each at most once, joined by commas)");
            }
            options.matchTypes = std::move(*types);
        } else if (name == "--max-bytes" || name == "--max-chars" || name == "--max-words") {
            const auto limit = parseLimit(value);
            if (!limit) {
                return failure(bad + " (a whole number of at least 1)");
            }
            (name == "--max-bytes"   ? options.limits.maxBytes
             : name == "--max-chars" ? options.limits.maxCharacters
                                     : options.limits.maxWords) = limit;
        } else if (name == "--main" || name == "--tail" || name == "-o") {
            // An empty name is refused before "-" is looked at.
            if (value.empty()) {
                return failure("option '" + std::string(name) + "' needs a file name");
            }
            auto& file = name == "--main"   ? options.mainFile
                         : name == "--tail" ? options.longTailFile
                                            : options.outputFile;
            // "-o -" leaves outputFile empty; a second -o was already refused through seen.
            if (name == "-o" && value == "-") {
                continue;  // standard output, as with no -o
            }
            file = std::move(valuePath);
        } else if (name == "--main-sep" || name == "--tail-sep") {
            auto separator = unescapeSeparator(value);
            if (!separator) {
                return failure(bad + std::string(kEscapes));
            }
            (name == "--main-sep" ? options.mainSeparator : options.longTailSeparator) =
                std::move(*separator);
        } else if (name == "--mode") {
            if (value == "sequential") {
                options.rules.mode = CombineMode::Sequential;
            } else if (value == "random") {
                options.rules.mode = CombineMode::Random;
            } else {
                return failure(bad + " (sequential or random)");
            }
        } else if (name == "--order") {
            if (value == "main-first") {
                options.rules.order = CombineOrder::MainFirst;
            } else if (value == "tail-first") {
                options.rules.order = CombineOrder::LongTailFirst;
            } else {
                return failure(bad + " (main-first or tail-first)");
            }
        } else if (name == "--encoding") {
            const auto encoding = oneOf(value, kInputEncodings);
            if (!encoding) {
                return failure(bad + " (auto, gbk, utf-8 or utf-16)");
            }
            options.inputEncoding = *encoding;
        } else if (name == "--output-encoding") {
            const auto encoding = oneOf(value, kOutputEncodings);
            if (!encoding) {
                return failure(bad + " (gbk, utf-8 or utf-8-bom)");
            }
            options.outputEncoding = *encoding;
        } else {
            // Of the names in kValued only --seed reaches this branch.
            options.seed = parseSeed(value);
            if (!options.seed) {
                return failure(bad + " (a whole number from 0 to 4294967295)");
            }
        }
    }
    // Each name passed in is in kValued, so the index found stays inside seen.
    const auto given = [&](std::string_view option) {
        return seen[static_cast<std::size_t>(
            std::find(std::begin(kValued), std::end(kValued), option) - std::begin(kValued))];
    };
    // With lists, the two-file options are refused, --order among them; --mode, --seed and
    // --encoding still apply.
    if (!options.lists.empty()) {
        for (const std::string_view twoList :
             {"--main", "--tail", "--main-sep", "--tail-sep", "--order"}) {
            if (given(twoList)) {
                return failure("option '" + std::string(twoList) +
                               "' is for --main and --tail, not for --list");
            }
        }
        // One --list alone is an error, as is mixing lists with --main or --tail.
        if (options.lists.size() < 2) {
            return failure("option '--list' must be given two or more times");
        }
    }
    // Words are counted between joiners, so without a joiner every phrase would be one word.
    if (options.limits.maxWords && options.joiner.empty()) {
        return failure("option '--max-words' counts the words between joiners: give --join too");
    }
    // An empty error marks success.
    return {std::move(options), {}};
}

// The help message as one raw string, ending in a line break as the header says.
std::string_view usageText() noexcept {
    return R"(Usage: quillmora-cli [--main FILE] [--tail FILE] [--main-sep SEP] [--tail-sep SEP]
                     [--mode sequential|random] [--order main-first|tail-first]
                     [--seed N] [--encoding auto|gbk|utf-8|utf-16]
                     [--output-encoding gbk|utf-8|utf-8-bom] [--skip-unencodable]
                     [-o FILE] [-h|--help] [--version]
       quillmora-cli --list FILE [--list-sep SEP] --list FILE [--list-sep SEP] ...
                     [--join TEXT] [--match broad,phrase,exact]
                     [--max-bytes N] [--max-chars N] [--max-words N]
                     [--exclude FILE] [--rejects FILE] [--stats] [--count]
                     [--mode ...] [--seed N] [--encoding ...] [-o FILE] ...

Joins main words with long-tail words into phrases, drops empty and duplicate
phrases, and writes one phrase per line, each line ending in CR LF.

For campaigns it joins any number of lists (--list), with a text between the
words, match types, length limits and excluded words, tells what it left out,
and forecasts a run (--count). Without these options the run is the program's
run, byte for byte.

  --main FILE       main words (left out: none)
  --tail FILE       long-tail words (left out: none)
  --main-sep SEP    what separates the words of the main-word file (default: CR LF)
  --tail-sep SEP    the same for the long-tail file (default: CR LF)
                    SEP is taken byte for byte except the escapes \r \n \t \\ \xHH;
                    an empty SEP makes the whole file one word
  --mode MODE       sequential: every main word with every long-tail word (default)
                    random: each main word with one drawn long-tail word
  --order ORDER     main-first: main word, then long-tail word (default)
                    tail-first: long-tail word, then main word
  --seed N          seed of a random run, 0 to 4294967295 (default: from the clock)
  --encoding ENC    what the word files are (default: auto)
                    auto: UTF-8 or UTF-16 by a byte-order mark; without one UTF-8
                      when the file is UTF-8 of Chinese text, else GBK
                    gbk: GBK (code page 936), the bytes taken as they are
                    utf-8: UTF-8; utf-16: UTF-16 by its mark, little-endian without
                    Unicode files become GBK, their LF line ends CR LF
  --output-encoding ENC
                    how the phrase file is written (default: gbk)
                    gbk: GBK (code page 936), as the program writes it
                    utf-8: UTF-8; utf-8-bom: UTF-8 behind a byte-order mark
  --skip-unencodable
                    leave out the words that hold a character GBK cannot hold (or,
                    with --output-encoding utf-8, bytes that are no GBK character)
                    and count them, instead of stopping with an error
  --list FILE       a word list; give it two or more times instead of --main
                    and --tail. Sequential: every combination, the first list
                    outermost; random: for each word of the first list one
                    word drawn from each further list in turn
  --list-sep SEP    what separates the words of the --list right before it
                    (default: CR LF)
  --join TEXT       the text between the words of a phrase (escapes as SEP;
                    default: none); duplicates are judged on the joined phrase
  --match TYPES     broad, phrase, exact, comma-separated: each phrase written
                    once per type, in the order given, as kw, "kw" and [kw]
  --max-bytes N     leave out phrases of more than N bytes
  --max-chars N     leave out phrases of more than N characters (a two-byte
                    character counts one)
  --max-words N     leave out phrases of more than N words, the parts between
                    joiners that hold anything (needs --join)
  --exclude FILE    leave out phrases that hold a word of FILE (one a line),
                    found on whole characters only
  --rejects FILE    write the phrases left out by a limit or --exclude to FILE,
                    each followed by a TAB and too-long, too-many-words or
                    excluded:WORD (written as safely as -o)
  --stats           tell candidates, phrases written, duplicates, too long,
                    too many words and excluded on standard error at the end
                    (always on a terminal)
  --count           write no phrase: print the number of candidates, of
                    phrases the run would write and the bytes of its phrase
                    file (-o and --rejects are left alone)
  -o FILE           write to FILE: a file is replaced only once complete, and
                    keeps its mode, owner, ACL and hard links; a pipe, terminal
                    or device is written as it stands; - is standard output
                    (the default)
  -h, --help        show this help
  --version         show the version

Exit status: 0 done (also when the reader of the output stops early), 1 a file
could not be read or written or holds a word that cannot be written (see
--skip-unencodable), 2 a bad command line. Interrupted, the tool ends
by its signal and leaves no file behind.
)";
}

}  // namespace quillmora
