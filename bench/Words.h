#pragma once

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "KeywordVocabulary.h"
#include "core/WordList.h"

namespace quillmora::bench {

// Words as a marketer's lists hold them: GBK Chinese words of 2 to 6 characters, one in ten
// ASCII, and, when asked, some words that extend another word (a prefix among the words).
inline std::vector<std::string> makeWords(std::size_t count, std::uint32_t seed,
                                          double extensionShare = 0.0) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto chinese = [&](int characters) {
        std::string w;
        for (int i = 0; i < characters; ++i) {
            w.push_back(static_cast<char>(pick(0xB0, 0xD6)));
            w.push_back(static_cast<char>(pick(0xA1, 0xFE)));
        }
        return w;
    };
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    while (words.size() < count) {
        std::string w;
        const double roll = std::uniform_real_distribution<double>(0, 1)(random);
        if (!words.empty() && roll < extensionShare) {
            w = words[random() % words.size()] + chinese(pick(1, 2));
        } else if (roll < extensionShare + 0.1) {
            for (int i = pick(3, 10); i > 0; --i) {
                w.push_back(static_cast<char>(pick('a', 'z')));
            }
        } else {
            w = chinese(pick(2, 6));
        }
        if (seen.insert(w).second) {
            words.push_back(std::move(w));
        }
    }
    return words;
}

// GBK words of exactly three characters: none extends another.
inline std::vector<std::string> fixedWidthWords(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    while (words.size() < count) {
        std::string w;
        for (int i = 0; i < 3; ++i) {
            w.push_back(static_cast<char>(pick(0xB0, 0xD6)));
            w.push_back(static_cast<char>(pick(0xA1, 0xFE)));
        }
        if (seen.insert(w).second) {
            words.push_back(std::move(w));
        }
    }
    return words;
}

// 主0, 主1, ...: 主1 is a prefix of 主10 to 主19, 主100 to 主199 and so on.
inline std::vector<std::string> numberedWords(std::size_t count) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back("\xD6\xF7" + std::to_string(i));
    }
    return words;
}

// a, aa, aaa, ...
inline std::vector<std::string> chainWords(std::size_t count) {
    std::vector<std::string> words;
    for (std::size_t i = 1; i <= count; ++i) {
        words.emplace_back(i, 'a');
    }
    return words;
}

// Chinese city, product and modifier keywords as bench/compare-python.py makes them: in the main
// list cities and products with their longer forms (北京, 北京旅游, 手机, 手机壳), about 40 % of
// them extending another; in the long-tail list modifiers and product + modifier, so that some
// pairs give the same phrase (北京 + 旅游攻略 and 北京旅游 + 攻略).
struct KeywordLists {
    std::vector<std::string> mainWords;
    std::vector<std::string> longTailWords;
};

inline KeywordLists keywordLists(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto any = [&random](const auto& words) {
        return std::string(words[random() % std::size(words)]);
    };
    auto chinese = [&random](int characters) {
        std::string w;
        for (int i = 0; i < characters; ++i) {
            w.push_back(static_cast<char>(0xB0 + random() % 0x27));
            w.push_back(static_cast<char>(0xA1 + random() % 0x5E));
        }
        return w;
    };
    auto roll = [&random] { return std::uniform_real_distribution<double>(0, 1)(random); };
    auto distinct = [](std::size_t n, const auto& make) {
        std::vector<std::string> words;
        std::unordered_set<std::string> seen;
        while (words.size() < n) {
            std::string w = make(words.size());
            if (seen.insert(w).second) {
                words.push_back(std::move(w));
            }
        }
        return words;
    };
    KeywordLists lists;
    lists.mainWords = distinct(count, [&](std::size_t made) {
        if (made < std::size(kCities)) {
            return std::string(kCities[made]);
        }
        if (made < std::size(kCities) + std::size(kProducts)) {
            return std::string(kProducts[made - std::size(kCities)]);
        }
        const double r = roll();
        const std::string city = any(kCities);
        const std::string product = any(kProducts);
        if (r < 0.25) {
            return city + product;
        }
        if (r < 0.30) {
            return city + any(kPlaceSuffixes) + product;
        }
        if (r < 0.37) {
            return product + any(kModifiers);
        }
        if (r < 0.42) {
            return city + product + any(kModifiers);
        }
        if (r < 0.47) {
            return any(kModifiers) + product;
        }
        return chinese(3 + static_cast<int>(random() % 3));
    });
    lists.longTailWords = distinct(count, [&](std::size_t made) {
        if (made < std::size(kModifiers)) {
            return std::string(kModifiers[made]);
        }
        const double r = roll();
        if (r < 0.30) {
            return any(kModifiers);
        }
        if (r < 0.45) {
            return any(kProducts) + any(kModifiers);
        }
        if (r < 0.55) {
            return any(kModifiers) + any(kModifiers);
        }
        return chinese(2 + static_cast<int>(random() % 3));
    });
    std::shuffle(lists.mainWords.begin(), lists.mainWords.end(), random);
    std::shuffle(lists.longTailWords.begin(), lists.longTailWords.end(), random);
    return lists;
}

inline WordList listOf(const std::vector<std::string>& words) {
    WordList list;
    for (const auto& w : words) {
        list.append(w);
    }
    return list;
}

// Words joined by CR LF until the text holds at least `bytes` bytes.
inline std::string makeWordFile(std::size_t bytes, std::uint32_t seed) {
    const auto words = makeWords(1 << 20, seed);
    std::string text;
    text.reserve(bytes + 64);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += words[i % words.size()];
        text += "\r\n";
    }
    return text;
}

}  // namespace quillmora::bench
