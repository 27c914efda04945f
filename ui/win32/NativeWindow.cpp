#include "ui/win32/NativeWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <utility>

#include "ui/win32/Dpi.h"
#include "ui/win32/Resources.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32Platform.h"

namespace quillmora::win32 {
namespace {

constexpr int kFirstControlId = 1000;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass controlClass(const ControlDeclaration& control) {
    switch (control.kind) {
        case ControlKind::GroupBox:
            return {WC_BUTTONW, BS_GROUPBOX, 0};
        case ControlKind::ListBox:
            // Owner data: the rows are drawn from the WordList, nothing is copied into the box.
            return {
                WC_LISTBOXW,
                WS_VSCROLL | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE};
        case ControlKind::Button:
            return {WC_BUTTONW, BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
        case ControlKind::Label:
            return {
                WC_STATICW,
                static_cast<DWORD>(
                    SS_NOTIFY | SS_NOPREFIX | SS_CENTERIMAGE |
                    (control.alignment == TextAlignment::Center ? SS_CENTER : SS_LEFTNOWORDWRAP)),
                0};
        case ControlKind::PictureBox:
            return {WC_STATICW, SS_ICON | SS_CENTERIMAGE, 0};
        case ControlKind::ComboBox:
            return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0};
        case ControlKind::EditBox:
            return {WC_EDITW, ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
        case ControlKind::RadioButton:
            return {WC_BUTTONW, BS_AUTORADIOBUTTON | BS_MULTILINE | BS_LEFT | BS_VCENTER, 0};
    }
    return {WC_STATICW, 0, 0};
}

int iconResource(Picture picture) {
    switch (picture) {
        case Picture::PlusSign:
            return QUILLMORA_ICON_PLUS_SIGN;
        case Picture::DoubleChevron:
            return QUILLMORA_ICON_DOUBLE_CHEVRON;
        case Picture::None:
            break;
    }
    return 0;
}

FontHandle makeFont(const LOGFONTW& base, const FontDeclaration& declared, UINT dpi) {
    LOGFONTW font = base;
    if (!declared.face.empty()) {
        const std::wstring face = wideFromUtf8(declared.face);
        std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font.lfCharSet = DEFAULT_CHARSET;
    }
    if (declared.pixelHeight > 0) {
        font.lfHeight = -scaled(declared.pixelHeight, dpi);
        font.lfWidth = 0;
    }
    font.lfWeight = declared.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = declared.underline ? TRUE : FALSE;
    return FontHandle(CreateFontIndirectW(&font));
}

struct Placement {
    int left, top, width, height;
};

// Where a control goes in the client area at `dpi`; a combo box's height is that of its
// dropped list.
Placement placement(const NativeWindow::Control& control, UINT dpi) {
    const ControlDeclaration& declared = control.declaration;
    const int height = declared.kind == ControlKind::ComboBox && declared.droppedHeight > 0
                           ? declared.droppedHeight
                           : declared.height;
    return {scaled(control.left96, dpi), scaled(control.top96, dpi), scaled(declared.width, dpi),
            scaled(height, dpi)};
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

}  // namespace

void NativeWindow::registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &NativeWindow::procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(QUILLMORA_ICON_PROGRAM), IMAGE_ICON,
                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(QUILLMORA_ICON_PROGRAM), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

NativeWindow::NativeWindow(Win32Platform& platform, WindowId id, WindowDeclaration declaration,
                           HWND owner)
    : platform_(platform), id_(id), declaration_(std::move(declaration)) {
    dpi_ = systemDpi();
    const int width = scaled(declaration_.outerWidth, dpi_);
    const int height = scaled(declaration_.outerHeight, dpi_);
    // An unowned window has its own task-bar button; a window owned by the hidden owner has none.
    const DWORD extendedStyle = owner == nullptr ? WS_EX_APPWINDOW : 0;
    CreateWindowExW(extendedStyle, kClassName, wideFromUtf8(declaration_.caption).c_str(),
                    kWindowStyle, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr,
                    platform_.instance(), this);
    if (handle_ == nullptr) {
        return;
    }
    if (const UINT dpi = windowDpi(handle_); dpi != dpi_) {
        dpi_ = dpi;
        const int scaledWidth = scaled(declaration_.outerWidth, dpi_);
        const int scaledHeight = scaled(declaration_.outerHeight, dpi_);
        SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - scaledWidth) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - scaledHeight) / 2, scaledWidth, scaledHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createControls();
    applyDpi(dpi_, false);
}

NativeWindow::~NativeWindow() {
    if (handle_ != nullptr) {
        // No event is reported from here on: the procedure no longer finds this object.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        for (const Control& control : controls_) {
            if (control.declaration.kind == ControlKind::Label) {
                RemoveWindowSubclass(control.handle, &NativeWindow::labelProcedure, 0);
            } else if (control.declaration.kind == ControlKind::ListBox) {
                RemoveWindowSubclass(control.handle, &NativeWindow::listProcedure, 0);
            }
        }
        DestroyWindow(handle_);
    }
}

NativeWindow::Control* NativeWindow::control(std::string_view name) {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const Control& c) { return c.declaration.name == name; });
    return found == controls_.end() ? nullptr : &*found;
}

const NativeWindow::Control* NativeWindow::control(std::string_view name) const {
    return const_cast<NativeWindow*>(this)->control(name);
}

NativeWindow::Control* NativeWindow::controlByHandle(HWND handle) {
    if (handle == nullptr || GetParent(handle) != handle_) {
        return nullptr;
    }
    const int index = GetDlgCtrlID(handle) - kFirstControlId;
    return index >= 0 && index < static_cast<int>(controls_.size()) ? &controls_[index] : nullptr;
}

void NativeWindow::createControls() {
    controls_.reserve(declaration_.controls.size());
    const ControlDeclaration* previous = nullptr;
    for (const ControlDeclaration& declared : declaration_.controls) {
        Control control;
        control.declaration = declared;
        control.left96 = declared.x;
        control.top96 = declared.y;
        if (!declared.parent.empty()) {
            if (const Control* parent = this->control(declared.parent)) {
                control.left96 += parent->left96;
                control.top96 += parent->top96;
            }
        }
        const ControlClass kind = controlClass(declared);
        DWORD style = WS_CHILD | kind.style;
        if (declared.visible) {
            style |= WS_VISIBLE;
        }
        if (isTabStop(declared.kind)) {
            style |= WS_TABSTOP;
        }
        // A radio button that follows its partner in the same group box joins its group; every
        // other control starts a group, so the pairs exclude each other and nothing else.
        const bool joinsPartner =
            declared.kind == ControlKind::RadioButton && previous != nullptr &&
            previous->kind == ControlKind::RadioButton && previous->parent == declared.parent;
        if (!joinsPartner) {
            style |= WS_GROUP;
        }
        const std::wstring caption =
            declared.kind == ControlKind::PictureBox || declared.kind == ControlKind::ListBox
                ? std::wstring()
                : wideFromUtf8(declared.caption);
        // Made in place: moving each control afterwards costs a round of messages apiece.
        const Placement at = placement(control, dpi_);
        control.handle = CreateWindowExW(
            kind.extendedStyle, kind.className, caption.c_str(), style, at.left, at.top, at.width,
            at.height, handle_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + controls_.size())),
            platform_.instance(), nullptr);
        switch (declared.kind) {
            case ControlKind::RadioButton:
                SendMessageW(control.handle, BM_SETCHECK,
                             declared.checked ? BST_CHECKED : BST_UNCHECKED, 0);
                break;
            case ControlKind::ComboBox:
                for (const std::string& item : declared.items) {
                    SendMessageW(control.handle, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(wideFromUtf8(item).c_str()));
                }
                SendMessageW(control.handle, CB_LIMITTEXT, 0, 0);
                if (const HWND edit = comboBoxEdit(control.handle)) {
                    control.wordField = std::make_unique<WordField>(
                        edit, [&platform = platform_] { return platform.sink(); });
                }
                break;
            case ControlKind::EditBox:
                SendMessageW(control.handle, EM_SETLIMITTEXT, 0, 0);
                break;
            case ControlKind::Label:
                SetWindowSubclass(control.handle, &NativeWindow::labelProcedure, 0,
                                  reinterpret_cast<DWORD_PTR>(this));
                break;
            case ControlKind::ListBox:
                SetWindowSubclass(control.handle, &NativeWindow::listProcedure, 0,
                                  reinterpret_cast<DWORD_PTR>(this));
                break;
            default:
                break;
        }
        controls_.push_back(std::move(control));
        previous = &declared;
    }
}

void NativeWindow::applyDpi(UINT dpi, bool placeControls) {
    dpi_ = dpi;
    const LOGFONTW base = defaultGuiFont(dpi_);
    defaultFont_.reset(CreateFontIndirectW(&base));
    listItemHeight_ = 0;
    for (Control& control : controls_) {
        const ControlDeclaration& declared = control.declaration;
        control.font = declared.font ? makeFont(base, *declared.font, dpi_) : FontHandle();
        const HFONT font = control.font ? control.font.get() : defaultFont_.get();
        SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (declared.kind == ControlKind::PictureBox) {
            const int side = scaled(std::max(declared.width, declared.height), dpi_);
            control.icon.reset(static_cast<HICON>(
                LoadImageW(platform_.instance(), MAKEINTRESOURCEW(iconResource(declared.picture)),
                           IMAGE_ICON, side, side, LR_DEFAULTCOLOR)));
            SendMessageW(control.handle, STM_SETIMAGE, IMAGE_ICON,
                         reinterpret_cast<LPARAM>(control.icon.get()));
        }
        if (placeControls) {
            const Placement at = placement(control, dpi_);
            SetWindowPos(control.handle, nullptr, at.left, at.top, at.width, at.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (declared.kind == ControlKind::ListBox) {
            // One pixel taller than the font's line.
            const int itemHeight = lineHeight(control.handle, font) + 1;
            listItemHeight_ = std::max(listItemHeight_, itemHeight);
            SendMessageW(control.handle, LB_SETITEMHEIGHT, 0, itemHeight);
        }
    }
    applyDpiToIcons();
    InvalidateRect(handle_, nullptr, TRUE);
}

void NativeWindow::applyDpiToIcons() {
    if (dpi_ == systemDpi() && !smallIcon_) {
        return;  // the class's icons fit
    }
    const auto load = [this](int width, int height) {
        return IconHandle(static_cast<HICON>(
            LoadImageW(platform_.instance(), MAKEINTRESOURCEW(QUILLMORA_ICON_PROGRAM), IMAGE_ICON,
                       systemMetric(width, dpi_), systemMetric(height, dpi_), LR_DEFAULTCOLOR)));
    };
    // The window keeps using the old icons until it is given the new ones.
    IconHandle newSmall = load(SM_CXSMICON, SM_CYSMICON);
    IconHandle newBig = load(SM_CXICON, SM_CYICON);
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall.get()));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newBig.get()));
    smallIcon_ = std::move(newSmall);
    bigIcon_ = std::move(newBig);
}

void NativeWindow::show() {
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    if (const HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) {
        SetFocus(first);
    }
    UpdateWindow(handle_);
}

namespace {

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

void NativeWindow::refreshList(Control& control) {
    const HWND box = control.handle;
    const auto count = control.list != nullptr ? control.list->count() : 0;
    const auto selection = control.list != nullptr ? control.list->selection() : -1;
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

void NativeWindow::drawListItem(const DRAWITEMSTRUCT& item) {
    const Control* control = controlByHandle(item.hwndItem);
    if (control == nullptr) {
        return;
    }
    const HDC context = item.hDC;
    RECT area = item.rcItem;
    if (item.itemID == static_cast<UINT>(-1)) {
        if ((item.itemState & ODS_FOCUS) != 0) {
            DrawFocusRect(context, &area);
        }
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(context, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const std::wstring text =
        control->list != nullptr
            ? wideFromText(control->list->viewAt(static_cast<WordList::Position>(item.itemID)))
            : std::wstring();
    const HGDIOBJ oldFont =
        SelectObject(context, control->font ? control->font.get() : defaultFont_.get());
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textArea = area;
    textArea.left += scaled(2, dpi_);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(context, oldFont);
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(context, &area);
    }
}

LRESULT NativeWindow::labelColors(HDC context, HWND label) {
    const Control* control = controlByHandle(label);
    if (control == nullptr) {
        return 0;
    }
    const auto& color = control->declaration.textColor;
    SetTextColor(context,
                 color ? RGB(color->red, color->green, color->blue) : GetSysColor(COLOR_BTNTEXT));
    // No background of its own: the face colour it stands on, which also wipes the old text.
    SetBkMode(context, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle(message, wParam, lParam)
                           : DefWindowProcW(window, message, wParam, lParam);
}

// Each report to the shell may destroy this window (a nested loop runs inside it), so nothing
// of this object is touched after one.
LRESULT NativeWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformEvents* sink = platform_.sink();
    const WindowId id = id_;
    switch (message) {
        case WM_COMMAND: {
            const Control* control = controlByHandle(reinterpret_cast<HWND>(lParam));
            if (control == nullptr || sink == nullptr) {
                break;
            }
            const std::string name = control->declaration.name;
            const WORD code = HIWORD(wParam);
            if (control->declaration.kind == ControlKind::Button && code == BN_CLICKED) {
                sink->clicked(id, name);
                return 0;
            }
            if (control->declaration.kind == ControlKind::ListBox && code == LBN_SELCHANGE) {
                const LRESULT row = SendMessageW(control->handle, LB_GETCURSEL, 0, 0);
                sink->selectionChanged(
                    id, name,
                    row == LB_ERR ? WordList::kNoSelection : static_cast<WordList::Position>(row));
                return 0;
            }
            break;
        }
        case WM_CLOSE:
            // The close box, the system menu and Alt+F4: the shell decides; nothing is destroyed
            // here.
            if (sink != nullptr) {
                sink->closeRequested(id);
            }
            return 0;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                static_cast<UINT>(std::max(listItemHeight_, 1));
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_LISTBOX) {
                drawListItem(*item);
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC: {
            const Control* control = controlByHandle(reinterpret_cast<HWND>(lParam));
            if (control != nullptr && control->declaration.kind == ControlKind::Label) {
                return labelColors(reinterpret_cast<HDC>(wParam), control->handle);
            }
            break;
        }
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            applyDpi(HIWORD(wParam), true);
            return 0;
        }
        case WM_ACTIVATE:
            // Like a dialog: the control that had the focus gets it back when the window returns.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                lastFocus_ = focus != nullptr && IsChild(handle_, focus) ? focus : nullptr;
            } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) &&
                       IsChild(handle_, lastFocus_) && IsWindowEnabled(lastFocus_)) {
                SetFocus(lastFocus_);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK NativeWindow::labelProcedure(HWND label, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR /*subclass*/,
                                              DWORD_PTR data) {
    auto* self = reinterpret_cast<NativeWindow*>(data);
    const Control* control = self->controlByHandle(label);
    switch (message) {
        case WM_SETCURSOR:
            if (control != nullptr && control->declaration.pointer == PointerShape::Hand) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_LBUTTONUP: {
            RECT area{};
            GetClientRect(label, &area);
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            PlatformEvents* sink = self->platform_.sink();
            if (control != nullptr && sink != nullptr && PtInRect(&area, point)) {
                const std::string name = control->declaration.name;
                sink->labelReleased(self->id_, name);
                return 0;
            }
            break;
        }
        default:
            break;
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

namespace {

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

bool keyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

POINT NativeWindow::keyboardMenuPlace(HWND box) {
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

bool NativeWindow::listBoxInput(const Control& control, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    PlatformEvents* sink = platform_.sink();
    if (sink == nullptr) {
        return false;
    }
    const HWND box = control.handle;
    const WindowId id = id_;
    const std::string name = control.declaration.name;
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_DELETE) {
                sink->listKeyPressed(id, name, ListKey::Delete);
                return true;
            }
            if (wParam == VK_INSERT && keyDown(VK_CONTROL)) {
                sink->listKeyPressed(id, name, ListKey::Copy);
                return true;
            }
            if (wParam == VK_INSERT && keyDown(VK_SHIFT)) {
                sink->listKeyPressed(id, name, ListKey::Paste);
                return true;
            }
            if (wParam == VK_APPS) {
                const POINT at = keyboardMenuPlace(box);
                sink->contextMenuRequested(id, name, ControlPoint{at.x, at.y});
                return true;
            }
            return false;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F10 && keyDown(VK_SHIFT)) {
                const POINT at = keyboardMenuPlace(box);
                sink->contextMenuRequested(id, name, ControlPoint{at.x, at.y});
                return true;
            }
            return false;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // The menu came with the key going down; the system would open another on its way up.
            return wParam == VK_APPS || (wParam == VK_F10 && keyDown(VK_SHIFT));
        case WM_CHAR:
            // Ctrl+C and Ctrl+V as the keyboard translates them.
            if (wParam == 0x03) {
                sink->listKeyPressed(id, name, ListKey::Copy);
                return true;
            }
            if (wParam == 0x16) {
                sink->listKeyPressed(id, name, ListKey::Paste);
                return true;
            }
            return false;
        case WM_RBUTTONDOWN: {
            // The row under the pointer is selected first, so that the menu acts on it.
            SetFocus(box);
            const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0, lParam);
            if (HIWORD(hit) == 0 && SendMessageW(box, LB_GETCURSEL, 0, 0) != LOWORD(hit)) {
                SendMessageW(box, LB_SETCURSEL, LOWORD(hit), 0);
                sink->selectionChanged(id, name, static_cast<WordList::Position>(LOWORD(hit)));
            }
            return true;
        }
        case WM_RBUTTONUP:
            sink->contextMenuRequested(id, name,
                                       ControlPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return true;
        case WM_CONTEXTMENU: {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (lParam == -1) {
                at = keyboardMenuPlace(box);
            } else {
                ScreenToClient(box, &at);
            }
            sink->contextMenuRequested(id, name, ControlPoint{at.x, at.y});
            return true;
        }
        case WM_DROPFILES: {
            const std::vector<std::filesystem::path> files =
                droppedFiles(reinterpret_cast<HDROP>(wParam));
            if (!files.empty() && IsWindowEnabled(box) && IsWindowEnabled(handle_)) {
                sink->filesDropped(id, name, files);
            }
            return true;
        }
        default:
            return false;
    }
}

LRESULT CALLBACK NativeWindow::listProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR /*subclass*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<NativeWindow*>(data);
    const Control* control = self->controlByHandle(box);
    // Nothing of this object is touched after a report: it may have destroyed the window.
    if (control != nullptr && self->listBoxInput(*control, message, wParam, lParam)) {
        return 0;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace quillmora::win32
