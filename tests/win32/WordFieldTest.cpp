// A word field's edit control under Windows' own edit: keys, pairs of surrogates, pastes and
// input methods' replacements, each held to the rule and taken back when refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "textio/GbkText.h"
#include "ui/win32/WordField.h"

namespace quillmora::win32 {
namespace {

// The words' rule, as the shell has it, without the box: the texts it refused.
class Rule final : public PlatformEvents {
  public:
    void clicked(WindowId, std::string_view) override {}
    void labelReleased(WindowId, std::string_view) override {}
    void selectionChanged(WindowId, std::string_view, WordList::Position) override {}
    void listKeyPressed(WindowId, std::string_view, ListKey) override {}
    void contextMenuRequested(WindowId, std::string_view, ControlPoint) override {}
    void filesDropped(WindowId, std::string_view,
                      const std::vector<std::filesystem::path>&) override {}
    void closeRequested(WindowId) override {}
    void escapePressed(WindowId) override {}
    // Converts the proposed text to GBK. When the conversion does not hold, it records the refused
    // character and returns false, and the tests then expect the edit to show its earlier text.
    bool wordFieldChanging(std::u16string_view text) override {
        const GbkConversion gbk = gbkFromUtf16(text);
        if (!gbk.held()) {
            refused.push_back(gbk.refused);
        }
        return gbk.held();
    }
    std::vector<char32_t> refused;
};

class WordFieldTest : public ::testing::Test {
  protected:
    // Members are built in declaration order (rule, then edit_, then field_), so the edit exists
    // before field_ receives its handle and the rule is alive before the lambda can return its
    // address.
    WordFieldTest()
        : edit_(CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPED | ES_AUTOHSCROLL, 0, 0, 200, 30,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)),
          field_(edit_, [this] { return &rule; }) {}
    ~WordFieldTest() override { DestroyWindow(edit_); }

    void type(const std::wstring& units) {
        for (const wchar_t unit : units) {
            // The lParam of 1 is a repeat count of one keystroke.
            SendMessageW(edit_, WM_CHAR, unit, 1);
        }
    }
    void paste(const std::wstring& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The size includes the terminating NUL that CF_UNICODETEXT text must carry.
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds, the system owns the memory, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        // WM_PASTE makes the edit read the clipboard itself, so the paste reaches the field
        // through the edit's own change path.
        SendMessageW(edit_, WM_PASTE, 0, 0);
    }
    std::wstring text() const { return windowText(edit_); }
    std::pair<DWORD, DWORD> selection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    Rule rule;
    HWND edit_;
    WordField field_;
};

TEST_F(WordFieldTest, KeysAreHeldToTheRule) {
    type(L"ab\u4E2D");
    EXPECT_EQ(text(), L"ab\u4E2D");
    // The refused list below holds U+1F600 once, so the field judges the two surrogate units as
    // one character.
    type(L"\U0001F600");  // two WM_CHAR, one character
    type(L"\u20AC");
    EXPECT_EQ(text(), L"ab\u4E2D");
    EXPECT_EQ(rule.refused, (std::vector<char32_t>{U'\U0001F600', U'\u20AC'}));
    // The caret stays after the three units that were kept, where typing left it before both
    // refusals.
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{3, 3}));
    type(L"\b");
    EXPECT_EQ(text(), L"ab");
    EXPECT_EQ(wordFieldText(text()), "ab");
}

TEST_F(WordFieldTest, PastesAndReplacementsAreHeldToTheRuleAndTakenBackWhole) {
    type(L"\u5317\u4EAC");
    // Selects the first unit only, so the next paste replaces one character.
    SendMessageW(edit_, EM_SETSEL, 0, 1);
    paste(L"x\U0001F600");
    EXPECT_EQ(text(), L"\u5317\u4EAC");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 1}));  // the selection as it was
    paste(L"\u4E0A\u6D77");
    // The accepted paste replaces the selected first character, and the second one stays after it.
    EXPECT_EQ(text(), L"\u4E0A\u6D77\u4EAC");
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    // EM_REPLACESEL over the whole text acts like an input method's replacement. TRUE makes the
    // change undoable.
    SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\uD55C"));  // Hangul
    EXPECT_EQ(text(), L"\u4E0A\u6D77\u4EAC");
    EXPECT_EQ(rule.refused, (std::vector<char32_t>{U'\U0001F600', U'\uD55C'}));
    EXPECT_EQ(wordFieldText(text()), "\xC9\xCF\xBA\xA3\xBE\xA9");
}

}  // namespace
}  // namespace quillmora::win32
