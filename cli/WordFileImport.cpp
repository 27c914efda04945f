/*
 * Reads one word file, decodes it and appends its words to a list, and tells of each problem on
 * standard error with the file's name and, where there is one, the line. A decoding fault only
 * cuts the words short. A refused character, or a word that is not whole GBK characters when UTF-8
 * is to be written, ends the import with false unless --skip-unencodable is given; with it, only a
 * count is told. The helpers turn a place in the decoded text into a line number, and a fault kind
 * or a pair of bytes into words for a message.
 */
#include "cli/WordFileImport.h"

#include <algorithm>
#include <cstdio>

#include "cli/Complaint.h"
#include "textio/BatchImport.h"
#include "textio/FileSystem.h"
#include "textio/GbkText.h"
#include "textio/WordFileText.h"

namespace quillmora {

namespace {

// The line of a place in the decoded text, counted from 1 (a Unicode file's line ends are all
// CR LF there, so these are the file's own lines).
std::size_t lineAt(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

std::string_view faultText(DecodingFault::Kind kind) {
    switch (kind) {
        case DecodingFault::Kind::OddLength:
            return "the file ends in half a UTF-16 character";
        case DecodingFault::Kind::BrokenSurrogate:
            return "a UTF-16 surrogate without its partner";
        case DecodingFault::Kind::NotUtf8:
            break;
    }
    // NotUtf8, and any kind the switch does not name, ends up here.
    return "bytes that are not UTF-8";
}

// "bytes B0 0D are" or "byte B0 is": a first byte and what follows it.
std::string brokenBytes(std::string_view text, std::size_t at) {
    // Two bytes are shown only when one follows `at`; at the last byte of the text only that one
    // is named.
    const bool two = at + 1 < text.size();
    std::string bytes = two ? "bytes" : "byte";
    for (std::size_t i = at; i < at + (two ? 2 : 1); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(text[i]));
        bytes += hex;
    }
    return bytes + (two ? " are" : " is");
}

}  // namespace

bool importWordFile(const std::filesystem::path& file, const std::string& separator,
                    const char* role, const CliOptions& options, WordList& words) {
    const std::string name = std::string(role) + " file " + quoted(file);
    FileContent content = readWholeFile(file);
    if (content.problem != FileProblem::None) {
        complain("cannot read " + name + ": " + std::string(describe(content.problem)));
        return false;
    }
    const WordFileText decoded = decodeWordFile(std::move(content.bytes), options.inputEncoding);
    const std::string_view text = decoded.text;
    // Decoding stops at the fault, so its line is the line at the end of the decoded text.
    if (decoded.fault) {
        complain(name + ", line " + std::to_string(lineAt(text, text.size())) + ": " +
                 std::string(faultText(decoded.fault->kind)) + " (byte " +
                 std::to_string(decoded.fault->byte) +
                 "); the words from there on are not imported");
    }
    const std::string leaveOut = " (--skip-unencodable leaves such words out)";
    if (decoded.firstRefused != 0 && !options.skipUnencodable) {
        // The line is taken from the first NUL byte of the decoded text, which is used as the
        // place of the first refused character.
        complain(name + ", line " + std::to_string(lineAt(text, text.find('\0'))) + ": " +
                 describeCharacter(decoded.firstRefused) +
                 " is not a GBK character, which no word can hold" + leaveOut);
        return false;
    }
    // UTF-8 is written from the words' GBK, so every word must be whole GBK characters; the
    // words of a Unicode file always are.
    const bool wholeCharacters =
        options.outputEncoding != OutputEncoding::Gbk && decoded.encoding == TextEncoding::Gbk;
    // The result is how many words were left out and where the first of them starts in the decoded
    // text.
    const LeftOutWords leftOut = appendEachWord(decoded, separator, words, wholeCharacters);
    if (leftOut.count == 0) {
        return true;
    }
    const std::string where = "line " + std::to_string(lineAt(text, leftOut.firstAt));
    // A refused character gets this far only with --skip-unencodable, since without it the import
    // has already returned false, so the run goes on.
    if (decoded.firstRefused != 0) {
        complain(name + ": " + std::to_string(leftOut.count) +
                 " words left out for characters GBK cannot hold, the first " +
                 describeCharacter(decoded.firstRefused) + " on " + where);
        return true;
    }
    // Nothing was refused, so the words left out are put down to bytes that are no GBK character,
    // and the first two are shown, e.g. "bytes B0 0D are".
    if (!options.skipUnencodable) {
        complain(name + ", " + where + ": " + brokenBytes(text, leftOut.firstAt) +
                 " no GBK character, so the word cannot be written as UTF-8" + leaveOut);
        return false;
    }
    // With the option given, only the count and the first line are told and the import counts as
    // done.
    complain(name + ": " + std::to_string(leftOut.count) +
             " words left out for bytes that are no GBK character, the first on " + where);
    return true;
}

}  // namespace quillmora
