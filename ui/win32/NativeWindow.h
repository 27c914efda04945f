#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/WordList.h"
#include "ui/Platform.h"
#include "ui/WindowDeclaration.h"
#include "ui/win32/ListBox.h"
#include "ui/win32/WindowServices.h"
#include "ui/win32/WordField.h"

namespace quillmora::win32 {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// One top-level window with its controls, made from a declaration. Every control is a child of
// the top-level window (a group box does not pass its children's notifications on), placed by
// the group box offsets of the declaration and scaled to the window's DPI.
class NativeWindow {
  public:
    struct Control {
        ControlDeclaration declaration;
        int left96 = 0;  // place in the client area at 96 DPI, group box offsets added
        int top96 = 0;
        HWND handle = nullptr;
        FontHandle font;  // none: the window's default font
        IconHandle icon;
        std::unique_ptr<ListBox> listBox;      // a list box's rows and input
        std::unique_ptr<WordField> wordField;  // a combo box's edit control
    };

    static constexpr const wchar_t* kClassName = L"QuillmoraWindow";
    static void registerClass(HINSTANCE instance);

    NativeWindow(WindowServices services, WindowId id, WindowDeclaration declaration, HWND owner);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    [[nodiscard]] bool created() const noexcept { return handle_ != nullptr; }
    [[nodiscard]] HWND handle() const noexcept { return handle_; }
    [[nodiscard]] WindowId id() const noexcept { return id_; }
    [[nodiscard]] Control* control(std::string_view name);
    [[nodiscard]] const Control* control(std::string_view name) const;

    void show();

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK labelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR subclass, DWORD_PTR data);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // A button's click or a list box's new selection; true when it was reported.
    bool command(HWND from, WORD code);
    void createControls();
    // The control of `declared`, made in place; `previous` is the one declared before it.
    Control makeControl(const ControlDeclaration& declared, const ControlDeclaration* previous);
    // What a control of its kind holds besides its window: items, limits, input of its own.
    void setUpControl(Control& control);
    // Fonts, pictures and row heights at `dpi`; with placeControls, places and sizes too.
    void applyDpi(UINT dpi, bool placeControls);
    void applyDpiToIcons();
    void drawListRow(const DRAWITEMSTRUCT& row);
    [[nodiscard]] HFONT fontOf(const Control& control) const;
    LRESULT labelColors(HDC context, HWND label);
    Control* controlByHandle(HWND handle);

    WindowServices services_;
    WindowId id_;
    WindowDeclaration declaration_;
    HWND handle_ = nullptr;
    UINT dpi_ = 96;
    FontHandle defaultFont_;
    // The title bar's and task switcher's icons at a DPI other than the system's; the class
    // has them at the system's.
    IconHandle smallIcon_;
    IconHandle bigIcon_;
    int listItemHeight_ = 16;
    HWND lastFocus_ = nullptr;
    std::vector<Control> controls_;
};

}  // namespace quillmora::win32
