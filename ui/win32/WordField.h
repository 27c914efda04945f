#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/Text.h"
#include "ui/Platform.h"

namespace quillmora::win32 {

// The edit control of a field whose text becomes a word (a separator box, the input box's
// field). Every change the user makes (a key, an input method's characters, a paste, an
// undo) is held to the shell's rule for typed text; a refused change is taken back, the text
// and the selection as they were, and the shell tells the user. The two halves of a character
// beyond the BMP that arrive as two keys are put in as one change. Lives as long as the
// control or less.
class WordField {
  public:
    // `events` gives the shell of the moment, or none.
    WordField(HWND edit, std::function<PlatformEvents*()> events);
    ~WordField();
    WordField(const WordField&) = delete;
    WordField& operator=(const WordField&) = delete;

  private:
    static LRESULT CALLBACK procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR subclass, DWORD_PTR data);
    LRESULT change(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT character(UINT message, WPARAM wParam, LPARAM lParam);

    HWND edit_;
    std::function<PlatformEvents*()> events_;
    wchar_t pendingHigh_ = 0;
    bool changing_ = false;
};

// The edit control inside a drop-down combo box, or none.
HWND comboBoxEdit(HWND combo);

// The text of a window (a control), whole.
std::wstring windowText(HWND window);

// A word field's text as a word's bytes; empty when GBK cannot hold it, which the guard
// prevents.
Text wordFieldText(std::wstring_view text);

}  // namespace quillmora::win32
