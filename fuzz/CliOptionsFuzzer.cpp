// The command line of quillmora-cli, a campaign's options included. Input: the arguments, separated
// by NUL bytes (an argument can hold no NUL). Nothing may crash; an accepted command line, written
// back out in plain form, must parse to the same options; a separator escaped byte by byte must
// decode to exactly those bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CliOptions.h"
#include "fuzz/FuzzCheck.h"

namespace {

using quillmora::CliOptions;

// Escapes every byte that needs it, and some that do not, both ways the tool accepts.
std::string escape(std::string_view bytes) {
    // There are two digit sets, picked by the byte's position, so both upper-case and lower-case
    // hex escapes reach the decoder.
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    std::string typed;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        switch (byte) {
            case '\\':
                typed += "\\\\";
                break;
            case '\r':
                typed += "\\r";
                break;
            case '\n':
                typed += "\\n";
                break;
            case '\t':
                // A tab at an even position becomes \t and at an odd one \x09, so each run checks
                // that both spellings decode to the same byte.
                typed += i % 2 == 0 ? "\\t" : "\\x09";
                break;
            default:
                // High bytes are split by value: 0x80 (128, remainder 2) is written as an escape,
                // while 0x81 (129, remainder 0) is kept raw. The decoder therefore sees raw and
                // escaped high bytes mixed, and all other bytes pass through raw.
                if (byte >= 0x80 && byte % 3 != 0) {
                    const char* digits = i % 2 == 0 ? kUpper : kLower;
                    typed += "\\x";
                    // The high nibble comes first, then the low one: 0xC5 at an even position
                    // gives \xC5, and at an odd one \xc5.
                    typed += digits[byte >> 4];
                    typed += digits[byte & 15];
                } else {
                    typed += static_cast<char>(byte);
                }
        }
    }
    return typed;
}

// Writes the parsed options back as arguments, mixing the `--name value` and `--name=value` forms
// and spelling out defaults such as the order, mode and encodings. Parsing the result must then
// reproduce every field that `same` compares.
std::vector<std::string> plainForm(const CliOptions& o) {
    std::vector<std::string> args;
    if (o.mainFile) {
        args.insert(args.end(), {"--main", o.mainFile->string()});
    }
    if (o.longTailFile) {
        args.insert(args.end(), {"--tail", o.longTailFile->string()});
    }
    // The options of --main and --tail are refused beside --list.
    if (o.lists.empty()) {
        args.insert(args.end(), {"--main-sep", escape(o.mainSeparator)});
        args.push_back("--tail-sep=" + escape(o.longTailSeparator));
        args.emplace_back(o.rules.order == quillmora::CombineOrder::LongTailFirst
                              ? "--order=tail-first"
                              : "--order=main-first");
    }
    for (const auto& list : o.lists) {
        args.insert(args.end(),
                    {"--list", list.file.string(), "--list-sep", escape(list.separator)});
    }
    args.push_back("--join=" + escape(o.joiner));
    if (!o.matchTypes.empty()) {
        // These names are indexed by the enum value cast to int, so this array's order has to
        // follow the enum's; broad and exact give "broad,exact".
        static constexpr const char* kTypes[] = {"broad", "phrase", "exact"};
        std::string types;
        for (const auto type : o.matchTypes) {
            types += (types.empty() ? "" : ",") + std::string(kTypes[static_cast<int>(type)]);
        }
        args.insert(args.end(), {"--match", types});
    }
    // Only limits that are set get written, so an absent one stays absent on the second parse.
    const std::pair<const char*, std::optional<std::uint64_t>> limits[] = {
        {"--max-bytes", o.limits.maxBytes},
        {"--max-chars", o.limits.maxCharacters},
        {"--max-words", o.limits.maxWords}};
    for (const auto& [name, limit] : limits) {
        if (limit) {
            args.insert(args.end(), {name, std::to_string(*limit)});
        }
    }
    if (o.excludeFile) {
        args.insert(args.end(), {"--exclude", o.excludeFile->string()});
    }
    if (o.rejectsFile) {
        args.push_back("--rejects=" + o.rejectsFile->string());
    }
    if (o.showStats) {
        args.emplace_back("--stats");
    }
    if (o.countOnly) {
        args.emplace_back("--count");
    }
    args.insert(
        args.end(),
        {"--mode", o.rules.mode == quillmora::CombineMode::Random ? "random" : "sequential"});
    if (o.seed) {
        args.push_back("--seed=" + std::to_string(*o.seed));
    }
    if (o.outputFile) {
        args.insert(args.end(), {"-o", o.outputFile->string()});
    }
    // Both name tables are indexed by the enum value cast to int, like the match types.
    static constexpr const char* kInput[] = {"auto", "gbk", "utf-8", "utf-16"};
    static constexpr const char* kOutput[] = {"gbk", "utf-8", "utf-8-bom"};
    args.insert(args.end(), {"--encoding", kInput[static_cast<int>(o.inputEncoding)]});
    args.push_back(std::string("--output-encoding=") + kOutput[static_cast<int>(o.outputEncoding)]);
    if (o.skipUnencodable) {
        args.emplace_back("--skip-unencodable");
    }
    if (o.showHelp) {
        args.emplace_back("--help");
    }
    if (o.showVersion) {
        args.emplace_back("--version");
    }
    return args;
}

quillmora::CliParseResult parse(const std::vector<std::string>& args) {
    // The views point into `args`, so `args` must stay alive while they are parsed.
    const std::vector<std::string_view> views(args.begin(), args.end());
    return quillmora::parseCliOptions(views);
}

// Compares field by field. The list sizes are checked before `std::equal`, which reads as many
// items of `b` as `a` holds.
bool same(const CliOptions& a, const CliOptions& b) {
    return a.mainFile == b.mainFile && a.longTailFile == b.longTailFile &&
           a.mainSeparator == b.mainSeparator && a.longTailSeparator == b.longTailSeparator &&
           a.rules.mode == b.rules.mode && a.rules.order == b.rules.order && a.seed == b.seed &&
           a.outputFile == b.outputFile && a.showHelp == b.showHelp &&
           a.showVersion == b.showVersion && a.inputEncoding == b.inputEncoding &&
           a.outputEncoding == b.outputEncoding && a.skipUnencodable == b.skipUnencodable &&
           a.lists.size() == b.lists.size() &&
           std::equal(a.lists.begin(), a.lists.end(), b.lists.begin(),
                      [](const auto& x, const auto& y) {
                          return x.file == y.file && x.separator == y.separator;
                      }) &&
           a.joiner == b.joiner && a.matchTypes == b.matchTypes &&
           a.limits.maxBytes == b.limits.maxBytes &&
           a.limits.maxCharacters == b.limits.maxCharacters &&
           a.limits.maxWords == b.limits.maxWords && a.excludeFile == b.excludeFile &&
           a.rejectsFile == b.rejectsFile && a.showStats == b.showStats &&
           a.countOnly == b.countOnly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> args;
    // The `<=` bound makes a trailing NUL, or an empty input, yield a final empty argument: "a\0"
    // splits into {"a", ""} and an empty input into {""}. When `find` returns npos, it is clamped
    // to the end.
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    const auto result = parse(args);
    // A parse gives options or an error message, never both and never neither.
    FUZZ_CHECK(result.options.has_value() == result.error.empty());
    if (result.options) {
        FUZZ_CHECK(result.options->mainSeparator.find('\0') == std::string::npos);
        FUZZ_CHECK(result.options->longTailSeparator.find('\0') == std::string::npos);
        FUZZ_CHECK(result.options->joiner.find('\0') == std::string::npos);
        // A campaign has no list or two and more, and never --max-words without a joiner; no
        // limit is 0, and no match type comes twice.
        FUZZ_CHECK(result.options->lists.size() != 1);
        const auto& limits = result.options->limits;
        FUZZ_CHECK(!limits.maxWords || !result.options->joiner.empty());
        // `value_or(1)` lets an absent limit pass, so only a limit present as 0 fails.
        FUZZ_CHECK(limits.maxBytes.value_or(1) > 0 && limits.maxCharacters.value_or(1) > 0 &&
                   limits.maxWords.value_or(1) > 0);
        // A sorted copy puts any repeated match type next to itself.
        auto types = result.options->matchTypes;
        std::sort(types.begin(), types.end());
        FUZZ_CHECK(std::adjacent_find(types.begin(), types.end()) == types.end());
        // The round trip: the plain form of accepted options must parse and compare equal.
        const auto again = parse(plainForm(*result.options));
        FUZZ_CHECK(again.options && same(*again.options, *result.options));
    }

    // Every argument taken as a typed separator: a decoded one holds no NUL and survives
    // escaping back; and each argument's bytes, escaped, decode to exactly those bytes.
    for (const auto& arg : args) {
        if (const auto decoded = quillmora::unescapeSeparator(arg)) {
            FUZZ_CHECK(decoded->find('\0') == std::string::npos);
            // Decoding never yields more bytes than were typed.
            FUZZ_CHECK(decoded->size() <= arg.size());
            FUZZ_CHECK(quillmora::unescapeSeparator(escape(*decoded)) == decoded);
            // Without a backslash nothing is escaped, so the decoded text is the argument itself.
            if (arg.find('\\') == std::string::npos) {
                FUZZ_CHECK(*decoded == arg);
            }
        }
        // This is checked for every argument, whether or not it decoded on its own above.
        FUZZ_CHECK(quillmora::unescapeSeparator(escape(arg)) == arg);
        // The same bytes go through the parser: a lone `--tail-sep` with its escaped value must be
        // accepted and yield the argument unchanged.
        const auto viaOption = parse({"--tail-sep", escape(arg)});
        FUZZ_CHECK(viaOption.options && viaOption.options->longTailSeparator == arg);
    }
    return 0;
}
