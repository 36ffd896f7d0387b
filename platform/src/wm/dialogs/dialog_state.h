#pragma once
// What the dialog manager keeps for each dialog, shared by its parts (creation and running,
// the default procedure, keyboard navigation, message boxes). User-interface thread only.
#include <cstdint>

#include "plat/dialog.h"
#include "plat/gdi.h"

namespace plat::wm::dialogs {

struct DialogState {
    Gdi font = nullptr; // the template's font, owned; null: the system font
    Size baseUnits{8, 16};
    int defId = 0;          // the default button's id, 0 for none
    Window focus = nullptr; // the item that had the focus when the dialog was left
    bool modal = false;
    bool ended = false;
    std::intptr_t endCode = 0;
};

// The state of a live dialog, or null.
DialogState* stateOf(Window dialog);

// The dialog's default handling of a message its procedure left alone.
LResult defDialogProc(Window dialog, std::uint32_t message, WParam w, LParam l);

// Moves the focus to an item the way the keyboard does: an edit has its text selected, and the
// default push-button look follows the focus.
void focusItem(Window dialog, Window item);
// The keyboard stays inside an active dialog whose focused item was destroyed, hidden or
// disabled (going: that item, or the window above it that went): the focus returns to the
// item the dialog last gave it, or else to the first tab stop. Nothing happens for a window
// that is no dialog, one that is not active, or when the focus has found a window already.
void refocus(Window dialog, Window going);
// The first tab stop (the checked radio of its group), or null.
Window firstTabItem(Window dialog);

// The item's dialog code (GetDlgCode), 0 for none.
std::uint32_t dlgCodeOf(Window item, const Message* msg);

} // namespace plat::wm::dialogs
