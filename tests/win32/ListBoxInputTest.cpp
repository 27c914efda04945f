// The list boxes' own input on real windows: the keys, the right button, the menu key and the
// acceptance of dropped files as the platform reports them, and its menu and clipboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/stories/Win32PopupMenu.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/win32/Win32Platform.h"

namespace quillmora::win32 {
namespace {

using Reports = std::vector<std::string>;

// What the platform reported, one line a report.
class Recorded final : public PlatformEvents {
  public:
    void clicked(WindowId, std::string_view) override {}
    void labelReleased(WindowId, std::string_view) override {}
    void selectionChanged(WindowId, std::string_view, WordList::Position row) override {
        reports.push_back("selected " + std::to_string(row));
    }
    void listKeyPressed(WindowId, std::string_view, ListKey key) override {
        // Indexed by the key's underlying value, so the strings follow the order of ListKey's
        // enumerators as the tests expect them: del, copy, paste.
        static constexpr const char* kKeys[] = {"del", "copy", "paste"};
        reports.emplace_back(kKeys[static_cast<int>(key)]);
    }
    void contextMenuRequested(WindowId, std::string_view, ControlPoint at) override {
        reports.push_back("menu " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    void filesDropped(WindowId, std::string_view,
                      const std::vector<std::filesystem::path>&) override {
        reports.emplace_back("dropped");
    }
    void closeRequested(WindowId) override {}
    void escapePressed(WindowId) override {}
    // Lets every change of the word field through, since these tests only watch the list box.
    bool wordFieldChanging(std::u16string_view) override { return true; }
    Reports reports;
};

class ListBoxInput : public ::testing::Test {
  public:
    // platform_ keeps the address of events_, so a copy would leave its platform reporting into
    // the other fixture's events.
    ListBoxInput(const ListBoxInput&) = delete;
    ListBoxInput& operator=(const ListBoxInput&) = delete;

  protected:
    // The sink is set before the window exists so that whatever the platform reports is recorded,
    // and pumpEvents handles the messages queued by showing the window before a test sends its
    // own.
    ListBoxInput() {
        platform_.setEventSink(&events_);
        for (const char* word : {"a", "b", "c"}) {
            words_.append(word);
        }
        window_ = platform_.createWindow(mainWindowDeclaration(), WindowOwner::None);
        platform_.showWindow(window_);
        platform_.showList(window_, mainWindow.mainWords.name, words_);
        box_ = platform_.controlHandle(window_, mainWindow.mainWords.name);
        platform_.pumpEvents();
    }
    // Clearing Ctrl and Shift keeps a test that failed with a key held from changing what the next
    // test's keys mean.
    ~ListBoxInput() override {
        platform_.destroyWindow(window_);
        setKeyDown(VK_CONTROL, false);
        setKeyDown(VK_SHIFT, false);
    }

    // The key as the thread's keyboard state holds it, which GetKeyState reads.
    static void setKeyDown(int key, bool down) {
        // The whole table is read first so that only the one key changes; the high bit, 0x80, is
        // what marks a key as down.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[key] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // SendMessageW runs the box's window procedure before returning, so each report is recorded by
    // the time the next key is sent; an lParam of 1 is a repeat count of one.
    void key(UINT message, WPARAM code) { SendMessageW(box_, message, code, 1); }

    Win32Platform platform_{GetModuleHandleW(nullptr)};
    Recorded events_;
    WordList words_;
    WindowId window_ = kNoWindow;
    HWND box_ = nullptr;
};

TEST_F(ListBoxInput, KeysOfTheClipboardDelAndTheMenuAreReported) {
    key(WM_KEYDOWN, VK_DELETE);
    key(WM_CHAR, 0x03);  // Ctrl+C
    key(WM_CHAR, 0x16);  // Ctrl+V
    // Ctrl+Insert and Shift+Insert are read through the keyboard state, not through the message,
    // so the key is set down only around the message it belongs to.
    setKeyDown(VK_CONTROL, true);
    key(WM_KEYDOWN, VK_INSERT);
    setKeyDown(VK_CONTROL, false);
    setKeyDown(VK_SHIFT, true);
    key(WM_KEYDOWN, VK_INSERT);
    // With Shift still down, F10 arrives as a system key; it and the menu key each give one report
    // from their down and up pair.
    key(WM_SYSKEYDOWN, VK_F10);
    key(WM_SYSKEYUP, VK_F10);
    setKeyDown(VK_SHIFT, false);
    key(WM_KEYDOWN, VK_APPS);
    key(WM_KEYUP, VK_APPS);
    // Nothing selected: the menu of a key opens at the top of the box.
    EXPECT_EQ(events_.reports,
              (Reports{"del", "copy", "paste", "copy", "paste", "menu 0,0", "menu 0,0"}));
}

TEST_F(ListBoxInput, RightButtonSelectsTheRowUnderItThenAsksForTheMenu) {
    RECT row{};
    SendMessageW(box_, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    // Row 2 holds "c"; the point is given in the box's client coordinates, and the report must
    // carry those same numbers.
    const LPARAM middle = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    SendMessageW(box_, WM_RBUTTONDOWN, MK_RBUTTON, middle);
    SendMessageW(box_, WM_RBUTTONUP, 0, middle);
    EXPECT_EQ(SendMessageW(box_, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(events_.reports,
              (Reports{"selected 2", "menu " + std::to_string((row.left + row.right) / 2) + "," +
                                         std::to_string((row.top + row.bottom) / 2)}));
}

TEST_F(ListBoxInput, FilesAreTakenOnlyOnceTheBoxAcceptsThem) {
    // A box takes no files until acceptDroppedFiles is called for it, and the call changes only
    // the control it names, not the combined box.
    EXPECT_EQ(GetWindowLongW(box_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    platform_.acceptDroppedFiles(window_, mainWindow.mainWords.name);
    EXPECT_NE(GetWindowLongW(box_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_EQ(
        GetWindowLongW(platform_.controlHandle(window_, mainWindow.combined.name), GWL_EXSTYLE) &
            WS_EX_ACCEPTFILES,
        0);
}

// Presses the keys of the timer's window in the menu once it is open, as the user does.
void CALLBACK pressMenuKeys(HWND keysWindow, UINT, UINT_PTR timer, DWORD) {
    // The timer fires during showContextMenu's modal loop; until the menu is open it keeps firing,
    // and once it is, it is killed first so that the keys are posted only once.
    if (const HWND menu = stories::openPopupMenu()) {
        KillTimer(keysWindow, timer);
        // The pointer is to the vector held by choose, which lives only while showContextMenu
        // runs.
        const auto* keys = reinterpret_cast<const std::vector<WPARAM>*>(
            GetWindowLongPtrW(keysWindow, GWLP_USERDATA));
        for (const WPARAM key : *keys) {
            PostMessageW(menu, WM_KEYDOWN, key, 1);
        }
    }
}

TEST_F(ListBoxInput, MenuShowsGreyedEntriesAndReturnsTheOneChosen) {
    // The second entry is greyed and the third starts a group, so a separator comes before it.
    const std::vector<MenuItem> items{{.caption = "复制", .shortcut = "Ctrl+C"},
                                      {.caption = "粘贴", .enabled = false},
                                      {.caption = "删除", .startsGroup = true}};
    // A message-only window, never shown, that carries the timer and the keys to press.
    const HWND keysWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
    // The keys are taken by value so that the pointer stored in the window stays valid for the
    // whole showContextMenu call.
    const auto choose = [&](std::vector<WPARAM> keys) {
        SetWindowLongPtrW(keysWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&keys));
        SetTimer(keysWindow, 1, 10, &pressMenuKeys);
        return platform_.showContextMenu(window_, mainWindow.mainWords.name, {}, items);
    };
    // The arrow goes from entry to entry over the separator, the greyed one included.
    EXPECT_EQ(choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}), 2U);
    // Escape closes the menu with no entry chosen.
    EXPECT_EQ(choose({VK_ESCAPE}), std::nullopt);
    DestroyWindow(keysWindow);
}

TEST_F(ListBoxInput, ClipboardCarriesUnicodeTextAndSaysWhenItHoldsNone) {
    // The text holds CRLF and a character outside the Basic Multilingual Plane, so the round trip
    // covers a surrogate pair.
    platform_.setClipboardText(u"北京\r\n😀");
    EXPECT_TRUE(platform_.clipboardHasText());
    EXPECT_EQ(platform_.clipboardText(), std::u16string(u"北京\r\n😀"));
    // The clipboard is emptied outside the platform so that clipboardHasText and clipboardText are
    // checked against a clipboard holding no text at all.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(platform_.clipboardHasText());
    EXPECT_EQ(platform_.clipboardText(), std::nullopt);
}

}  // namespace
}  // namespace quillmora::win32
