/*
 * Guards an edit control whose text must stay a valid word. It subclasses the edit and catches
 * typed characters, pastes, replace-selection and undo messages, lets the default procedure apply
 * each one, then asks the shell's wordFieldChanging about the new text. A refusal restores both
 * the old text and the old selection. Helpers read a control's full text, find a combo box's edit
 * and turn field text into GBK bytes.
 */
#include "ui/win32/WordField.h"

#include <commctrl.h>

#include "textio/GbkText.h"

namespace quillmora::win32 {
namespace {

// The subclass id, paired with procedure, names this subclass; Set and Remove must use the same
// pair.
constexpr UINT_PTR kSubclass = 0x57F1;

std::u16string_view utf16Of(std::wstring_view text) {
    // Same-size UTF-16 units on Windows, so the view is reinterpreted in place, not copied.
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

}  // namespace

HWND comboBoxEdit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // cbSize must be set first; gives null if the call fails.
    return GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra unit leaves room for the terminator; "ab" gives length 2, buffer 3, copied 2,
    // final size 2.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

Text wordFieldText(std::wstring_view text) {
    return gbkFromUtf16(utf16Of(text)).text;
}

WordField::WordField(HWND edit, std::function<PlatformEvents*()> events)
    : edit_(edit), events_(std::move(events)) {
    // Passes this as reference data, so the object must remove the subclass before it dies; the
    // destructor does so.
    SetWindowSubclass(edit_, &WordField::procedure, kSubclass, reinterpret_cast<DWORD_PTR>(this));
}

WordField::~WordField() {
    // Skipped when WM_NCDESTROY has already removed the subclass and nulled edit_.
    if (IsWindow(edit_)) {
        RemoveWindowSubclass(edit_, &WordField::procedure, kSubclass);
    }
}

LRESULT CALLBACK WordField::procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*subclass*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<WordField*>(data);
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR:
            return self->character(message, wParam, lParam);
        case WM_PASTE:
        case EM_REPLACESEL:
        case WM_UNDO:
        case EM_UNDO:
            return self->change(message, wParam, lParam);
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, &WordField::procedure, kSubclass);
            self->edit_ = nullptr;
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT WordField::character(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto unit = static_cast<wchar_t>(wParam);
    // A lone high surrogate is held back, so the edit never receives half a character.
    if (IS_HIGH_SURROGATE(unit)) {
        pendingHigh_ = unit;  // wait for the other half
        return 0;
    }
    if (IS_LOW_SURROGATE(unit) && pendingHigh_ != 0) {
        const wchar_t pair[3] = {pendingHigh_, unit, L'\0'};
        pendingHigh_ = 0;
        // U+1F600 arrives as 0xD83D then 0xDE00; both are inserted through one EM_REPLACESEL and
        // judged as one change.
        return change(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
    }
    // Any other unit, including a low half with no high half waiting, drops the pending half.
    pendingHigh_ = 0;
    return change(message, wParam, lParam);
}

// A change made inside another (the characters an input method's message turns into) is
// judged with the one around it.
LRESULT WordField::change(UINT message, WPARAM wParam, LPARAM lParam) {
    if (changing_) {
        // A nested change goes straight to the default procedure; the outer call judges the
        // combined result.
        return DefSubclassProc(edit_, message, wParam, lParam);
    }
    changing_ = true;
    // Text and selection are captured before the change so a refusal can restore both.
    const std::wstring before = windowText(edit_);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const LRESULT result = DefSubclassProc(edit_, message, wParam, lParam);
    const std::wstring after = windowText(edit_);
    PlatformEvents* events = events_();
    // Unchanged text is not submitted, and with no shell every change stands.
    if (after != before && events != nullptr && !events->wordFieldChanging(utf16Of(after))) {
        SetWindowTextW(edit_, before.c_str());
        SendMessageW(edit_, EM_SETSEL, start, static_cast<LPARAM>(end));
    }
    changing_ = false;
    return result;
}

}  // namespace quillmora::win32
