#include "textio/ClipboardText.h"

#include <new>
#include <stdexcept>

#include "textio/BatchImport.h"
#include "textio/CodePage936.h"
#include "textio/GbkText.h"
#include "textio/Unicode.h"
#include "textio/WordFileText.h"

namespace quillmora {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Pasted text as a word file's text: code page 936, each line ended by CR LF, each character
// no word can hold a NUL byte, which appendEachWord leaves out with its line.
struct EncodedLines {
    WordFileText file;
    std::size_t words = 0;  // lines that are neither empty nor left out
};

EncodedLines encodeLines(std::u16string_view text) {
    const CodePage936Codes& codes = codePage936Codes();
    EncodedLines lines;
    Text& out = lines.file.text;
    // Each unit gives at most two bytes: a character of two, or a line end made CR LF.
    out.reserve(2 * text.size());
    bool lineHasText = false;
    bool lineRefused = false;
    const auto endLine = [&] {
        out += kLineBreak;
        lines.words += lineHasText && !lineRefused ? 1 : 0;
        lineHasText = false;
        lineRefused = false;
    };
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char32_t character = text[i];
        if (character == '\r' || character == '\n') {
            if (character == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            endLine();
            continue;
        }
        if (isHighSurrogate(character) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            character = fromSurrogates(character, text[++i]);
        } else if (isHighSurrogate(character) || isLowSurrogate(character)) {
            character = kReplacementCharacter;
        }
        lineHasText = true;
        if (const std::uint16_t code = gbkCode(codes, character); code != 0) {
            if (code >= 0x100) {
                out.push_back(static_cast<char>(code >> 8));
            }
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back('\0');
            lineRefused = true;
            if (lines.file.firstRefused == 0) {
                lines.file.firstRefused = character;
            }
        }
    }
    if (lineHasText) {
        endLine();
    }
    return lines;
}

}  // namespace

std::u16string itemAsText(const WordList& list, WordList::Position position) {
    std::u16string text;
    appendUtf16OfCodePage936(list.viewAt(position), text);
    return text;
}

std::optional<std::u16string> listAsText(const WordList& list, std::size_t mostBytes) {
    const WordList::Position count = list.count();
    if (count == 0) {
        return std::u16string();
    }
    const std::size_t bytes = list.byteCount() + kLineBreak.size() * (std::size_t(count) - 1);
    if (bytes > mostBytes) {
        return std::nullopt;
    }
    std::u16string text;
    // No character takes less than one byte, so the bytes are room enough.
    text.reserve(bytes);
    for (WordList::Position p = 0; p < count; ++p) {
        if (p > 0) {
            text += u"\r\n";
        }
        appendUtf16OfCodePage936(list.viewAt(p), text);
    }
    return text;
}

PastedLines appendPastedLines(std::u16string_view text, WordList& target) {
    PastedLines pasted;
    const WordList::Position before = target.count();
    try {
        const EncodedLines lines = encodeLines(text);
        const LeftOutWords leftOut = appendEachWord(lines.file, kLineBreak, target);
        pasted.leftOut = leftOut.count;
        pasted.firstRefused = leftOut.count > 0 ? lines.file.firstRefused : 0;
        pasted.added = static_cast<std::size_t>(target.count() - before);
        pasted.repeated = lines.words - pasted.added;
    } catch (const std::bad_alloc&) {
        // Out of memory, or the list cannot hold more: what was appended stays, as after an
        // import that gives less than its file holds.
        pasted.added = static_cast<std::size_t>(target.count() - before);
    } catch (const std::length_error&) {
        pasted.added = static_cast<std::size_t>(target.count() - before);
    }
    return pasted;
}

}  // namespace quillmora
