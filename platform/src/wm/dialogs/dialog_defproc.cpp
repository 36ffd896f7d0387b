// A dialog's default handling: Close as Cancel, the default button, the focus kept across
// activation, and the move back into the screen.
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "wm/dialogs/dialog_state.h"
#include "wm/nonclient.h"

namespace plat::wm::dialogs {

namespace {

// The cast to 16 bits keeps a negative id from spilling into the code's half: id 5 with code 1
// gives 0x10005.
WParam commandWParam(int id, int code) {
    return (static_cast<WParam>(static_cast<std::uint16_t>(code)) << 16) |
           static_cast<std::uint16_t>(id);
}

bool isPushButton(Window item) {
    return dlgCodeOf(item, nullptr) & (DlgCode::DefPushButton | DlgCode::UndefPushButton);
}

// Takes null, so callers can pass a dlgItem result unchecked, and sends SetStyle only when the
// look really changes.
void setPushLook(Window item, bool isDefault) {
    if (!item || !isPushButton(item))
        return;
    const bool now = dlgCodeOf(item, nullptr) & DlgCode::DefPushButton;
    if (now != isDefault)
        sendMessage(item, ButtonMsg::SetStyle,
                    isDefault ? ButtonStyle::DefPushButton : ButtonStyle::PushButton, 1);
}

bool isItemOf(Window dialog, Window w) {
    return w && w != dialog && topLevelOf(w) == dialog;
}

// The direct child of the dialog that holds w (a combo box's edit belongs to its combo box).
Window itemHolding(Window dialog, Window w) {
    // Ends null when w is not below the dialog, the dialog itself included.
    while (w && parentWindow(w) != dialog)
        w = parentWindow(w);
    return w;
}

void restoreFocus(Window dialog, DialogState& s) {
    // The remembered item may have been destroyed since, so it is checked before use; the first
    // tab stop stands in for it.
    Window target = s.focus && isWindow(s.focus) && isItemOf(dialog, s.focus) ? s.focus : nullptr;
    if (!target)
        target = firstTabItem(dialog);
    if (target)
        focusItem(dialog, target);
}

} // namespace

std::uint32_t dlgCodeOf(Window item, const Message* msg) {
    if (!item)
        return 0;
    return static_cast<std::uint32_t>(
        sendMessage(item, Msg::GetDlgCode, msg ? msg->wParam : 0, reinterpret_cast<LParam>(msg)));
}

void focusItem(Window dialog, Window item) {
    DialogState* s = stateOf(dialog);
    if (!s || !item)
        return;
    // The dialog code is asked of the direct child, while the focus and the selection go to the
    // item itself.
    Window holder = itemHolding(dialog, item);
    const std::uint32_t code = dlgCodeOf(holder, nullptr);
    // The default look goes with a focused push button, and back to the default one otherwise.
    Window defButton = s->defId ? dlgItem(dialog, s->defId) : nullptr;
    for (Window child : childWindows(dialog)) {
        if (!isPushButton(child))
            continue;
        // With the focus on a push button that button alone gets the look; otherwise only the one
        // whose id is defId.
        const bool look = (code & (DlgCode::DefPushButton | DlgCode::UndefPushButton))
                              ? child == holder
                              : child == defButton;
        setPushLook(child, look);
    }
    setFocus(item);
    // Focus handlers run inside setFocus and can move the focus again, so the item is remembered
    // only if it really has it.
    if (focusWindow() == item)
        s->focus = item;
    // The range 0 to -1 selects the whole text.
    if (code & DlgCode::HasSetSel)
        sendMessage(item, EditMsg::SetSel, 0, -1);
}

namespace {

// Counts w as inside itself; a null w or a null going gives false.
bool inside(Window w, Window going) {
    for (; w; w = parentWindow(w))
        if (w == going)
            return true;
    return false;
}

} // namespace

void refocus(Window dialog, Window going) {
    DialogState* s = stateOf(dialog);
    // Acts only when the active, visible dialog stays and no window has the focus, so a focus
    // already placed elsewhere is not taken.
    if (!s || inside(dialog, going) || focusWindow() || activeWindow() != dialog ||
        !isWindowVisible(dialog))
        return;
    auto fits = [&](Window w) {
        return w && isWindow(w) && !inside(w, going) && inside(w, dialog) &&
               (windowStyle(w) & Style::Visible) && isWindowEnabled(w);
    };
    // The first tab stop can be the very item that is going, which fits rejects. With tab stops A,
    // B and C and A going, the third candidate then gives B.
    for (Window candidate : {s->focus, firstTabItem(dialog), nextTabItem(dialog, going, false)}) {
        if (fits(candidate)) {
            focusItem(dialog, candidate);
            return;
        }
    }
}

// A null current item matches no child, so the search starts at the first one.
Window firstTabItem(Window dialog) {
    return nextTabItem(dialog, nullptr, false);
}

LResult defDialogProc(Window dialog, std::uint32_t m, WParam wp, LParam lp) {
    DialogState* s = stateOf(dialog);
    if (!s)
        return defWindowProc(dialog, m, wp, lp);
    switch (m) {
    case Msg::Close:
        // Nothing is destroyed here: the dialog's procedure gets the Cancel command and decides.
        // The item is null when the dialog has no Cancel button.
        sendMessage(dialog, Msg::Command, commandWParam(DialogId::Cancel, ButtonNote::Clicked),
                    reinterpret_cast<LParam>(dlgItem(dialog, DialogId::Cancel)));
        return 0;
    case Msg::GetDefId:
        return s->defId ? (hasDefId << 16) | static_cast<std::uint16_t>(s->defId) : 0;
    case Msg::SetDefId: {
        // Looked up before defId is overwritten, or the old button could no longer be found to
        // lose its look.
        Window oldButton = s->defId ? dlgItem(dialog, s->defId) : nullptr;
        s->defId = static_cast<int>(wp & 0xFFFF);
        Window focus = focusWindow();
        // A focused push button keeps the look; otherwise it moves with the id.
        if (!(focus && isItemOf(dialog, focus) && isPushButton(itemHolding(dialog, focus)))) {
            setPushLook(oldButton, false);
            setPushLook(dlgItem(dialog, s->defId), true);
        }
        return 1;
    }
    case Msg::Reposition: {
        const Rect area = workArea();
        const Rect r = windowRect(dialog);
        int x = r.left;
        int y = r.top;
        if (r.right > area.right)
            x = area.right - r.width();
        if (r.bottom > area.bottom)
            y = area.bottom - r.height();
        // Left and top are corrected last, so they win when the dialog is larger than the area. In
        // an area from 0 to 800, a dialog 900 wide gets x = -100 above and 0 here.
        if (x < area.left)
            x = area.left;
        if (y < area.top)
            y = area.top;
        if (x != r.left || y != r.top)
            setWindowPos(dialog, nullptr, x, y, 0, 0,
                         Swp::NoSize | Swp::NoZOrder | Swp::NoActivate);
        return 0;
    }
    case Msg::NextDlgCtl: {
        Window item = nullptr;
        // A nonzero low word of lp means wp is the item itself; otherwise wp is a direction,
        // nonzero for backwards.
        if (lp & 0xFFFF)
            item = reinterpret_cast<Window>(wp);
        else
            item = nextTabItem(dialog, itemHolding(dialog, focusWindow()), wp != 0);
        if (item)
            focusItem(dialog, item);
        return 0;
    }
    case Msg::Activate:
        // The caption shows whether the dialog is active.
        if (WindowRec* r = find(dialog))
            paintNonClient(r);
        // Deactivation saves the focus if it is still in the dialog. Activation restores it only
        // when the focus is outside and an item was remembered.
        if ((wp & 0xFFFF) == 0) {
            Window focus = focusWindow();
            if (isItemOf(dialog, focus))
                s->focus = focus;
        } else if (!isItemOf(dialog, focusWindow()) && s->focus) {
            restoreFocus(dialog, *s);
        }
        return 0;
    case Msg::SetFocus:
        // The dialog passes its focus on to the item that had it (or the first tab stop).
        restoreFocus(dialog, *s);
        return 0;
    case Msg::KillFocus:
        return 0;
    case Msg::CtlColorDlg:
        return reinterpret_cast<LResult>(sysColorBrush(15)); // the button face
    default:
        return defWindowProc(dialog, m, wp, lp);
    }
}

} // namespace plat::wm::dialogs
