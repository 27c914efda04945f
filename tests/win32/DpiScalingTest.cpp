// The windows at another DPI: each is created at the system's DPI, then told that it moved to a
// 150 % monitor (the message Windows sends a per-monitor aware window), and every control's
// place, size, font and picture must then be the declared one scaled by 1.5.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/ImportWindow.h"
#include "ui/MainWindow.h"
#include "ui/RulesWindow.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Platform.h"

namespace quillmora::win32 {
namespace {

constexpr UINT kForcedDpi = 144;

struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the control is, relative to the client area of its window.
Place placeOf(HWND control) {
    RECT area{};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

int fontHeight(HWND control) {
    auto* const font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW described{};
    GetObjectW(font, sizeof described, &described);
    return std::abs(described.lfHeight);
}

int iconWidth(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

struct Before {
    int fontHeight = 0;
    int itemHeight = 0;
};

class DpiScaling : public ::testing::TestWithParam<WindowDeclaration (*)()> {};

TEST_P(DpiScaling, EveryControlScalesWithTheWindowsDpi) {
    const WindowDeclaration declaration = GetParam()();
    Win32Platform platform(GetModuleHandleW(nullptr));
    const WindowId window = platform.createWindow(declaration, WindowOwner::None);
    ASSERT_NE(window, kNoWindow);
    const HWND frame = platform.windowHandle(window);
    const UINT startDpi = windowDpi(frame);

    std::vector<Before> before;
    for (const ControlDeclaration& control : declaration.controls) {
        const HWND handle = platform.controlHandle(window, control.name);
        before.push_back(
            {fontHeight(handle), static_cast<int>(SendMessageW(handle, LB_GETITEMHEIGHT, 0, 0))});
    }

    const int width = scaled(declaration.outerWidth, kForcedDpi);
    const int height = scaled(declaration.outerHeight, kForcedDpi);
    RECT suggested{40, 30, 40 + width, 30 + height};
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(kForcedDpi, kForcedDpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(frame, &outer);
    EXPECT_EQ(outer.right - outer.left, width);
    EXPECT_EQ(outer.bottom - outer.top, height);

    // The title bar's icon, drawn at the size the system gives it at that DPI.
    auto* smallIcon = reinterpret_cast<HICON>(SendMessageW(frame, WM_GETICON, ICON_SMALL, 0));
    if (smallIcon == nullptr) {
        smallIcon = reinterpret_cast<HICON>(GetClassLongPtrW(frame, GCLP_HICONSM));
    }
    EXPECT_EQ(iconWidth(smallIcon), GetSystemMetricsForDpi(SM_CXSMICON, kForcedDpi));

    for (std::size_t i = 0; i < declaration.controls.size(); ++i) {
        const ControlDeclaration& declared = declaration.controls[i];
        SCOPED_TRACE(declaration.role + " " + declared.name);
        const HWND handle = platform.controlHandle(window, declared.name);
        int left = declared.x;
        int top = declared.y;
        for (const ControlDeclaration& parent : declaration.controls) {
            if (parent.name == declared.parent) {
                left += parent.x;
                top += parent.y;
            }
        }
        const Place place = placeOf(handle);
        EXPECT_EQ(place.left, scaled(left, kForcedDpi));
        EXPECT_EQ(place.top, scaled(top, kForcedDpi));
        EXPECT_EQ(place.width, scaled(declared.width, kForcedDpi));
        if (declared.kind == ControlKind::ComboBox) {
            // Its field is as high as its font asks; the declared height is the dropped list's.
            // Windows measures the dropped box from the field's top, Wine its list alone.
            RECT dropped{};
            SendMessageW(handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            const int droppedHeight = dropped.bottom - dropped.top;
            const int expected = scaled(declared.droppedHeight, kForcedDpi);
            EXPECT_TRUE(droppedHeight == expected || droppedHeight + place.height == expected)
                << droppedHeight << " + field " << place.height << " against " << expected;
        } else {
            EXPECT_EQ(place.height, scaled(declared.height, kForcedDpi));
        }

        if (declared.font && declared.font->pixelHeight > 0) {
            EXPECT_EQ(fontHeight(handle), scaled(declared.font->pixelHeight, kForcedDpi));
        } else {
            // The system's GUI font at the new DPI: its height follows the DPI, give or take the
            // rounding of a point size to pixels.
            EXPECT_NEAR(fontHeight(handle),
                        before[i].fontHeight * static_cast<double>(kForcedDpi) / startDpi, 1.0);
        }
        if (declared.kind == ControlKind::ListBox) {
            EXPECT_NEAR(static_cast<double>(SendMessageW(handle, LB_GETITEMHEIGHT, 0, 0)),
                        before[i].itemHeight * static_cast<double>(kForcedDpi) / startDpi, 2.0);
        }
        if (declared.kind == ControlKind::PictureBox) {
            // Drawn at that size from the icon, not stretched from 32 pixels.
            EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(SendMessageW(handle, STM_GETICON, 0, 0))),
                      scaled(declared.width, kForcedDpi));
        }
    }
    platform.destroyWindow(window);
}

// The manifest asks for it: without it the system would stretch the 96 DPI windows, blurred.
TEST(DpiAwareness, TheProgramIsPerMonitorAware) {
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

INSTANTIATE_TEST_SUITE_P(Windows, DpiScaling,
                         ::testing::Values(&mainWindowDeclaration, &importWindowDeclaration,
                                           &rulesWindowDeclaration),
                         [](const auto& parameter) { return parameter.param().role; });

}  // namespace
}  // namespace quillmora::win32
