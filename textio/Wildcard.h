#pragma once

#include <filesystem>

namespace quillmora::native {

// A name with * or ? is a pattern a search matches, never the name of a file to open.
inline bool hasWildcard(const std::filesystem::path::string_type& name) {
    constexpr std::filesystem::path::value_type kWildcards[] = {'*', '?', '\0'};
    return name.find_first_of(kWildcards) != std::filesystem::path::string_type::npos;
}

}  // namespace quillmora::native
