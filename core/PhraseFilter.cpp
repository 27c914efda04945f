/*
 * Counts the characters and the joined words of code page 936 text, and checks a phrase in a fixed
 * order: length, then word count, then excluded words. The first check that fails gives the
 * verdict.
 */
#include "core/PhraseFilter.h"

namespace quillmora {

std::uint64_t characterCount(std::string_view text) noexcept {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < text.size();
         i += characterLength(static_cast<unsigned char>(text[i]))) {
        ++count;
    }
    return count;
}

std::uint64_t wordCount(std::string_view phrase, std::string_view joiner) noexcept {
    if (joiner.empty()) {
        return phrase.empty() ? 0 : 1;
    }
    std::uint64_t count = 0;
    std::size_t partBegin = 0;
    std::size_t i = 0;
    while (i < phrase.size()) {
        // The joiner is matched only where a character begins, so its bytes inside a two-byte
        // character split nothing.
        if (phrase.compare(i, joiner.size(), joiner) == 0) {
            // Empty parts count nothing: "a,,b" with joiner "," gives 1 here, then 1 more at the
            // end, for 2.
            count += i > partBegin ? 1 : 0;
            i += joiner.size();
            partBegin = i;
        } else {
            i += characterLength(static_cast<unsigned char>(phrase[i]));
        }
    }
    return count + (phrase.size() > partBegin ? 1 : 0);
}

PhraseCheck PhraseFilter::check(std::string_view phrase, std::size_t headLength) const {
    if ((limits_.maxBytes && phrase.size() > *limits_.maxBytes) ||
        (limits_.maxCharacters && characterCount(phrase) > *limits_.maxCharacters)) {
        return {PhraseVerdict::TooLong};
    }
    if (limits_.maxWords && wordCount(phrase, joiner_) > *limits_.maxWords) {
        return {PhraseVerdict::TooManyWords};
    }
    if (const auto word = excluded_.findIn(phrase, headLength)) {
        return {PhraseVerdict::Excluded, *word};
    }
    return {};
}

}  // namespace quillmora
