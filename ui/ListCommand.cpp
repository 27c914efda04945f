/*
 * Maps list keys to commands and decides, from one ListBoxState, which commands may run and which
 * menu entries act. Only the Paste menu entry reads clipboardHasText, so a state with the
 * clipboard left unasked serves every other check.
 */
#include "ui/ListCommand.h"

namespace quillmora {

ListCommand commandOf(ListKey key) {
    switch (key) {
        case ListKey::Delete:
            return ListCommand::Delete;
        case ListKey::Copy:
            return ListCommand::Copy;
        case ListKey::Paste:
            return ListCommand::Paste;
    }
    // Reached only for a key outside the three listed; it falls back to Copy, which leaves the
    // lists unchanged.
    return ListCommand::Copy;
}

bool mayRun(ListCommand command, const ListBoxState& state) {
    switch (command) {
        case ListCommand::Copy:
        case ListCommand::CopyAll:
            return true;
        case ListCommand::Paste:
            return state.takesWords && !state.busy;
        case ListCommand::Delete:
        case ListCommand::Clear:
            return !state.busy;
    }
    return false;
}

bool mayDropFiles(const ListBoxState& state) {
    return mayRun(ListCommand::Paste, state);
}

std::vector<ListCommand> menuCommands(const ListBoxState& state) {
    // Paste is listed only for lists that take words, so the combined list gets four entries.
    if (state.takesWords) {
        return {ListCommand::Copy, ListCommand::CopyAll, ListCommand::Paste, ListCommand::Delete,
                ListCommand::Clear};
    }
    return {ListCommand::Copy, ListCommand::CopyAll, ListCommand::Delete, ListCommand::Clear};
}

bool actsFromMenu(ListCommand command, const ListBoxState& state) {
    // A command that may not run is greyed even when it has something to act on.
    if (!mayRun(command, state)) {
        return false;
    }
    switch (command) {
        case ListCommand::Copy:
        case ListCommand::Delete:
            return state.hasSelection;
        case ListCommand::CopyAll:
        case ListCommand::Clear:
            return state.hasItems;
        case ListCommand::Paste:
            return state.clipboardHasText;
    }
    return false;
}

}  // namespace quillmora
