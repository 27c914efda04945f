#pragma once

#include <string_view>

namespace quillmora {

// Two words read as the one text they join into, compared with a text without being joined:
// tables that name a phrase by its two words keep no phrase.
struct JoinedWords {
    std::string_view first;
    std::string_view second;

    bool operator==(std::string_view text) const noexcept {
        return text.size() == first.size() + second.size() && text.starts_with(first) &&
               text.substr(first.size()) == second;
    }
};

}  // namespace quillmora
