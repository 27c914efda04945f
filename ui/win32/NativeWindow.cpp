/*
 * Builds one top-level window and its child controls from a WindowDeclaration, and routes their
 * messages to the shell's PlatformEvents. The constructor creates the window, settles its DPI,
 * then creates the controls in declaration order and gives them fonts and icons through applyDpi.
 * WM_DPICHANGED runs applyDpi again, this time with placement. Each control's id is
 * kFirstControlId plus its index in controls_, which is how controlByHandle maps a notification's
 * HWND back to its Control. The static procedure finds the object through GWLP_USERDATA, which is
 * set at WM_NCCREATE and cleared in the destructor; labels are subclassed with the object as their
 * data.
 */
#include "ui/win32/NativeWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "ui/win32/Dpi.h"
#include "ui/win32/Resources.h"
#include "ui/win32/WideText.h"

namespace quillmora::win32 {
namespace {

// Ids rise by one per control in controls_ order: the first control gets 1000 and the third 1002,
// and controlByHandle subtracts this base to get the index back.
constexpr int kFirstControlId = 1000;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The window class name and style bits that CreateWindowExW needs for one declared kind of
// control.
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
            return {WC_LISTBOXW, ListBox::kStyle, ListBox::kExtendedStyle};
        case ControlKind::Button:
            return {WC_BUTTONW, BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
        // SS_NOTIFY lets the label take mouse input, which labelProcedure needs for its hand
        // pointer and its release reports. SS_NOPREFIX shows an ampersand as written. A centred
        // label centres its text; any other label stays left-aligned on one line.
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
    // Reached only for a kind value outside the cases above, which gets a plain static with no
    // extra style.
    return {WC_STATICW, 0, 0};
}

// Resource number of a picture's icon, or 0 for Picture::None.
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

// Starts from the window's default font at this DPI and overrides only what the declaration sets.
// The face changes when it is non-empty and the height when it is positive; weight and underline
// are set in every case.
FontHandle makeFont(const LOGFONTW& base, const FontDeclaration& declared, UINT dpi) {
    LOGFONTW font = base;
    if (!declared.face.empty()) {
        const std::wstring face = wideFromUtf8(declared.face);
        // The copy is cut to LF_FACESIZE - 1 characters and the last slot is forced to NUL,
        // because wcsncpy leaves a cut name unterminated.
        std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        // With DEFAULT_CHARSET the face is chosen by name and size, not by the base font's
        // character set.
        font.lfCharSet = DEFAULT_CHARSET;
    }
    if (declared.pixelHeight > 0) {
        // A negative lfHeight asks for that character height rather than a cell height; an lfWidth
        // of 0 lets the font mapper pick a matching width.
        font.lfHeight = -scaled(declared.pixelHeight, dpi);
        font.lfWidth = 0;
    }
    font.lfWeight = declared.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = declared.underline ? TRUE : FALSE;
    return FontHandle(CreateFontIndirectW(&font));
}

// Position and size in device pixels, already scaled to the DPI.
struct Placement {
    int left, top, width, height;
};

// Where a control goes in the client area at `dpi`; a combo box's height is that of its
// dropped list.
Placement placement(const NativeWindow::Control& control, UINT dpi) {
    const ControlDeclaration& declared = control.declaration;
    // The window height of a CBS_DROPDOWN combo box includes its dropped list, so droppedHeight,
    // when set, stands for the whole window.
    const int height = declared.kind == ControlKind::ComboBox && declared.droppedHeight > 0
                           ? declared.droppedHeight
                           : declared.height;
    return {scaled(control.left96, dpi), scaled(control.top96, dpi), scaled(declared.width, dpi),
            scaled(height, dpi)};
}

// Full window style of a control. `previous` is the control declared just before it, or null for
// the first control.
DWORD controlStyle(const ControlDeclaration& declared, const ControlDeclaration* previous) {
    DWORD style = WS_CHILD | controlClass(declared).style;
    if (declared.visible) {
        style |= WS_VISIBLE;
    }
    if (isTabStop(declared.kind)) {
        style |= WS_TABSTOP;
    }
    // A radio button that follows its partner in the same group box joins its group; every
    // other control starts a group, so the pairs exclude each other and nothing else.
    const bool joinsPartner = declared.kind == ControlKind::RadioButton && previous != nullptr &&
                              previous->kind == ControlKind::RadioButton &&
                              previous->parent == declared.parent;
    // Example: for two radio buttons in one group box, the first gets WS_GROUP and the second does
    // not, so the arrow keys move between just these two.
    if (!joinsPartner) {
        style |= WS_GROUP;
    }
    return style;
}

}  // namespace

// Registers the class that every NativeWindow uses; this must run before the first window is
// created. Both icons come from the program's icon resource at the system metrics, which suit the
// system DPI; applyDpiToIcons replaces them at any other DPI.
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
    // A colour index plus one stands for that system colour's brush, so the client area is painted
    // in the button face colour that labelColors also relies on.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

NativeWindow::NativeWindow(WindowServices services, WindowId id, WindowDeclaration declaration,
                           HWND owner)
    : services_(std::move(services)), id_(id), declaration_(std::move(declaration)) {
    // The window is sized first at the system DPI, because the DPI of its own monitor is known
    // only once it exists.
    dpi_ = systemDpi();
    const int width = scaled(declaration_.outerWidth, dpi_);
    const int height = scaled(declaration_.outerHeight, dpi_);
    // An unowned window has its own task-bar button; a window owned by the hidden owner has none.
    const DWORD extendedStyle = owner == nullptr ? WS_EX_APPWINDOW : 0;
    // The window is centred on the primary screen: with a 1920-pixel screen and a 600-pixel
    // window, the left edge is (1920 - 600) / 2 = 660. `this` travels as the creation parameter,
    // and procedure stores handle_ at WM_NCCREATE. The return value is therefore not needed, and
    // handle_ stays null if creation fails.
    CreateWindowExW(extendedStyle, kClassName, wideFromUtf8(declaration_.caption).c_str(),
                    kWindowStyle, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr,
                    services_.instance, this);
    if (handle_ == nullptr) {
        return;
    }
    // On a monitor whose DPI differs from the system's, the window is resized and centred again at
    // that DPI before any control exists, so the controls are made only once, at the final DPI.
    if (const UINT dpi = windowDpi(handle_); dpi != dpi_) {
        dpi_ = dpi;
        const int scaledWidth = scaled(declaration_.outerWidth, dpi_);
        const int scaledHeight = scaled(declaration_.outerHeight, dpi_);
        SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - scaledWidth) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - scaledHeight) / 2, scaledWidth, scaledHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // makeControl has already placed the controls at dpi_, so applyDpi only sets fonts, icons and
    // row heights here.
    createControls();
    applyDpi(dpi_, false);
}

NativeWindow::~NativeWindow() {
    if (handle_ != nullptr) {
        // No event is reported from here on: the procedure no longer finds this object.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        // The order matters here. The user data was cleared first; now the label subclasses, which
        // hold this object as their data, are removed, and each list box object is released while
        // its control still exists. DestroyWindow then destroys the window together with its child
        // controls.
        for (Control& control : controls_) {
            if (control.declaration.kind == ControlKind::Label) {
                RemoveWindowSubclass(control.handle, &NativeWindow::labelProcedure, 0);
            }
            control.listBox.reset();
        }
        DestroyWindow(handle_);
    }
}

// Linear search by declared name. With duplicate names the first one declared wins; null when no
// name matches.
NativeWindow::Control* NativeWindow::control(std::string_view name) {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const Control& c) { return c.declaration.name == name; });
    return found == controls_.end() ? nullptr : &*found;
}

const NativeWindow::Control* NativeWindow::control(std::string_view name) const {
    // The lookup changes nothing, so the const version reuses it.
    return const_cast<NativeWindow*>(this)->control(name);
}

NativeWindow::Control* NativeWindow::controlByHandle(HWND handle) {
    // Only direct children of this window count. A combo box's inner edit control, or another
    // window's control, therefore gives null even when its id falls in range.
    if (handle == nullptr || GetParent(handle) != handle_) {
        return nullptr;
    }
    const int index = GetDlgCtrlID(handle) - kFirstControlId;
    return index >= 0 && index < static_cast<int>(controls_.size()) ? &controls_[index] : nullptr;
}

void NativeWindow::createControls() {
    // Reserved up front so that push_back does not reallocate while the controls are being made.
    controls_.reserve(declaration_.controls.size());
    const ControlDeclaration* previous = nullptr;
    // Declaration order matters in two ways. A group box must be declared before its children for
    // their offsets to be added, and a radio button's group depends on the control declared before
    // it.
    for (const ControlDeclaration& declared : declaration_.controls) {
        Control control = makeControl(declared, previous);
        setUpControl(control);
        controls_.push_back(std::move(control));
        previous = &declared;
    }
}

NativeWindow::Control NativeWindow::makeControl(const ControlDeclaration& declared,
                                                const ControlDeclaration* previous) {
    Control control;
    control.declaration = declared;
    control.left96 = declared.x;
    control.top96 = declared.y;
    // Offsets are relative to the parent group box, and the parent's own left96 and top96 already
    // include its own parent's offsets. A group box at (10, 20) with a child at (5, 15) puts the
    // child at (15, 35). A parent not yet made leaves the control at its raw offsets.
    if (!declared.parent.empty()) {
        if (const Control* parent = this->control(declared.parent)) {
            control.left96 += parent->left96;
            control.top96 += parent->top96;
        }
    }
    const ControlClass kind = controlClass(declared);
    // Picture boxes and list boxes show no caption text: the picture comes from STM_SETIMAGE and
    // the rows from the ListBox.
    const std::wstring caption =
        declared.kind == ControlKind::PictureBox || declared.kind == ControlKind::ListBox
            ? std::wstring()
            : wideFromUtf8(declared.caption);
    // Made in place: moving each control afterwards costs a round of messages apiece.
    const Placement at = placement(control, dpi_);
    // controls_.size() is still this control's future index, because the control is pushed only
    // after makeControl returns.
    control.handle = CreateWindowExW(
        kind.extendedStyle, kind.className, caption.c_str(), controlStyle(declared, previous),
        at.left, at.top, at.width, at.height, handle_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + controls_.size())),
        services_.instance, nullptr);
    return control;
}

void NativeWindow::setUpControl(Control& control) {
    const ControlDeclaration& declared = control.declaration;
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
            // A limit of 0 raises the combo box edit field's default length limit to its maximum.
            SendMessageW(control.handle, CB_LIMITTEXT, 0, 0);
            // The WordField takes over the combo box's inner edit control; if comboBoxEdit finds
            // none, the combo box works without one.
            if (const HWND edit = comboBoxEdit(control.handle)) {
                control.wordField = std::make_unique<WordField>(edit, services_.events);
            }
            break;
        case ControlKind::EditBox:
            // A limit of 0 raises the edit control's default length limit to its maximum.
            SendMessageW(control.handle, EM_SETLIMITTEXT, 0, 0);
            break;
        case ControlKind::Label:
            // The subclass carries this object as its data, and the destructor removes it before
            // the object goes away.
            SetWindowSubclass(control.handle, &NativeWindow::labelProcedure, 0,
                              reinterpret_cast<DWORD_PTR>(this));
            break;
        case ControlKind::ListBox:
            control.listBox =
                std::make_unique<ListBox>(control.handle, id_, declared.name, services_.events);
            break;
        default:
            break;
    }
}

void NativeWindow::applyDpi(UINT dpi, bool placeControls) {
    dpi_ = dpi;
    // Every font is rebuilt from the default GUI font at the new DPI; a control without a declared
    // font shares the default font.
    const LOGFONTW base = defaultGuiFont(dpi_);
    defaultFont_.reset(CreateFontIndirectW(&base));
    // Recomputed as the tallest row among all list boxes. It stays 0 in a window without a list
    // box, and WM_MEASUREITEM then answers 1.
    listItemHeight_ = 0;
    for (Control& control : controls_) {
        const ControlDeclaration& declared = control.declaration;
        control.font = declared.font ? makeFont(base, *declared.font, dpi_) : FontHandle();
        const HFONT font = fontOf(control);
        // FALSE means no redraw per control; the single InvalidateRect at the end repaints the
        // whole window.
        SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (declared.kind == ControlKind::PictureBox) {
            // The icon is square, with the larger of the declared width and height as its side: a
            // 16 by 24 box loads a 24 by 24 icon before scaling.
            const int side = scaled(std::max(declared.width, declared.height), dpi_);
            control.icon.reset(static_cast<HICON>(
                LoadImageW(services_.instance, MAKEINTRESOURCEW(iconResource(declared.picture)),
                           IMAGE_ICON, side, side, LR_DEFAULTCOLOR)));
            SendMessageW(control.handle, STM_SETIMAGE, IMAGE_ICON,
                         reinterpret_cast<LPARAM>(control.icon.get()));
        }
        // Only after a DPI change, since makeControl has already placed the controls at creation.
        if (placeControls) {
            const Placement at = placement(control, dpi_);
            SetWindowPos(control.handle, nullptr, at.left, at.top, at.width, at.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (control.listBox) {
            listItemHeight_ = std::max(listItemHeight_, control.listBox->fitRowsTo(font));
        }
    }
    applyDpiToIcons();
    InvalidateRect(handle_, nullptr, TRUE);
}

void NativeWindow::applyDpiToIcons() {
    // At the system DPI, with no icons of its own, the class icons already fit. Once the window
    // has its own icons, a return to the system DPI reloads them at that DPI.
    if (dpi_ == systemDpi() && !smallIcon_) {
        return;  // the class's icons fit
    }
    const auto load = [this](int width, int height) {
        return IconHandle(static_cast<HICON>(
            LoadImageW(services_.instance, MAKEINTRESOURCEW(QUILLMORA_ICON_PROGRAM), IMAGE_ICON,
                       systemMetric(width, dpi_), systemMetric(height, dpi_), LR_DEFAULTCOLOR)));
    };
    // The window keeps using the old icons until it is given the new ones.
    IconHandle newSmall = load(SM_CXSMICON, SM_CYSMICON);
    IconHandle newBig = load(SM_CXICON, SM_CYICON);
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall.get()));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newBig.get()));
    // The old handles are destroyed only here, by the move, after the window already holds the new
    // ones.
    smallIcon_ = std::move(newSmall);
    bigIcon_ = std::move(newBig);
}

void NativeWindow::show() {
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    // The first control with WS_TABSTOP gets the focus. UpdateWindow then paints at once instead
    // of waiting for WM_PAINT to come off the queue.
    if (const HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) {
        SetFocus(first);
    }
    UpdateWindow(handle_);
}

HFONT NativeWindow::fontOf(const Control& control) const {
    return control.font ? control.font.get() : defaultFont_.get();
}

void NativeWindow::drawListRow(const DRAWITEMSTRUCT& row) {
    // Drawing is left to the ListBox, which gets the control's font and the window's DPI; rows of
    // a box this window does not know are not drawn.
    const Control* control = controlByHandle(row.hwndItem);
    if (control != nullptr && control->listBox) {
        control->listBox->drawRow(row, fontOf(*control), dpi_);
    }
}

LRESULT NativeWindow::labelColors(HDC context, HWND label) {
    const Control* control = controlByHandle(label);
    if (control == nullptr) {
        return 0;
    }
    const auto& color = control->declaration.textColor;
    // The declared text colour, or else the system's button text colour.
    SetTextColor(context,
                 color ? RGB(color->red, color->green, color->blue) : GetSysColor(COLOR_BTNTEXT));
    // No background of its own: the face colour it stands on, which also wipes the old text.
    SetBkMode(context, TRANSPARENT);
    // The returned brush paints the label's background; it is a shared system colour brush, so it
    // is never deleted.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameter. Messages before it,
    // and all messages after the destructor clears the user data, go to DefWindowProcW.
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
    // Both are read before the switch so that they stay usable after a report has destroyed this
    // object.
    PlatformEvents* sink = services_.events();
    const WindowId id = id_;
    switch (message) {
        case WM_COMMAND:
            // Commands that are not reported fall through to DefWindowProcW.
            if (command(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) {
                return 0;
            }
            break;
        case WM_CLOSE:
            // The close box, the system menu and Alt+F4: the shell decides; nothing is destroyed
            // here.
            if (sink != nullptr) {
                sink->closeRequested(id);
            }
            return 0;
        case WM_MEASUREITEM:
            // An owner-draw fixed list box asks for its row height when it is created, which
            // happens inside makeControl before applyDpi has measured any font, so the member's
            // starting value of 16 is the answer then. Taking the max with 1 keeps the height from
            // ever being 0.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                static_cast<UINT>(std::max(listItemHeight_, 1));
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Other kinds of owner-drawn item go to DefWindowProcW.
            if (item->CtlType == ODT_LISTBOX) {
                drawListRow(*item);
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC: {
            const Control* control = controlByHandle(reinterpret_cast<HWND>(lParam));
            // Only labels get colours here; other statics, such as picture boxes, keep the
            // defaults.
            if (control != nullptr && control->declaration.kind == ControlKind::Label) {
                return labelColors(reinterpret_cast<HDC>(wParam), control->handle);
            }
            break;
        }
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // The window takes the rectangle the system suggests for the new DPI, and then its
            // contents follow, with placement included. HIWORD of wParam is the vertical DPI,
            // which equals the horizontal DPI for windows.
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
                // Only a focus inside this window is remembered; a focus anywhere else clears the
                // saved one.
                lastFocus_ = focus != nullptr && IsChild(handle_, focus) ? focus : nullptr;
            } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) &&
                       IsChild(handle_, lastFocus_) && IsWindowEnabled(lastFocus_)) {
                // The saved control may have been destroyed or disabled in the meantime, hence the
                // checks. Returning 0 keeps DefWindowProcW from moving the focus to the window
                // itself.
                SetFocus(lastFocus_);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// A report may destroy this window: the name is a copy, and nothing is touched after.
bool NativeWindow::command(HWND from, WORD code) {
    Control* control = controlByHandle(from);
    PlatformEvents* sink = services_.events();
    // With no sink there is nothing to report to, so the message goes on to DefWindowProcW.
    if (control == nullptr || sink == nullptr) {
        return false;
    }
    if (control->declaration.kind == ControlKind::Button && code == BN_CLICKED) {
        const std::string name = control->declaration.name;
        sink->clicked(id_, name);
        return true;
    }
    if (control->listBox && code == LBN_SELCHANGE) {
        // The selection change is handed to the ListBox's reportSelection.
        control->listBox->reportSelection();
        return true;
    }
    return false;
}

LRESULT CALLBACK NativeWindow::labelProcedure(HWND label, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR /*subclass*/,
                                              DWORD_PTR data) {
    // `data` is the NativeWindow that setUpControl gave the subclass.
    auto* self = reinterpret_cast<NativeWindow*>(data);
    const Control* control = self->controlByHandle(label);
    switch (message) {
        case WM_SETCURSOR:
            // Only labels declared with the hand pointer override the cursor. Returning TRUE stops
            // DefSubclassProc from setting the arrow again.
            if (control != nullptr && control->declaration.pointer == PointerShape::Hand) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_LBUTTONUP: {
            RECT area{};
            // A release counts only inside the label, so a press dragged off the label and let go
            // there reports nothing. The name is copied because the report may destroy the window.
            GetClientRect(label, &area);
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            PlatformEvents* sink = self->services_.events();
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

}  // namespace quillmora::win32
