// A list box that grows shows what a list box drawn afresh at its final size shows: rows added
// at the end are drawn without the whole box being drawn again, so the pixels are compared.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/MainWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/win32/Win32Platform.h"

namespace quillmora::win32 {
namespace {

constexpr std::string_view kBox = mainWindow.combined.name;

struct Growth {
    const char* name;
    int before;
    int after;
    WordList::Position selected = WordList::kNoSelection;
    int topRow = 0;
};

WordList words(int count) {
    WordList list;
    for (int i = 0; i < count; ++i) {
        list.append("row" + std::to_string(i));
    }
    return list;
}

// The box with its frame and scroll bar, as drawn so far: nothing is invalidated first.
std::vector<std::uint32_t> pixelsOf(HWND box) {
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT area{};
    GetWindowRect(box, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC source = GetWindowDC(box);
    const HDC memory = CreateCompatibleDC(source);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(box, source);
    return pixels;
}

class ListRefresh : public ::testing::TestWithParam<Growth> {
  protected:
    // Shows the main window with `list` in the combined box, selected and scrolled as asked.
    WindowId show(const WordList& list, const Growth& growth) {
        const WindowId window = platform_.createWindow(mainWindowDeclaration(), WindowOwner::None);
        platform_.showWindow(window);
        platform_.showList(window, kBox, list);
        SendMessageW(platform_.controlHandle(window, kBox), LB_SETTOPINDEX,
                     static_cast<WPARAM>(growth.topRow), 0);
        platform_.pumpEvents();
        return window;
    }

    Win32Platform platform_{GetModuleHandleW(nullptr)};
};

TEST_P(ListRefresh, AGrownBoxShowsWhatABoxMadeAtThatSizeShows) {
    const Growth growth = GetParam();
    WordList grown = words(growth.before);
    grown.select(growth.selected);
    const WindowId growing = show(grown, growth);
    for (int i = growth.before; i < growth.after; ++i) {
        grown.append("row" + std::to_string(i));
        if (i % 7 == 0 || i + 1 == growth.after) {  // a refresh now and then, as a run does
            platform_.refreshList(growing, kBox);
            platform_.pumpEvents();
        }
    }
    const HWND grownBox = platform_.controlHandle(growing, kBox);
    ASSERT_EQ(SendMessageW(grownBox, LB_GETCOUNT, 0, 0), growth.after);
    EXPECT_EQ(SendMessageW(grownBox, LB_GETTOPINDEX, 0, 0), growth.topRow);
    EXPECT_EQ(SendMessageW(grownBox, LB_GETCURSEL, 0, 0), growth.selected);
    const auto grownPixels = pixelsOf(grownBox);
    platform_.destroyWindow(growing);

    WordList whole = words(growth.after);
    whole.select(growth.selected);
    const WindowId made = show(whole, growth);
    const HWND madeBox = platform_.controlHandle(made, kBox);
    const auto madePixels = pixelsOf(madeBox);
    // What the box is when all of it is drawn afresh.
    RedrawWindow(madeBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    const auto redrawnPixels = pixelsOf(madeBox);
    platform_.destroyWindow(made);
    EXPECT_TRUE(madePixels == redrawnPixels) << "a box made at its size shows other pixels";
    EXPECT_TRUE(grownPixels == redrawnPixels) << "the grown box shows other pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Growths, ListRefresh,
    ::testing::Values(Growth{"NewRowsInView", 3, 9}, Growth{"ScrollBarComes", 10, 80},
                      Growth{"ThumbShrinks", 100, 3000}, Growth{"SelectionKept", 100, 400, 2},
                      Growth{"ScrolledDown", 100, 900, WordList::kNoSelection, 40}),
    [](const auto& parameter) { return std::string(parameter.param.name); });

}  // namespace
}  // namespace quillmora::win32
