/*
 * Builds a modal dialog template in memory for one of two fixed layouts and runs it with
 * DialogBoxIndirectParamW. The Session lives on runInputBox's stack and is passed as the init
 * parameter. WM_INITDIALOG stores it in DWLP_USER, and each WM_COMMAND reads it back from there.
 * It carries the request, the events source, the answer and the WordField attached to the edit
 * control. OK runs the events' rule once more before it takes the text, and Cancel ends with no
 * answer.
 */
#include "ui/win32/InputBox.h"

#include <memory>
#include <string>
#include <vector>

#include "ui/win32/WideText.h"
#include "ui/win32/WordField.h"

namespace quillmora::win32 {
namespace {

constexpr WORD kFrameId = 100;
constexpr WORD kPromptId = 101;
constexpr WORD kFieldId = 102;
// These are the system's predefined class atoms for the button, edit and static controls, and each
// is written after a 0xFFFF marker in its item.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

struct Box {
    short x, y, width, height;
};

struct Layout {
    Box dialog;
    std::optional<Box> frame;
    std::optional<Box> prompt;
    Box field, ok, cancel;
};

// Coordinates are in dialog units. WithPrompt puts a sunken frame around the prompt, with the
// field and buttons below it; the other layout has the field alone at the top.
Layout layoutFor(InputBoxLayout layout) {
    if (layout == InputBoxLayout::WithPrompt) {
        return {{0, 0, 252, 92},  Box{7, 7, 238, 35}, Box{12, 11, 229, 27},
                {7, 45, 238, 12}, {63, 66, 55, 19},   {134, 66, 55, 19}};
    }
    return {{0, 0, 214, 56}, std::nullopt,     std::nullopt,
            {7, 7, 200, 12}, {82, 30, 55, 19}, {151, 30, 55, 19}};
}

// The in-memory DLGTEMPLATE: a header, then one DWORD-aligned item per control.
class DialogTemplate {
  public:
    DialogTemplate(DWORD style, const Box& box, const std::wstring& title, WORD points,
                   const std::wstring& face) {
        putDword(style);
        putDword(0);
        // The item count lives at this word; add increments it in place, so its index is kept
        // before the zero is written.
        countAt_ = words_.size();
        put(0);
        putBox(box);
        put(0);  // no menu
        put(0);  // the standard dialog class
        putString(title);
        // The point size and face are read only when the style has DS_SETFONT, as the style from
        // runInputBox does.
        put(points);
        putString(face);
    }

    void add(DWORD style, const Box& box, WORD id, WORD classAtom, const std::wstring& text) {
        // Each item must start on a DWORD boundary, and words_ holds WORDs, so an odd count gets
        // one padding word.
        if (words_.size() % 2 != 0) {
            put(0);
        }
        putDword(style | WS_CHILD | WS_VISIBLE);
        putDword(0);
        putBox(box);
        put(id);
        put(0xFFFF);
        put(classAtom);
        putString(text);
        put(0);  // no creation data
        ++words_[countAt_];
    }

    [[nodiscard]] const DLGTEMPLATE* get() const {
        // The pointer holds only while this object lives and no item is added after it, since
        // adding may reallocate the vector.
        return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
    }

  private:
    void put(WORD word) { words_.push_back(word); }
    void putDword(DWORD value) {
        put(LOWORD(value));
        put(HIWORD(value));
    }
    void putBox(const Box& box) {
        for (short value : {box.x, box.y, box.width, box.height}) {
            put(static_cast<WORD>(value));
        }
    }
    void putString(const std::wstring& text) {
        for (wchar_t c : text) {
            put(static_cast<WORD>(c));
        }
        put(0);
    }

    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

struct Session {
    const InputBoxRequest* request;
    std::function<PlatformEvents*()> events;
    std::optional<Text> answer;
    std::unique_ptr<WordField> field;
};

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // WM_COMMAND gets no parameter of its own, so the session is kept in DWLP_USER for it.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            auto* session = reinterpret_cast<Session*>(lParam);
            const HWND field = GetDlgItem(dialog, kFieldId);
            // A limit of zero lifts the edit control's default text limit.
            SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
            SetWindowTextW(field, wideFromText(session->request->initialText).c_str());
            session->field = std::make_unique<WordField>(field, session->events);
            SendMessageW(field, EM_SETSEL, 0, -1);
            SetFocus(field);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, DWLP_USER));
            if (LOWORD(wParam) == IDOK) {
                const std::wstring text = windowText(GetDlgItem(dialog, kFieldId));
                // Only text put in from outside the field can be refused here; the rule says
                // why, and the box stays open.
                PlatformEvents* events = session->events();
                if (events != nullptr &&
                    !events->wordFieldChanging(
                        {reinterpret_cast<const char16_t*>(text.data()), text.size()})) {
                    return TRUE;
                }
                session->answer = wordFieldText(text);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<Text> runInputBox(HINSTANCE instance, HWND owner, const InputBoxRequest& request,
                                std::function<PlatformEvents*()> events) {
    const Layout layout = layoutFor(request.layout);
    const std::wstring caption =
        wideFromUtf8(request.caption.empty() ? "请输入：" : request.caption);
    DialogTemplate dialog(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, layout.dialog,
        caption, 9, wideFromUtf8("宋体"));
    if (layout.frame) {
        dialog.add(SS_SUNKEN, *layout.frame, kFrameId, kStaticClass, L"");
    }
    if (layout.prompt) {
        dialog.add(SS_LEFT | SS_NOPREFIX, *layout.prompt, kPromptId, kStaticClass,
                   wideFromUtf8(request.prompt));
    }
    dialog.add(ES_AUTOHSCROLL | ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, layout.field, kFieldId,
               kEditClass, L"");
    dialog.add(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, layout.ok, IDOK, kButtonClass,
               wideFromUtf8("确认输入(&O)"));
    dialog.add(BS_PUSHBUTTON | WS_TABSTOP, layout.cancel, IDCANCEL, kButtonClass,
               wideFromUtf8("取消(&C)"));
    // The session stays on this stack frame for the whole modal loop, so the pointer kept in
    // DWLP_USER holds until DialogBoxIndirectParamW returns.
    Session session{&request, std::move(events), std::nullopt, nullptr};
    const INT_PTR result = DialogBoxIndirectParamW(instance, dialog.get(), owner, &dialogProcedure,
                                                   reinterpret_cast<LPARAM>(&session));
    // Any result other than IDOK gives no answer, including -1 when the dialog cannot be created.
    return result == IDOK ? session.answer : std::nullopt;
}

}  // namespace quillmora::win32
