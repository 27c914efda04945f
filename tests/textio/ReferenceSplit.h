#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmora::testing {

// The split done the slow, obvious way, one position and one step at a time, so that the fast
// `splitText` has something plain to be checked against: by the split's tests and fuzz targets.
// `endsInTail`, when given, says whether the last piece runs to the end of the text rather than
// ending at a separator.
inline std::vector<std::string> referenceSplit(std::string_view text, std::string_view separator,
                                               bool* endsInTail = nullptr) {
    if (endsInTail != nullptr) {
        *endsInTail = !text.empty() && separator.empty();
    }
    const std::size_t n = text.size();
    const std::size_t m = separator.size();
    std::vector<std::string> pieces;
    if (n == 0) {
        return pieces;
    }
    if (m == 0) {
        return {std::string(text)};
    }
    std::size_t start = 0;
    std::size_t pos = 0;
    std::size_t remaining = n;
    while (remaining >= m) {
        if (text.substr(pos, m) == separator) {
            pieces.emplace_back(text.substr(start, pos - start));
            pos += m;
            remaining -= m;
            start = pos;
        } else if (static_cast<unsigned char>(text[pos]) >= 0x80) {
            if (pos == n - 1) {
                break;  // a lead byte with nothing after it: the tail piece keeps it
            }
            pos += 2;
            remaining -= 2;
        } else {
            pos += 1;
            remaining -= 1;
        }
    }
    if (start < n) {
        pieces.emplace_back(text.substr(start));
        if (endsInTail != nullptr) {
            *endsInTail = true;
        }
    }
    return pieces;
}

}  // namespace quillmora::testing
