#include "core/SortedWords.h"

#include <algorithm>

#include "core/TextHash.h"

namespace quillmora {

std::uint64_t leadingBytes(std::string_view word) noexcept {
    std::uint64_t key = 0;
    const std::size_t n = std::min<std::size_t>(word.size(), 8);
    for (std::size_t k = 0; k < 8; ++k) {
        key = (key << 8) | (k < n ? static_cast<unsigned char>(word[k]) : 0U);
    }
    return key;
}

// Most comparisons of the sort are one comparison of the words' leading bytes.
std::vector<WordList::Position> positionsInByteOrder(const WordList& words) {
    struct Keyed {
        std::uint64_t key;
        WordList::Position position;
    };
    std::vector<Keyed> keyed(static_cast<std::size_t>(words.count()));
    for (WordList::Position p = 0; p < words.count(); ++p) {
        keyed[static_cast<std::size_t>(p)] = {leadingBytes(words.viewAt(p)), p};
    }
    std::sort(keyed.begin(), keyed.end(), [&words](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        const int order = words.viewAt(a.position).compare(words.viewAt(b.position));
        return order != 0 ? order < 0 : a.position < b.position;
    });
    std::vector<WordList::Position> order(keyed.size());
    std::transform(keyed.begin(), keyed.end(), order.begin(),
                   [](const Keyed& k) { return k.position; });
    return order;
}

SortedWords::SortedWords(const WordList& words)
    : words_(words),
      order_(positionsInByteOrder(words)),
      slots_(IndexTable::slotsFor(order_.size())) {
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const std::string_view word = words.viewAt(order_[k]);
        if (k > 0 && word == words.viewAt(order_[k - 1])) {
            equalItems_ = true;
            continue;  // the first of equal words stands for all of them
        }
        IndexTable::place(slots_.items(), IndexTable::slotFor(order_[k], hashText(word)));
    }
}

std::span<const SortedWords::Position> SortedWords::startingWith(std::string_view prefix) const {
    const auto begin = std::partition_point(order_.begin(), order_.end(),
                                            [&](Position p) { return words_.viewAt(p) < prefix; });
    const auto end = std::partition_point(
        begin, order_.end(), [&](Position p) { return words_.viewAt(p).starts_with(prefix); });
    return {begin, end};
}

SortedWords::Position SortedWords::find(std::string_view text) const {
    return IndexTable::find(slots_.items(), text, hashText(text),
                            [this](Position p) { return words_.viewAt(p); });
}

}  // namespace quillmora
