#include "core/PrefixForest.h"

#include <algorithm>

#include "core/SortedWords.h"

namespace quillmora {

PrefixForest::PrefixForest(const WordList& words)
    : words_(words),
      order_(positionsInByteOrder(words)),
      leadingBytes_(order_.size()),
      parents_(order_.size(), kNone),
      treeOfPosition_(order_.size(), kNone),
      indexOf_(order_.size()) {
    // In byte order the words that are prefixes of the current one are still on the stack, the
    // longest on top.
    std::vector<std::int32_t> open;
    std::vector<std::uint32_t> depth(order_.size(), 0);
    for (std::size_t k = 0; k < order_.size(); ++k) {
        indexOf_[static_cast<std::size_t>(order_[k])] = k;
        const std::string_view word = words.viewAt(order_[k]);
        leadingBytes_[k] = leadingBytes(word);
        while (!open.empty() && !word.starts_with(viewAt(open.back()))) {
            open.pop_back();
        }
        if (open.empty()) {
            // A root: it begins a tree when the next word extends it.
            if (k + 1 < order_.size() && words.viewAt(order_[k + 1]).starts_with(word)) {
                trees_.push_back({k, k + 1, 0});
            }
        } else {
            // The root at the bottom of the stack began the last tree.
            parents_[k] = open.back();
            depth[k] = depth[static_cast<std::size_t>(open.back())] + 1;
            trees_.back().end = k + 1;
            trees_.back().ancestorPairs += depth[k];
        }
        open.push_back(static_cast<std::int32_t>(k));
    }
    for (std::size_t t = 0; t < trees_.size(); ++t) {
        for (std::size_t k = trees_[t].begin; k < trees_[t].end; ++k) {
            treeOfPosition_[static_cast<std::size_t>(order_[k])] = static_cast<std::int32_t>(t);
        }
    }
}

std::int32_t PrefixForest::lastAtOrBefore(std::string_view text) const {
    // The words' leading bytes narrow the search to the words that begin like the text; only
    // those are compared byte by byte.
    const std::uint64_t key = leadingBytes(text);
    const auto begin = std::lower_bound(leadingBytes_.begin(), leadingBytes_.end(), key);
    const auto end = std::upper_bound(begin, leadingBytes_.end(), key);
    const auto first = static_cast<std::size_t>(begin - leadingBytes_.begin());
    const auto after = std::partition_point(
        order_.begin() + static_cast<std::ptrdiff_t>(first),
        order_.begin() + static_cast<std::ptrdiff_t>(end - leadingBytes_.begin()),
        [&](Position p) { return words_.viewAt(p) <= text; });
    return static_cast<std::int32_t>(after - order_.begin()) - 1;
}

}  // namespace quillmora
