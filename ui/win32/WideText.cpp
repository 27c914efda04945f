/*
 * Converts text for the Windows API between UTF-16 and either UTF-8 or code page 936 bytes. Each
 * direction takes two calls: one to learn the needed length and one to fill a string of that size.
 */
#include "ui/win32/WideText.h"

#include <windows.h>

#include <limits>

namespace quillmora::win32 {
namespace {

constexpr UINT kCodePage936 = 936;

// The API takes int lengths, so a longer input is capped at INT_MAX and only that much is
// converted.
int clampedLength(std::size_t size) {
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(size);
}

std::wstring toWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = clampedLength(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    // A failed size query gives an empty string.
    if (needed <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

}  // namespace

std::wstring wideFromUtf8(std::string_view utf8) {
    return toWide(CP_UTF8, utf8);
}

std::wstring wideFromText(std::string_view cp936) {
    return toWide(kCodePage936, cp936);
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = clampedLength(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace quillmora::win32
