#include "ui/win32/ListBox.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "ui/win32/Dpi.h"
#include "ui/win32/WideText.h"

namespace quillmora::win32 {
namespace {

constexpr UINT_PTR kSubclass = 0x4C42;
// Ctrl+C and Ctrl+V as the keyboard translates them.
constexpr WPARAM kCtrlC = 0x03;
constexpr WPARAM kCtrlV = 0x16;

// Where the box's reports go. The control's name is a copy: a report may destroy the window
// and the box with it (a nested loop runs inside it), so nothing of the box is touched after.
struct Reporter {
    PlatformEvents& sink;
    WindowId window;
    std::string control;

    void menuAt(POINT at) const {
        sink.contextMenuRequested(window, control, ControlPoint{at.x, at.y});
    }
};

bool keyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Del, the copy keys and the paste keys.
std::optional<ListKey> listKey(UINT message, WPARAM key) {
    if (message == WM_KEYDOWN) {
        if (key == VK_DELETE) {
            return ListKey::Delete;
        }
        if (key == VK_INSERT && keyDown(VK_CONTROL)) {
            return ListKey::Copy;
        }
        if (key == VK_INSERT && keyDown(VK_SHIFT)) {
            return ListKey::Paste;
        }
    } else if (message == WM_CHAR) {
        if (key == kCtrlC) {
            return ListKey::Copy;
        }
        if (key == kCtrlV) {
            return ListKey::Paste;
        }
    }
    return std::nullopt;
}

// The menu key and Shift+F10 going down.
bool opensMenu(UINT message, WPARAM key) {
    return (message == WM_KEYDOWN && key == VK_APPS) ||
           (message == WM_SYSKEYDOWN && key == VK_F10 && keyDown(VK_SHIFT));
}

// The same keys going up: the menu came with the key going down, and the system would open
// another on its way up.
bool releasesMenuKey(UINT message, WPARAM key) {
    return (message == WM_KEYUP || message == WM_SYSKEYUP) &&
           (key == VK_APPS || (key == VK_F10 && keyDown(VK_SHIFT)));
}

// Where a menu opened from the keyboard goes: below the selected row, or at the top.
POINT keyboardMenuPlace(HWND box) {
    const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
    RECT row{};
    RECT area{};
    GetClientRect(box, &area);
    if (selected != LB_ERR &&
        SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(&row)) != LB_ERR &&
        row.bottom > area.top && row.top < area.bottom) {
        return {row.left, std::min(row.bottom, area.bottom)};
    }
    return {0, 0};
}

// Where the menu of WM_CONTEXTMENU goes: at the pointer, or as from the keyboard.
POINT contextMenuPlace(HWND box, LPARAM screenPoint) {
    if (screenPoint == -1) {
        return keyboardMenuPlace(box);
    }
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(box, &at);
    return at;
}

// The row under the pointer is selected first, so that the menu acts on it.
void selectRowUnder(HWND box, LPARAM point, const Reporter& report) {
    SetFocus(box);
    const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit) == 0 && SendMessageW(box, LB_GETCURSEL, 0, 0) != LOWORD(hit)) {
        SendMessageW(box, LB_SETCURSEL, LOWORD(hit), 0);
        report.sink.selectionChanged(report.window, report.control,
                                     static_cast<WordList::Position>(LOWORD(hit)));
    }
}

// The files of a drop, in the order the drag gave them; the drop is finished.
std::vector<std::filesystem::path> droppedFiles(HDROP drop) {
    std::vector<std::filesystem::path> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
        if (!name.empty()) {
            files.emplace_back(name);
        }
    }
    DragFinish(drop);
    return files;
}

// A disabled box, or one in a disabled window, takes no drop.
void reportDrop(HWND box, HDROP drop, const Reporter& report) {
    const std::vector<std::filesystem::path> files = droppedFiles(drop);
    if (!files.empty() && IsWindowEnabled(box) && IsWindowEnabled(GetAncestor(box, GA_ROOT))) {
        report.sink.filesDropped(report.window, report.control, files);
    }
}

int lineHeight(HWND control, HFONT font) {
    const HDC context = GetDC(control);
    const HGDIOBJ old = SelectObject(context, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, old);
    ReleaseDC(control, context);
    return metrics.tmHeight;
}

bool sameThumb(const SCROLLBARINFO& a, const SCROLLBARINFO& b) {
    return a.xyThumbTop == b.xyThumbTop && a.xyThumbBottom == b.xyThumbBottom;
}

bool sameBar(const SCROLLBARINFO& a, const SCROLLBARINFO& b) {
    return a.rgstate[0] == b.rgstate[0] && EqualRect(&a.rcScrollBar, &b.rcScrollBar) != FALSE;
}

SCROLLBARINFO scrollBarOf(HWND box) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(box, OBJID_VSCROLL, &bar);
    return bar;
}

// After rows were only added at the end, with the same row selected and nothing else waiting to
// be drawn: what changed on the screen is drawn again, the new rows in view and the scroll bar
// if its thumb moved. A run adds rows before every pump, and drawing the whole box and its
// scroll bar each time took longer than the run itself under Wine.
void redrawAddedRows(HWND box, LRESULT shownCount, const SCROLLBARINFO& before) {
    const SCROLLBARINFO after = scrollBarOf(box);
    if (!sameBar(before, after)) {
        // The scroll bar came: the rows are narrower now.
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return;
    }
    if (!sameThumb(before, after)) {
        // The scroll bar alone: the frame part of an update region is drawn by WM_NCPAINT.
        RECT bar = after.rcScrollBar;
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&bar), 2);
        RedrawWindow(box, &bar, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
    RECT firstNew{};
    RECT area{};
    GetClientRect(box, &area);
    if (SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(shownCount),
                     reinterpret_cast<LPARAM>(&firstNew)) != LB_ERR &&
        firstNew.top < area.bottom) {
        area.top = std::max(area.top, firstNew.top);
        InvalidateRect(box, &area, TRUE);
    }
}

}  // namespace

ListBox::ListBox(HWND box, WindowId window, std::string control,
                 std::function<PlatformEvents*()> events)
    : box_(box), window_(window), control_(std::move(control)), events_(std::move(events)) {
    SetWindowSubclass(box_, &ListBox::procedure, kSubclass, reinterpret_cast<DWORD_PTR>(this));
}

ListBox::~ListBox() {
    if (box_ != nullptr && IsWindow(box_)) {
        RemoveWindowSubclass(box_, &ListBox::procedure, kSubclass);
    }
}

void ListBox::show(const WordList& list) {
    list_ = &list;
    refresh();
}

void ListBox::refresh() {
    const HWND box = box_;
    const auto count = list_ != nullptr ? list_->count() : 0;
    const auto selection = list_ != nullptr ? list_->selection() : -1;
    const LRESULT shownCount = SendMessageW(box, LB_GETCOUNT, 0, 0);
    const LRESULT top = SendMessageW(box, LB_GETTOPINDEX, 0, 0);
    if (shownCount == count) {
        if (SendMessageW(box, LB_GETCURSEL, 0, 0) != selection) {
            SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
            SendMessageW(box, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
        }
        InvalidateRect(box, nullptr, FALSE);
        return;
    }
    const bool onlyAdded = count > shownCount && shownCount > 0 && IsWindowVisible(box) &&
                           SendMessageW(box, LB_GETCURSEL, 0, 0) == selection &&
                           GetUpdateRect(box, nullptr, FALSE) == FALSE;
    const SCROLLBARINFO before = scrollBarOf(box);
    // Out of sight for drawing while count, selection and top row are set (the system's meaning
    // of WM_SETREDRAW; the list box's own would draw page and scroll bar at once), then drawn
    // in the next paint. New rows at the end move neither the selection nor the scroll position.
    const bool shown = (GetWindowLongW(box, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) {
        DefWindowProcW(box, WM_SETREDRAW, FALSE, 0);
    }
    SendMessageW(box, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    SendMessageW(box, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    if (shown) {
        DefWindowProcW(box, WM_SETREDRAW, TRUE, 0);
    }
    if (onlyAdded) {
        redrawAddedRows(box, shownCount, before);
    } else {
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
}

int ListBox::fitRowsTo(HFONT font) {
    const int height = lineHeight(box_, font) + 1;
    SendMessageW(box_, LB_SETITEMHEIGHT, 0, height);
    return height;
}

void ListBox::drawRow(const DRAWITEMSTRUCT& row, HFONT font, UINT dpi) const {
    const HDC context = row.hDC;
    RECT area = row.rcItem;
    if (row.itemID == static_cast<UINT>(-1)) {
        if ((row.itemState & ODS_FOCUS) != 0) {
            DrawFocusRect(context, &area);
        }
        return;
    }
    const bool selected = (row.itemState & ODS_SELECTED) != 0;
    FillRect(context, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const std::wstring text =
        list_ != nullptr ? wideFromText(list_->viewAt(static_cast<WordList::Position>(row.itemID)))
                         : std::wstring();
    const HGDIOBJ oldFont = SelectObject(context, font);
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textArea = area;
    textArea.left += scaled(2, dpi);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(context, oldFont);
    if ((row.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(context, &area);
    }
}

void ListBox::reportSelection() {
    PlatformEvents* sink = events_();
    if (sink == nullptr) {
        return;
    }
    const LRESULT row = SendMessageW(box_, LB_GETCURSEL, 0, 0);
    const Reporter report{*sink, window_, control_};
    report.sink.selectionChanged(
        report.window, report.control,
        row == LB_ERR ? WordList::kNoSelection : static_cast<WordList::Position>(row));
}

bool ListBox::input(UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformEvents* sink = events_();
    if (sink == nullptr) {
        return false;
    }
    const HWND box = box_;
    const Reporter report{*sink, window_, control_};
    if (const std::optional<ListKey> key = listKey(message, wParam)) {
        report.sink.listKeyPressed(report.window, report.control, *key);
        return true;
    }
    if (opensMenu(message, wParam)) {
        report.menuAt(keyboardMenuPlace(box));
        return true;
    }
    switch (message) {
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return releasesMenuKey(message, wParam);
        case WM_RBUTTONDOWN:
            selectRowUnder(box, lParam, report);
            return true;
        case WM_RBUTTONUP:
            report.menuAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return true;
        case WM_CONTEXTMENU:
            report.menuAt(contextMenuPlace(box, lParam));
            return true;
        case WM_DROPFILES:
            reportDrop(box, reinterpret_cast<HDROP>(wParam), report);
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK ListBox::procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR /*subclass*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<ListBox*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(box, &ListBox::procedure, kSubclass);
        self->box_ = nullptr;
        return DefSubclassProc(box, message, wParam, lParam);
    }
    // Nothing of this object is touched after a report: it may have destroyed the window.
    if (self->input(message, wParam, lParam)) {
        return 0;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace quillmora::win32
