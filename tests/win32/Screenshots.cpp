// win32_screenshots <folder> [suffix] plays a short story on the real windows and writes each
// window as the screen shows it, frame included, to <folder>/win32-<window><suffix>.bmp: the
// main window, the import window, the rules window, the input box of "添加" and the main window
// with the context menu of a list box open (win32-menu). Run it under
// Wine with a display; script/windows/screenshots.sh turns the bitmaps into PNG files.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/stories/StoryDriver.h"
#include "tests/stories/Win32PopupMenu.h"
#include "ui/ImportWindowControls.h"
#include "ui/MainWindowControls.h"
#include "ui/RulesWindowControls.h"
#include "ui/win32/WideText.h"

using namespace quillmora;
using namespace quillmora::stories;

namespace {

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

// The top-level window of this thread with that caption, shown or not yet shown.
HWND windowCaptioned(const std::string& caption) {
    Search search{win32::wideFromUtf8(caption)};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM into) -> BOOL {
            auto* s = reinterpret_cast<Search*>(into);
            wchar_t text[128] = {};
            GetWindowTextW(window, text, 128);
            if (s->caption == text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void redraw(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The windows' pixels, each read back from what it drew, frame included, in one picture that
// holds them all at their places on the screen, later ones over earlier ones; written as a
// 24-bit bottom-up BMP file.
bool writeBitmap(const std::vector<HWND>& windows, const std::filesystem::path& file) {
    RECT area{};
    for (const HWND window : windows) {
        if (!IsWindowVisible(window)) {
            ShowWindow(window, SW_SHOWNORMAL);  // a dialog shows itself once its queue is idle
        }
        redraw(window);
        RECT place{};
        GetWindowRect(window, &place);
        UnionRect(&area, &area, &place);
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int stride = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&header),
                                            DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    bool copied = true;
    for (const HWND window : windows) {
        RECT place{};
        GetWindowRect(window, &place);
        const HDC source = GetWindowDC(window);
        copied =
            BitBlt(memory, place.left - area.left, place.top - area.top, place.right - place.left,
                   place.bottom - place.top, source, 0, 0, SRCCOPY) != FALSE &&
            copied;
        ReleaseDC(window, source);
    }
    GdiFlush();
    std::ofstream out(file, std::ios::binary);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(stride * height);
    out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    std::printf("%s: %d x %d\n", file.filename().string().c_str(), width, height);
    return copied && out.good();
}

int takeScreenshots(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: win32_screenshots <folder> [suffix]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string suffix = argc > 2 ? argv[2] : "";
    std::filesystem::create_directories(folder);
    bool allWritten = true;
    // Writes win32-<name><suffix>.bmp of the window with that caption.
    const auto write = [&](const std::string& name, const std::string& caption) {
        const HWND window = windowCaptioned(caption);
        allWritten = window != nullptr &&
                     writeBitmap({window}, folder / ("win32-" + name + suffix + ".bmp")) &&
                     allWritten;
    };
    const auto shoot = [&write](const WindowName& window) {
        return [&write, window](const Screen& s) {
            write(std::string(window.role), s.windowCaption(window));
        };
    };

    auto driver = makeStoryDriver();
    StoryDriver& d = *driver;
    d.check(shoot(mainWindow));
    d.click(mainWindow.batchImport);
    d.check(shoot(importWindow));
    d.pressEscape(importWindow);
    d.click(mainWindow.combineRules);
    d.check(shoot(rulesWindow));
    d.pressEscape(rulesWindow);
    d.click(mainWindow.addMainWord);
    d.check([&write](const Screen&) { write("input", "添加词语"); });
    d.answerInputBox(std::nullopt);
    // The context menu of the long-tail list, on the row the right click selected.
    d.copyElsewhere("北京\n上海\n广州\n深圳");
    d.pressListKey(mainWindow.mainWords, ListKey::Paste);
    d.copyElsewhere("旅游攻略\n天气预报\n美食推荐");
    d.pressListKey(mainWindow.longTailWords, ListKey::Paste);
    d.rightClick(mainWindow.longTailWords, 1);
    d.check([&](const Screen& s) {
        const HWND window = windowCaptioned(s.windowCaption(mainWindow));
        const HWND menu = openPopupMenu();
        allWritten = window != nullptr && menu != nullptr &&
                     writeBitmap({window, menu}, folder / ("win32-menu" + suffix + ".bmp")) &&
                     allWritten;
    });
    d.answerContextMenu(std::nullopt);
    d.pressEscape(mainWindow);
    d.run();
    return allWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return takeScreenshots(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "win32_screenshots: %s\n", error.what());
        return 1;
    }
}
