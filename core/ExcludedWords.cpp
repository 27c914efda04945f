/*
 * Finds whether a phrase holds any word of a list that begins and ends on a character boundary of
 * double-byte text, with an automaton built once over the words. The constructor packs the bytes
 * the words use into classes, builds a trie over a flat edge table, then fills in fall-back edges
 * and chains of word-ending states breadth first. With short words, advance scans with a 64-bit
 * history of character starts, and findIn reuses the pass over a phrase's head between calls. A
 * list with a longer word goes through findWithLongWords, which marks the starts in a buffer.
 * keyOf condenses a pass into what still matters for the rest of a phrase.
 */
#include "core/ExcludedWords.h"

#include <algorithm>

namespace quillmora {

ExcludedWords::ExcludedWords(const WordList& words) {
    // Each byte a word holds gets a class, numbered in the order first met; a byte no word holds
    // stays in class 0, so a state's row of the edge table is classes_ entries wide, not 256.
    classOf_.assign(256, 0);
    for (WordList::Position w = 0; w < words.count(); ++w) {
        for (const char c : words.viewAt(w)) {
            auto& cls = classOf_[static_cast<unsigned char>(c)];
            if (cls == 0) {
                cls = static_cast<std::uint8_t>(classes_++);
            }
        }
    }
    // The trie first: state 0 is the root, and a missing edge is -1 until the links are made.
    next_.assign(classes_, -1);
    // found_, depth_ and the rows of next_ grow together, one entry per state, with state 0 the
    // root.
    found_.emplace_back();
    depth_.push_back(0);
    for (WordList::Position w = 0; w < words.count(); ++w) {
        const std::string_view word = words.viewAt(w);
        // lengths_ gets an entry for every position, empty words included, so it is indexed by
        // WordList position.
        lengths_.push_back(word.size());
        longest_ = std::max(longest_, word.size());
        if (word.empty()) {
            continue;  // an empty word is in every phrase: the import never gives one
        }
        std::int32_t state = 0;
        for (const char c : word) {
            const std::size_t edge = static_cast<std::size_t>(state) * classes_ +
                                     classOf_[static_cast<unsigned char>(c)];
            if (next_[edge] < 0) {
                // A new state takes the next index, a row of missing edges and a depth one more
                // than its parent's.
                next_[edge] = static_cast<std::int32_t>(found_.size());
                found_.emplace_back();
                depth_.push_back(depth_[static_cast<std::size_t>(state)] + 1);
                next_.resize(next_.size() + classes_, -1);
            }
            state = next_[edge];
        }
        auto& end = found_[static_cast<std::size_t>(state)].word;
        // Of equal words only the first position is kept, so that is the one reported.
        if (end < 0) {
            end = static_cast<std::int32_t>(w);
        }
    }
    // Breadth first: each state's fall-back is known before its children's, so the missing
    // edges become the fall-back's edges and every byte costs one step.
    std::vector<std::int32_t> fallBack(found_.size(), 0);
    std::vector<std::int32_t> queue;
    // The root's missing edges loop back to the root; its children keep fall-back 0 from the
    // vector's start.
    for (std::size_t c = 0; c < classes_; ++c) {
        auto& edge = next_[c];
        if (edge < 0) {
            edge = 0;
        } else {
            queue.push_back(edge);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto state = static_cast<std::size_t>(queue[head]);
        const auto back = static_cast<std::size_t>(fallBack[state]);
        // A state's chain of word endings goes to its fall-back when that ends a word, else on to
        // the fall-back's chain; e.g. with "ab" and "b", the state for "ab" links to the state for
        // "b".
        found_[state].next =
            found_[back].word >= 0 ? static_cast<std::int32_t>(back) : found_[back].next;
        for (std::size_t c = 0; c < classes_; ++c) {
            auto& edge = next_[state * classes_ + c];
            const std::int32_t viaBack = next_[back * classes_ + c];
            if (edge < 0) {
                edge = viaBack;
            } else {
                // A real edge's child falls back to where the parent's fall-back goes on the same
                // class.
                fallBack[static_cast<std::size_t>(edge)] = viaBack;
                queue.push_back(edge);
            }
        }
    }
}

void ExcludedWords::advance(Pass& scan, std::string_view bytes, bool endsPhrase) const {
    // Bit k of starts tells whether a character begins k bytes before the current end, bit 0 being
    // right after the byte just read; a word of length L that ends here counts only when bit L is
    // set. The loop stops at the first find.
    for (std::size_t i = 0; i < bytes.size() && scan.found < 0; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A byte that begins a character of two leaves the next one no start.
        const bool secondHalfNext = (scan.starts & 1) != 0 && byte >= 0x80;
        scan.starts = (scan.starts << 1) | (secondHalfNext ? 0 : 1);
        scan.state = static_cast<std::size_t>(next_[scan.state * classes_ + classOf_[byte]]);
        const bool end = endsPhrase && i + 1 == bytes.size();  // closes even a broken character
        if ((scan.starts & 1) == 0 && !end) {
            continue;  // no word ends inside a character
        }
        // The chain is walked from the current state, and the first word whose start is a boundary
        // wins.
        for (auto s = found_[scan.state].word >= 0 ? static_cast<std::int32_t>(scan.state)
                                                   : found_[scan.state].next;
             s >= 0; s = found_[static_cast<std::size_t>(s)].next) {
            const std::int32_t word = found_[static_cast<std::size_t>(s)].word;
            // This path serves only lists whose longest word is at most kShortWord bytes (findIn
            // checks), so the shift is by at most that.
            if (((scan.starts >> lengths_[static_cast<std::size_t>(word)]) & 1) != 0) {
                scan.found = word;
                break;
            }
        }
    }
}

std::optional<WordList::Position> ExcludedWords::findIn(std::string_view phrase,
                                                        std::size_t headLength) const {
    // A list with no positions finds nothing.
    if (lengths_.empty()) {
        return std::nullopt;
    }
    if (longest_ > kShortWord) {
        return findWithLongWords(phrase);
    }
    Pass scan;
    // A head is used only when it is shorter than the phrase; head_ and headPass_ keep the last
    // head and the pass over it, so calls that share a head scan it once.
    if (headLength > 0 && headLength < phrase.size()) {
        const std::string_view head = phrase.substr(0, headLength);
        if (head != head_) {
            head_.assign(head);
            headPass_ = passOver(head);
        }
        scan = headPass_;
        phrase.remove_prefix(headLength);
    }
    // The rest is scanned as the phrase's end, so its last byte closes even a broken character; a
    // word already found in the head leaves the loop unrun.
    advance(scan, phrase, true);
    return scan.found >= 0 ? std::optional<WordList::Position>(scan.found) : std::nullopt;
}

ExcludedWords::PassKey ExcludedWords::keyOf(const Pass& pass) const noexcept {
    if (pass.found >= 0) {
        // Every pass that has found a word shares one key past any state, since nothing read after
        // it changes the result.
        return {found_.size(), 0};
    }
    // A word that ends in the rest and begins in the head begins at most `depth_` bytes back.
    const std::size_t depth = depth_[pass.state];
    // Bits 0 to depth are kept, e.g. depth 2 gives the mask 0b111; from 63 up the whole history is
    // kept, which keeps the shift count below 64.
    const std::uint64_t inView = depth >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << depth) - 1;
    return {pass.state, pass.starts & inView};
}

std::optional<WordList::Position> ExcludedWords::findWithLongWords(std::string_view phrase) const {
    const std::size_t n = phrase.size();
    // starts_ is reused across calls; it marks each byte where a character begins, stepping by the
    // characterLength of each first byte.
    starts_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; i += characterLength(static_cast<unsigned char>(phrase[i]))) {
        starts_[i] = 1;
    }
    starts_[n] = 1;  // the end closes the last character, even a broken one
    std::size_t state = 0;
    for (std::size_t i = 0; i < n; ++i) {
        state = static_cast<std::size_t>(
            next_[state * classes_ + classOf_[static_cast<unsigned char>(phrase[i])]]);
        if (starts_[i + 1] == 0) {
            continue;  // no word ends inside a character
        }
        for (auto s = found_[state].word >= 0 ? static_cast<std::int32_t>(state)
                                              : found_[state].next;
             s >= 0; s = found_[static_cast<std::size_t>(s)].next) {
            const std::int32_t word = found_[static_cast<std::size_t>(s)].word;
            const std::size_t length = lengths_[static_cast<std::size_t>(word)];
            // A word that ends here is no longer than the trie depth reached, which is at most i +
            // 1, so this index never goes below 0.
            if (starts_[i + 1 - length] != 0) {
                return word;
            }
        }
    }
    // No word of the list both begins and ends on a boundary of the phrase.
    return std::nullopt;
}

}  // namespace quillmora
