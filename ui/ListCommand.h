#pragma once

#include <vector>

#include "ui/Platform.h"

namespace quillmora {

// What the keys and the context menu of the main window's list boxes do: the copies, the
// paste, and the procedures of the list's "删除" and "清空" buttons.
enum class ListCommand { Copy, CopyAll, Paste, Delete, Clear };

ListCommand commandOf(ListKey key);

// What the commands of a list box depend on at the moment.
struct ListBoxState {
    bool busy = false;        // a combination run is going on
    bool takesWords = false;  // the main-word and long-tail lists: paste and dropped files
    bool hasSelection = false;
    bool hasItems = false;
    bool clipboardHasText = false;
};

// Whether the command runs at all. During a run only the copies do, as the buttons that change
// a list are greyed then; paste and dropped files go only to the lists that take words.
bool mayRun(ListCommand command, const ListBoxState& state);
// Dropped files are taken as paste is.
bool mayDropFiles(const ListBoxState& state);

// The entries of the box's context menu, in order.
std::vector<ListCommand> menuCommands(const ListBoxState& state);
// Whether the entry can act: it may run and has something to act on (a selected item, an item
// at all, text on the clipboard). Otherwise the menu shows it greyed.
bool actsFromMenu(ListCommand command, const ListBoxState& state);

}  // namespace quillmora
