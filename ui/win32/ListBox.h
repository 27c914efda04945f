#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/WordList.h"
#include "ui/Platform.h"

namespace quillmora::win32 {

// A list box of words. Owner data: its rows are drawn from a WordList, nothing is copied into
// the box. Besides its selection it reports its keys (Del, the copy and paste keys, the menu
// keys), the right button and dropped files; a refresh draws again only what changed. Lives
// as long as the control or less.
class ListBox {
  public:
    static constexpr DWORD kStyle =
        WS_VSCROLL | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
    static constexpr DWORD kExtendedStyle = WS_EX_CLIENTEDGE;

    // `events` gives the shell of the moment, or none; reports name the box `control` of
    // `window`.
    ListBox(HWND box, WindowId window, std::string control,
            std::function<PlatformEvents*()> events);
    ~ListBox();
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    // The list the rows are drawn from; none before show.
    [[nodiscard]] const WordList* list() const noexcept { return list_; }
    // The rows of `list`, which stays alive as long as it is shown.
    void show(const WordList& list);
    // Takes up the list's count and selection; the rows in view stay in view.
    void refresh();
    // Rows one pixel taller than a line of `font`; returns their height.
    int fitRowsTo(HFONT font);
    void drawRow(const DRAWITEMSTRUCT& row, HFONT font, UINT dpi) const;
    // The box's notification LBN_SELCHANGE: the user moved the selection.
    void reportSelection();

  private:
    static LRESULT CALLBACK procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR subclass, DWORD_PTR data);
    // True when the message was one the box reports, and is consumed.
    bool input(UINT message, WPARAM wParam, LPARAM lParam);

    HWND box_;
    WindowId window_;
    std::string control_;
    std::function<PlatformEvents*()> events_;
    const WordList* list_ = nullptr;
};

}  // namespace quillmora::win32
