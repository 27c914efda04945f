#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmora {

// What the tool says on standard error, one line behind its name.
void complain(std::string_view message);

// A file name as the user typed it, in quotes, for a message.
std::string quoted(const std::filesystem::path& path);

#ifdef _WIN32
// Wide text in a code page; a character it cannot hold becomes '?'.
std::string narrowed(std::wstring_view wide, unsigned codePage);
#endif

}  // namespace quillmora
