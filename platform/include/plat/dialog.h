#pragma once
// The dialog manager: dialogs made from templates (plat/resource.h's DialogResource), their
// dialog procedures, modal and modeless running, and the keyboard interface every dialog
// shares.
//
// A dialog is a top-level window of the layer's dialog class. Its window procedure hands each
// message to the dialog procedure first; an answer of 0 leaves the message to the defaults
// (Close as Cancel, Enter for the default button, the focus kept across activation). A
// nonzero answer ends the message there, its result read from the MsgResult long (0 unless
// the procedure set it) -- except for the messages whose answer is the procedure's own
// (InitDialog, the colour messages, GetDlgCode, GetDefId).
//
// Items are created in template order, their positions turned from dialog units into pixels
// by the base units of the dialog's font. InitDialog (lParam: the caller's parameter) comes
// once every item exists; a nonzero answer lets the manager put the focus on the first tab
// stop. GetDefId is sent right after, so a dialog can still take that focus away.
//
// Modal dialogs run in the one modal loop (wm/modal_loop.h): the owner is disabled, timers
// dispatched, EnterIdle sent to the owner; the dialog is destroyed before dialogBox returns.
// Modeless dialogs get their keyboard interface from isDialogMessage in the program's loop.
//
// Everything here runs on the user-interface thread.
#include <cstdint>
#include <string>

#include "plat/msg.h"
#include "plat/resource.h"
#include "plat/window.h"

namespace plat {

namespace Msg {
inline constexpr std::uint32_t NextDlgCtl = 0x0028; // wParam: previous (1) / next (0)
inline constexpr std::uint32_t InitDialog = 0x0110;
inline constexpr std::uint32_t GetDefId = 0x0400; // DC_HASDEFID << 16 | id, or 0
inline constexpr std::uint32_t SetDefId = 0x0401;
inline constexpr std::uint32_t Reposition = 0x0402;
} // namespace Msg

// GetDefId's high word when a default button id is set.
inline constexpr LResult hasDefId = 0x534B;

// The dialog class and its window longs.
inline constexpr const char* dialogClassName = "#32770";
namespace DialogLong {
inline constexpr int MsgResult = 0;
inline constexpr int DlgProc = 4;
inline constexpr int User = 8;
} // namespace DialogLong

// Template styles of the dialog itself.
namespace DialogStyle {
inline constexpr std::uint32_t SetFont = 0x40;
inline constexpr std::uint32_t ModalFrame = 0x80;
inline constexpr std::uint32_t Center = 0x800;
} // namespace DialogStyle

// The conventional command ids of a dialog's buttons.
namespace DialogId {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int Help = 9;
} // namespace DialogId

// Answers nonzero when it dealt with the message (see the top of this file).
using DialogProc = std::intptr_t (*)(Window dialog, std::uint32_t message, WParam w, LParam l);

// A modeless dialog, shown when its template says so. Null (lastError set) when an item
// cannot be made or InitDialog destroyed the dialog.
Window createDialog(Instance module, const DialogResource& dialogTemplate, Window owner,
                    DialogProc proc, LParam param);
// The same with the module's template of that id (FileNotFound when it has none).
Window createDialog(Instance module, std::uint16_t templateId, Window owner, DialogProc proc,
                    LParam param);

// A modal dialog: answers the code given to endDialog, or -1 when the dialog could not be made.
std::intptr_t dialogBox(Instance module, const DialogResource& dialogTemplate, Window owner,
                        DialogProc proc, LParam param);
std::intptr_t dialogBox(Instance module, std::uint16_t templateId, Window owner, DialogProc proc,
                        LParam param);

// Ends a modal dialog with code once its procedure returns (a modeless dialog is hidden; its
// owner destroys it). False for a window that is no dialog.
bool endDialog(Window dialog, std::intptr_t code);

// The keyboard interface of a modeless dialog: answers true when the message was the dialog's
// (it has then been dispatched or dealt with).
bool isDialogMessage(Window dialog, const Message& msg);

// Whether the window is one of the dialog manager's dialogs.
bool isDialog(Window window);

// The next (or previous) tab stop of the dialog after ctl, wrapping; null without any.
Window nextTabItem(Window dialog, Window ctl, bool previous);
// The next (or previous) item in ctl's group (the items from one with Group up to the next).
Window nextGroupItem(Window dialog, Window ctl, bool previous);

// Pixels per 4 horizontal and 8 vertical dialog units of the dialog's font.
Size dialogBaseUnits(Window dialog);
// Turns a rectangle in dialog units into pixels.
bool mapDialogRect(Window dialog, Rect& r);

// Destroys every dialog the manager knows and forgets its state (tests).
void resetDialogs();

} // namespace plat
