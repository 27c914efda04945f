#include "cli/Complaint.h"

#include <cstdio>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace quillmora {

void complain(std::string_view message) {
    std::fprintf(stderr, "quillmora-cli: %.*s\n", static_cast<int>(message.size()), message.data());
}

#ifdef _WIN32
std::string narrowed(std::wstring_view wide, unsigned codePage) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}
#endif

std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";  // built up in steps: GCC 12 warns falsely on "'" + string
#ifdef _WIN32
    // The console shows the ANSI code page; path::string() would throw on what it cannot hold.
    text += narrowed(path.native(), CP_ACP);
#else
    text += path.native();
#endif
    text += '\'';
    return text;
}

}  // namespace quillmora
