// A Sequential or Random run on fuzzed lists, by every road, against the run as the rules state
// it: a scan of the combined list for every candidate. The roads: the program's run with the
// duplicates worked out within the bound, exactly, or by the trees' tables, and the streamed run
// of quillmora-cli with each of the three.
//
// Input: byte 0 picks the rules (bit 0: long-tail word first, bit 1: Random); the rest is split
// at '\n' into words, and a word "|" ends the main words, a second one the long-tail words;
// the words after it are the combined list's items before the run. At most 48 words a list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Combination.h"
#include "core/PhraseStream.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace quillmora;
using Words = std::vector<std::string>;

std::vector<std::string> scanRun(const Words& mainWords, const Words& longTailWords, Words combined,
                                 CombineRules rules) {
    const bool mainFirst = rules.order == CombineOrder::MainFirst;
    auto offer = [&combined](const std::string& candidate) {
        if (candidate.empty()) {
            return;
        }
        for (const auto& item : combined) {
            if (item == candidate) {
                return;
            }
        }
        combined.push_back(candidate);
    };
    const auto l = static_cast<std::int32_t>(longTailWords.size());
    RandomIndexSource source([] { return 5U; });
    if (rules.mode == CombineMode::Random) {
        source.seedFromClock();
        for (const auto& m : mainWords) {
            const auto r = source.draw(0, l - 1);
            const std::string t = r < l ? longTailWords[static_cast<std::size_t>(r)] : "";
            offer(mainFirst ? m + t : t + m);
        }
    } else {
        for (const auto& m : mainWords) {
            for (const auto& t : longTailWords) {
                offer(mainFirst ? m + t : t + m);
            }
        }
    }
    return combined;
}

WordList listOf(const Words& words) {
    WordList list;
    for (const auto& w : words) {
        list.append(w);
    }
    return list;
}

Words itemsOf(const WordList& list) {
    Words items;
    for (WordList::Position p = 0; p < list.count(); ++p) {
        items.push_back(list.itemAt(p));
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const CombineRules rules{
        (data[0] & 2) != 0 ? CombineMode::Random : CombineMode::Sequential,
        (data[0] & 1) != 0 ? CombineOrder::LongTailFirst : CombineOrder::MainFirst};
    std::vector<Words> lists(3);
    std::size_t list = 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t begin = 0; begin <= rest.size();) {
        std::size_t end = rest.find('\n', begin);
        if (end == std::string_view::npos) {
            end = rest.size();
        }
        const std::string_view word = rest.substr(begin, end - begin);
        if (word == "|" && list < 2) {
            ++list;
        } else if (lists[list].size() < 48) {
            lists[list].emplace_back(word);
        }
        begin = end + 1;
    }
    const Words expected = scanRun(lists[0], lists[1], lists[2], rules);
    const WordList mainWords = listOf(lists[0]);
    const WordList longTailWords = listOf(lists[1]);
    for (const auto work :
         {SequentialDuplicates::TreeWork::Bounded, SequentialDuplicates::TreeWork::Exact,
          SequentialDuplicates::TreeWork::Tables}) {
        WordList combined = listOf(lists[2]);
        RandomIndexSource source([] { return 5U; });
        runCombination(
            mainWords, longTailWords, combined, rules, source, [] { return RunDecision::Continue; },
            [](const WordList&) {}, work);
        FUZZ_CHECK(itemsOf(combined) == expected);
        for (const auto& item : expected) {
            FUZZ_CHECK(combined.contains(item));
        }
        if (lists[2].empty()) {
            std::string lines;
            RandomIndexSource streamSource([] { return 5U; });
            streamCombination(
                mainWords, longTailWords, rules, streamSource, "\n",
                [](std::uint64_t) { return RunDecision::Continue; },
                [&lines](std::string_view block) {
                    lines.append(block);
                    return RunDecision::Continue;
                },
                work);
            std::string expectedLines;
            for (const auto& phrase : expected) {
                expectedLines += phrase;
                expectedLines += '\n';
            }
            FUZZ_CHECK(lines == expectedLines);
        }
    }
    return 0;
}
