// The combo box class: an edit (or, for a drop-down list, a field the combo box draws) with
// a list that is always shown (simple) or dropped down below it. A dropped list runs the
// layer's modal loop: arrows and letters move in it, Enter or a click chooses, Escape or a
// click elsewhere puts the selection back.
#include <algorithm>
#include <cstring>

#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "wm/controls/combo_edit.h"
#include "wm/controls/control.h"
#include "wm/modal_loop.h"
#include "wm/paint_tools.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

// Width of the arrow button. makeParts keeps the edit this much narrower, so it doesn't cover the
// area buttonRect reports.
constexpr int buttonWidth = 16;

// State kept per combo box. A drop-down list has no edit; the list is a child of a simple combo
// box and a popup for the other kinds.
struct Combo : ControlState {
    Window edit = nullptr;
    Window list = nullptr;
    // Text height plus a margin, fixed when the parts are made. It is where the button ends and
    // the list begins.
    int fieldHeight = 0;
    // The tallest the dropped list may be, taken from the height the combo box was created with.
    // Stays 0 for a simple one.
    int listHeight = 0;
    bool dropped = false;
    bool focused = false; // the combo box or its edit has the focus
};

StateTable<Combo>& combos() {
    static StateTable<Combo> table;
    return table;
}

std::uint32_t kindOf(Window w) {
    return windowStyle(w) & ComboStyle::KindMask;
}

bool isSimple(Window w) {
    return kindOf(w) == ComboStyle::Simple;
}

bool isDropList(Window w) {
    return kindOf(w) == ComboStyle::DropDownList;
}

void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

// Answers ComboErr while there is no list, so callers treat a missing list like any other failed
// request.
LResult toList(const Combo& s, std::uint32_t m, WParam wp = 0, LParam lp = 0) {
    return s.list ? sendMessage(s.list, m, wp, lp) : ComboErr;
}

std::string itemText(const Combo& s, LResult i) {
    LResult n = toList(s, ListMsg::GetTextLen, static_cast<WParam>(i));
    if (n < 0)
        return {};
    // The list writes straight into this buffer, so it has room beyond the reported length for the
    // terminator. The resize below trims it back to the text.
    std::string text(static_cast<std::size_t>(n) + sizeof(std::uintptr_t), '\0');
    toList(s, ListMsg::GetText, static_cast<WParam>(i), reinterpret_cast<LParam>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The edit (or the drawn field) shows the selected item.
void showSelection(Combo& s, Window w) {
    LResult cur = toList(s, ListMsg::GetCurSel);
    if (s.edit) {
        std::string text = cur >= 0 ? itemText(s, cur) : std::string();
        // An edit that already shows the text is left alone, which keeps the user's caret and
        // selection.
        if (windowText(s.edit) != text) {
            setWindowText(s.edit, text);
            sendMessage(s.edit, EditMsg::SetSel, 0, -1);
        }
    }
    redraw(w);
}

Rect buttonRect(const Combo& s, Window w) {
    Rect c = clientRect(w);
    return Rect{c.right - buttonWidth, 0, c.right, s.fieldHeight};
}

// Paints the field for all kinds. An edit draws its own text, so only a drop-down list has its
// item drawn here, and a simple combo box needs just the background.
void paintField(Combo& s, Window w) {
    paintControl(w, [&](Dc dc, Rect r) {
        useFont(s, dc);
        Gdi brush = controlColors(w, dc, Msg::CtlColorListBox, SysColorIndex::Window);
        fillRect(dc, r, brush);
        if (isSimple(w))
            return;
        Rect button = buttonRect(s, w);
        if (isDropList(w)) {
            Rect field{r.left, r.top, button.left, s.fieldHeight};
            LResult cur = toList(s, ListMsg::GetCurSel);
            // The highlight is left out while the list is dropped, since the list then shows the
            // selection itself.
            bool focus = focusWindow() == w && !s.dropped;
            if (focus)
                fillRect(dc, Rect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1},
                         sysColorBrush(SysColorIndex::Highlight));
            if (cur >= 0) {
                std::string text = itemText(s, cur);
                ColorRef old = textColor(dc);
                if (focus)
                    setTextColor(dc, sysColorBgr(SysColorIndex::HighlightText));
                setBkMode(dc, BkMode::Transparent);
                Rect t{field.left + 3, field.top, field.right - 2, field.bottom};
                drawText(dc, text.c_str(), static_cast<int>(text.size()), t,
                         DrawText::Left | DrawText::VCenter | DrawText::SingleLine |
                             DrawText::NoPrefix);
                // Puts back the colour that was set before the highlight.
                setTextColor(dc, old);
            }
            if (focus)
                drawFocusRect(
                    dc, Rect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1});
        }
        fillRect(dc, button, sysColorBrush(SysColorIndex::BtnFace));
        Rect edge = button;
        drawEdge(dc, edge, s.dropped ? Edge::Sunken : Edge::Raised, Edge::All);
        // The arrow: a small triangle pointing down.
        int cx = (button.left + button.right) / 2 + (s.dropped ? 1 : 0);
        // For a button from 84 to 100 across and 24 high the centre is 92,11, so the triangle
        // spans 88 to 96 and 9 to 13. While dropped it moves one pixel right and down.
        int cy = (button.top + button.bottom) / 2 - 1 + (s.dropped ? 1 : 0);
        ColorRef ink =
            sysColorBgr(isWindowEnabled(w) ? SysColorIndex::BtnText : SysColorIndex::GrayText);
        ScopedPen pen(dc, 1, ink);
        ScopedBrush fill(dc, ink);
        Point tri[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
        polygon(dc, tri, 3);
    });
}

// Sends the parent one SetFocus or KillFocus for the combo box as a whole. Repeated reports of the
// same state stop at the first test.
void setFocused(Combo& s, Window w, bool on) {
    if (s.focused == on)
        return;
    s.focused = on;
    redraw(w);
    notifyParent(w, on ? ComboNote::SetFocus : ComboNote::KillFocus);
}

// True when other is the combo box or one of its parts. Focus moving between these is not a loss
// of focus. Null never counts as a part.
bool isPart(const Combo& s, Window w, Window other) {
    return other && (other == w || other == s.edit || other == s.list);
}

// Moves the selection by a key while the list is closed.
void stepSelection(Combo& s, Window w, WParam vk) {
    LResult n = toList(s, ListMsg::GetCount);
    // With no items, or no list, there is nothing to step through.
    if (n <= 0)
        return;
    LResult cur = toList(s, ListMsg::GetCurSel);
    LResult to = cur;
    switch (vk) {
    case Key::Up:
        to = cur < 0 ? 0 : cur - 1;
        break;
    case Key::Down:
        to = cur < 0 ? 0 : cur + 1;
        break;
    case Key::Home:
        to = 0;
        break;
    case Key::End:
        to = n - 1;
        break;
    case Key::Prior:
        to = cur - 8;
        break;
    case Key::Next:
        to = cur + 8;
        break;
    default:
        return;
    }
    // Keeps the target in the list: with 5 items and item 3 selected, Next aims at 11 and lands on
    // 4. At either end the result equals cur, so no SelChange is sent.
    to = std::clamp<LResult>(to, 0, n - 1);
    if (to == cur)
        return;
    toList(s, ListMsg::SetCurSel, static_cast<WParam>(to));
    showSelection(s, w);
    notifyParent(w, ComboNote::SelChange);
}

void closeUp(Window w, bool ok, LResult before);

// Drops the list and runs its modal loop until a choice or a cancel.
void dropDown(Window w) {
    // State is looked up by handle rather than passed in, because the notifications and the loop
    // below run other code that may destroy the combo box. A second call while dropped returns
    // here.
    Combo* s = combos().get(w);
    if (!s || s->dropped || isSimple(w) || !s->list)
        return;
    notifyParent(w, ComboNote::DropDown);
    // The parent may fill the list, or destroy the combo box, during DropDown. The count and
    // height below are therefore read only after it.
    if (!(s = combos().get(w)))
        return;
    // Kept so that a cancel can put the selection back; hovering and the arrow keys change it
    // while the list is open.
    const LResult before = toList(*s, ListMsg::GetCurSel);
    Rect r = windowRect(w);
    LResult n = std::max<LResult>(toList(*s, ListMsg::GetCount), 1);
    int itemHeight = static_cast<int>(toList(*s, ListMsg::GetItemHeight));
    // Fits the items plus 2 pixels of border, up to listHeight, but shows at least one row. Three
    // items of 16 need 50; with listHeight 10 the result is still 18, and an empty list counts as
    // one row.
    int height = std::min(s->listHeight, static_cast<int>(n) * itemHeight + 2);
    height = std::max(height, itemHeight + 2);
    Window list = s->list;
    // Placed in screen coordinates right under the field. NoActivate leaves the owner's window
    // active while the list is up.
    setWindowPos(list, zOrderTop, r.left, r.top + s->fieldHeight, r.width(), height,
                 Swp::NoActivate | Swp::ShowWindow);
    if (before >= 0)
        toList(*s, ListMsg::SetCaretIndex, static_cast<WParam>(before));
    // Set before the loop starts, so a ShowDropDown message handled inside it sees the list as
    // open.
    s->dropped = true;
    redraw(w);

    bool ok = false;
    {
        // However the loop ends, the list goes away again.
        struct Hide {
            // Holds its own copy of the handle, as the combo box's state may be gone when the loop
            // ends.
            Window list;
            ~Hide() {
                if (isWindow(list))
                    showWindow(list, Show::Hide);
            }
        } hide{list};
        ModalOptions o;
        o.window = list;
        o.owner = topLevelOf(w);
        // With capture, presses outside the list arrive here with coordinates outside its client
        // area, which is how they are noticed.
        o.capture = true;
        ModalLoop loop(o);
        // Each message is either used up, passed on, or ends the loop. ok stays false unless a
        // branch accepts the choice, so an unexpected end counts as a cancel.
        loop.run([&](const Message& m) {
            switch (m.message) {
            case Msg::KeyDown:
            case Msg::SysKeyDown:
                switch (m.wParam) {
                case Key::Return:
                    ok = true;
                    return ModalStep::End;
                case Key::Escape:
                    return ModalStep::End;
                case Key::F4:
                case Key::Tab:
                    // F4 and Tab close the list and keep the selection it shows.
                    ok = true;
                    return ModalStep::End;
                case Key::Up:
                case Key::Down:
                    // Alt with an arrow closes the list, just as it opens it in handle.
                    if (m.message == Msg::SysKeyDown) {
                        ok = true;
                        return ModalStep::End;
                    }
                    [[fallthrough]];
                case Key::Home:
                case Key::End:
                case Key::Prior:
                case Key::Next:
                    // The list moves its own selection. Its SelChange is picked up by the Command
                    // case in handle, which updates the field.
                    sendMessage(list, Msg::KeyDown, m.wParam, m.lParam);
                    return ModalStep::Handled;
                default:
                    return ModalStep::Dispatch; // becomes a character for the list
                }
            case Msg::Char:
                sendMessage(list, Msg::Char, m.wParam, m.lParam);
                return ModalStep::Handled;
            case Msg::MouseMove:
            case Msg::LButtonDown:
            case Msg::LButtonUp:
            case Msg::LButtonDblClk: {
                // Messages for other windows take their normal way.
                if (m.window != list)
                    return ModalStep::Dispatch;
                Point p = unpackPoint(m.lParam);
                bool inside = clientRect(list).contains(p);
                if (m.message == Msg::MouseMove) {
                    if (inside) {
                        int h = static_cast<int>(sendMessage(list, ListMsg::GetItemHeight, 0, 0));
                        LResult top = sendMessage(list, ListMsg::GetTopIndex, 0, 0);
                        // With the top item 4, rows 16 high and y at 35, this gives 4 + 2 = 6. The
                        // max guards against dividing by zero.
                        LResult i = top + p.y / std::max(h, 1);
                        // Skips the blank area below the last item, and avoids a SelChange for
                        // each move within one row.
                        if (i < sendMessage(list, ListMsg::GetCount, 0, 0) &&
                            i != sendMessage(list, ListMsg::GetCurSel, 0, 0)) {
                            sendMessage(list, ListMsg::SetCurSel, static_cast<WParam>(i), 0);
                            // Looked up again, since the messages just sent may have ended the
                            // combo box.
                            if (Combo* c = combos().get(w)) {
                                showSelection(*c, w);
                                notifyParent(w, ComboNote::SelChange);
                            }
                        }
                    }
                    return ModalStep::Handled;
                }
                if (m.message == Msg::LButtonUp) {
                    // Letting go over the list chooses. Letting go outside keeps it open, so the
                    // release of the click that dropped the list does not close it.
                    if (inside) {
                        ok = true;
                        return ModalStep::End;
                    }
                    return ModalStep::Handled;
                }
                if (!inside) // a press anywhere else closes the list
                    return ModalStep::End;
                // The list handles a press of its own; the choice is made when the button comes
                // up.
                return ModalStep::Dispatch;
            }
            case Msg::RButtonDown:
            case Msg::NcLButtonDown:
                return ModalStep::End;
            default:
                return ModalStep::Dispatch;
            }
        });
    }
    // Called after the block, so the list is already hidden when the parent gets the closing
    // notifications.
    closeUp(w, ok, before);
}

// Finishes a drop: restores the old selection on a cancel, shows the final one, then sends
// SelEndOk or SelEndCancel followed by CloseUp. The order matters to parents that act on the
// choice in the first and tidy up in the second.
void closeUp(Window w, bool ok, LResult before) {
    Combo* s = combos().get(w);
    if (!s)
        return;
    s->dropped = false;
    if (!ok) {
        // With no selection beforehand, before is -1, which clears the list's selection again.
        toList(*s, ListMsg::SetCurSel, static_cast<WParam>(before));
        showSelection(*s, w);
    }
    if (ok)
        showSelection(*s, w);
    redraw(w);
    notifyParent(w, ok ? ComboNote::SelEndOk : ComboNote::SelEndCancel);
    // The parent may destroy the combo box while handling the notification above.
    if (isWindow(w))
        notifyParent(w, ComboNote::CloseUp);
}

// The combo's edit: keys that work the list go to the combo box; focus changes are the combo's.
LResult comboEditProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    Window combo = parentWindow(w);
    if (combo && (m == Msg::KeyDown || m == Msg::SysKeyDown)) {
        // Home and End are not taken, since the edit needs them to move its caret.
        if (wp == Key::F4 || wp == Key::Up || wp == Key::Down || wp == Key::Prior ||
            wp == Key::Next)
            return sendMessage(combo, m, wp, lp);
    }
    // The edit finishes its own focus work first. The combo box's handle was read beforehand, so
    // the report still works if the edit is gone by then.
    LResult r = editProc(w, m, wp, lp);
    if (combo && (m == Msg::SetFocus || m == Msg::KillFocus))
        sendMessage(combo, m == Msg::SetFocus ? comboEditFocus : comboEditBlur, wp, 0);
    return r;
}

// Creates the edit and the list, and shrinks the window to its field unless the combo box is
// simple. The client height is read at the start, because the shrinking would lose the height
// meant for the list.
void makeParts(Combo& s, Window w, const CreateParams* params) {
    TextMetrics tm;
    Dc dc = createInfoDc();
    // The font is selected before measuring, as the field height follows from it: text 16 high
    // gives a field of 24.
    useFont(s, dc);
    textMetrics(dc, tm);
    deleteDc(dc);
    s.fieldHeight = tm.height + 8;
    Rect c = clientRect(w);
    const std::uint32_t style = windowStyle(w);
    if (!isDropList(w)) {
        CreateParams e;
        e.className = "edit";
        e.title = params ? params->title : "";
        e.style = Style::Child | Style::Visible | EditStyle::AutoHScroll;
        e.x = 0;
        e.y = 0;
        // A simple combo box has no arrow button, so its edit takes the full width.
        e.width = isSimple(w) ? c.width() : c.width() - buttonWidth;
        e.height = s.fieldHeight;
        e.parent = w;
        e.id = comboEditId;
        s.edit = createWindow(e);
        // Puts comboEditProc in front of the edit, which passes on to editProc whatever it does
        // not take.
        if (s.edit)
            setWindowProc(s.edit, &comboEditProc);
    }
    std::uint32_t listStyle = ListStyle::Notify;
    if (style & ComboStyle::Sort)
        listStyle |= ListStyle::Sort;
    if (style & ComboStyle::OwnerDrawFixed)
        listStyle |= ListStyle::OwnerDrawFixed;
    if (style & ComboStyle::HasStrings)
        listStyle |= ListStyle::HasStrings;
    if (style & ComboStyle::NoIntegralHeight)
        listStyle |= ListStyle::NoIntegralHeight;
    // The scroll bars asked for are the list's: the field itself has none.
    listStyle |= style & (Style::VScroll | Style::HScroll);
    // Only the window's style is changed; the local style keeps the old bits, and the last branch
    // of this method tests them to recompute the frame.
    if (style & (Style::VScroll | Style::HScroll))
        setWindowLong(w, WindowLong::Style,
                      static_cast<std::intptr_t>(style & ~(Style::VScroll | Style::HScroll)));
    CreateParams l;
    l.className = "ComboLBox";
    l.param = w;
    l.id = dlgCtrlId(w);
    if (isSimple(w)) {
        l.style = Style::Child | Style::Visible | Style::Border | listStyle;
        l.x = 0;
        l.y = s.fieldHeight;
        l.width = c.width();
        l.height = std::max(c.height() - s.fieldHeight, 0);
        l.parent = w;
    } else {
        // A drop-down list is a popup above everything, owned by the combo's window.
        s.listHeight = std::max(c.height() - s.fieldHeight, 0);
        // NoIntegralHeight is forced because dropDown works out the height each time, and the list
        // must not round it.
        l.style = Style::Popup | Style::Border | listStyle | ListStyle::NoIntegralHeight;
        l.x = 0;
        l.y = 0;
        l.width = c.width();
        l.height = std::max(s.listHeight, 1);
        l.parent = w;
    }
    s.list = createWindow(l);
    if (s.list && s.font)
        sendMessage(s.list, Msg::SetFont, reinterpret_cast<WParam>(s.font), 0);
    if (!isSimple(w)) {
        // The combo itself is as tall as its field; the rest was the dropped list's height.
        Rect r = windowRect(w);
        // Border height around the client area. A window 104 high with a client area of 100 and a
        // field of 24 ends up 28 high.
        int extra = r.height() - c.height();
        setWindowPos(w, nullptr, 0, 0, r.width(), s.fieldHeight + extra,
                     Swp::NoMove | Swp::NoZOrder | Swp::NoActivate | Swp::FrameChanged);
    } else if (style & (Style::VScroll | Style::HScroll)) {
        setWindowPos(w, nullptr, 0, 0, 0, 0,
                     Swp::NoMove | Swp::NoSize | Swp::NoZOrder | Swp::NoActivate |
                         Swp::FrameChanged);
    }
}

// Owner-drawn items of the list: the combo's parent draws them, as the combo's.
LResult forwardItem(Window w, std::uint32_t m, LParam lp) {
    Window parent = parentWindow(w);
    if (!parent || !lp)
        return 0;
    const std::uint32_t id = static_cast<std::uint32_t>(dlgCtrlId(w));
    if (m == Msg::DrawItem) {
        // Copied, because the list's own record should keep its control type and id.
        auto d = *reinterpret_cast<const DrawItemInfo*>(lp);
        d.controlType = OwnerDraw::ComboBox;
        d.controlId = id;
        return sendMessage(parent, m, id, reinterpret_cast<LParam>(&d));
    }
    if (m == Msg::MeasureItem) {
        // Changed in place, not copied: the parent writes the item's size into this record and the
        // list reads it from there.
        auto* mi = reinterpret_cast<MeasureItemInfo*>(lp);
        mi->controlType = OwnerDraw::ComboBox;
        mi->controlId = id;
        return sendMessage(parent, m, id, lp);
    }
    // What is left is DeleteItem. The record names the combo box as its window, since the parent
    // knows nothing of the inner list.
    auto d = *reinterpret_cast<const DeleteItemInfo*>(lp);
    d.controlType = OwnerDraw::ComboBox;
    d.controlId = id;
    d.item = w;
    return sendMessage(parent, m, id, reinterpret_cast<LParam>(&d));
}

// Handles one message for a combo box. Item requests go to the list, text requests to the edit if
// there is one, and notifications from both parts come back through Command to be sent on as the
// combo box's own.
LResult handle(Combo& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out)) {
        // Both parts get the same font as the combo box, so the field and the list match.
        if (m == Msg::SetFont) {
            if (s.edit)
                sendMessage(s.edit, m, wp, lp);
            if (s.list)
                sendMessage(s.list, m, wp, lp);
        }
        return out;
    }
    switch (m) {
    case Msg::Create: {
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        makeParts(s, w, info ? info->params : nullptr);
        return 0;
    }
    case Msg::Destroy:
        // The popup list is destroyed here by hand. A simple combo box's list is a child window
        // and is left to go with its parent.
        if (s.list && !isSimple(w))
            destroyWindow(s.list);
        return 0;
    case Msg::Paint:
        paintField(s, w);
        return 0;
    case Msg::EraseBkgnd:
        return 1;
    case Msg::GetDlgCode:
        return DlgCode::WantArrows | DlgCode::WantChars;
    case Msg::SetFocus:
        // The edit takes the focus instead, and reports back with comboEditFocus, which is when
        // the parent is told.
        if (s.edit) {
            setFocus(s.edit);
            return 0;
        }
        setFocused(s, w, true);
        return 0;
    case Msg::KillFocus:
        // wParam is the window that gains the focus. If it is one of the parts, the combo box
        // still counts as focused.
        if (!isPart(s, w, reinterpret_cast<Window>(wp)))
            setFocused(s, w, false);
        redraw(w);
        return 0;
    case comboEditFocus:
        setFocused(s, w, true);
        return 0;
    case comboEditBlur:
        if (!isPart(s, w, reinterpret_cast<Window>(wp)))
            setFocused(s, w, false);
        return 0;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk: {
        // The list is always shown, so there is nothing to drop.
        if (isSimple(w))
            return 0;
        Point p = unpackPoint(lp);
        if (focusWindow() != w && focusWindow() != s.edit)
            setFocus(s.edit ? s.edit : w);
        // A drop-down list opens from anywhere in its field; with an edit only the arrow button
        // does it.
        if (isDropList(w) || buttonRect(s, w).contains(p))
            dropDown(w);
        return 0;
    }
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        if (wp == Key::F4 || (m == Msg::SysKeyDown && (wp == Key::Down || wp == Key::Up))) {
            dropDown(w);
            return 0;
        }
        // Plain keys are used up here even if they move nothing, while other system keys go on to
        // the default procedure.
        if (m == Msg::KeyDown) {
            stepSelection(s, w, wp);
            return 0;
        }
        return defWindowProc(w, m, wp, lp);
    case Msg::Char:
        if (isDropList(w) && s.list) {
            // The closed list does the letter search itself. Comparing the selection before and
            // after shows whether it found another item, so SelChange is sent only for a real
            // change.
            LResult before = toList(s, ListMsg::GetCurSel);
            sendMessage(s.list, Msg::Char, wp, lp);
            if (Combo* live = combos().get(w);
                live && toList(*live, ListMsg::GetCurSel) != before) {
                showSelection(*live, w);
                notifyParent(w, ComboNote::SelChange);
            }
        }
        return 0;
    case Msg::Command: {
        auto from = reinterpret_cast<Window>(lp);
        // The notification code is the high word of wParam; the low word is the part's id.
        int code = static_cast<std::int16_t>((wp >> 16) & 0xFFFF);
        if (from && from == s.edit) {
            if (code == EditNote::Change)
                notifyParent(w, ComboNote::EditChange);
            else if (code == EditNote::Update)
                notifyParent(w, ComboNote::EditUpdate);
        } else if (from && from == s.list) {
            if (code == ListNote::SelChange) {
                showSelection(s, w);
                notifyParent(w, ComboNote::SelChange);
            } else if (code == ListNote::DoubleClicked) {
                notifyParent(w, ComboNote::DoubleClicked);
            }
        }
        return 0;
    }
    case Msg::DrawItem:
    case Msg::MeasureItem:
    case Msg::DeleteItem:
        return forwardItem(w, m, lp);
    case Msg::CtlColorEdit:
    case Msg::CtlColorListBox:
        // The combo's parts take the colours the combo's parent gives.
        if (Window parent = parentWindow(w))
            return sendMessage(parent, m, wp, reinterpret_cast<LParam>(w));
        return 0;
    // With an edit the text is simply stored there. A drop-down list instead selects the item with
    // exactly that text, and answers ComboErr without changing anything if there is none.
    case Msg::SetText:
        if (s.edit)
            return sendMessage(s.edit, m, wp, lp);
        if (lp) {
            LResult i = toList(s, ListMsg::FindStringExact, static_cast<WParam>(-1), lp);
            if (i < 0)
                return ComboErr;
            toList(s, ListMsg::SetCurSel, static_cast<WParam>(i));
            redraw(w);
        }
        return 1;
    case Msg::GetText:
    case Msg::GetTextLength: {
        if (s.edit)
            return sendMessage(s.edit, m, wp, lp);
        LResult cur = toList(s, ListMsg::GetCurSel);
        std::string text = cur >= 0 ? itemText(s, cur) : std::string();
        if (m == Msg::GetTextLength)
            return static_cast<LResult>(text.size());
        if (wp == 0 || !lp)
            return 0;
        // wParam is the buffer size with the terminator included: for "Hello" and a size of 4, k
        // is 3, the buffer gets "Hel" and its terminator, and 3 is returned.
        std::size_t k = std::min<std::size_t>(text.size(), wp - 1);
        std::memcpy(reinterpret_cast<char*>(lp), text.data(), k);
        reinterpret_cast<char*>(lp)[k] = '\0';
        return static_cast<LResult>(k);
    }
    case ComboMsg::AddString:
        return toList(s, ListMsg::AddString, wp, lp);
    case ComboMsg::InsertString:
        return toList(s, ListMsg::InsertString, wp, lp);
    case ComboMsg::DeleteString:
        return toList(s, ListMsg::DeleteString, wp, lp);
    case ComboMsg::ResetContent:
        toList(s, ListMsg::ResetContent);
        // The edit is emptied too, or it would go on showing an item that no longer exists.
        if (s.edit)
            setWindowText(s.edit, "");
        redraw(w);
        return 0;
    case ComboMsg::GetCount:
        return toList(s, ListMsg::GetCount);
    case ComboMsg::GetCurSel:
        return toList(s, ListMsg::GetCurSel);
    case ComboMsg::SetCurSel: {
        LResult r = toList(s, ListMsg::SetCurSel, wp);
        // Shown even when the list refuses the index, so the field follows whatever the list now
        // has selected. The parent gets no SelChange from this call.
        showSelection(s, w);
        return r;
    }
    case ComboMsg::GetLbText:
        return toList(s, ListMsg::GetText, wp, lp);
    case ComboMsg::GetLbTextLen:
        return toList(s, ListMsg::GetTextLen, wp);
    case ComboMsg::GetItemData:
        return toList(s, ListMsg::GetItemData, wp);
    case ComboMsg::SetItemData:
        return toList(s, ListMsg::SetItemData, wp, lp);
    case ComboMsg::FindString:
        return toList(s, ListMsg::FindString, wp, lp);
    case ComboMsg::FindStringExact:
        return toList(s, ListMsg::FindStringExact, wp, lp);
    case ComboMsg::SetItemHeight:
        return toList(s, ListMsg::SetItemHeight, wp, lp);
    case ComboMsg::GetItemHeight:
        return toList(s, ListMsg::GetItemHeight, wp);
    case ComboMsg::LimitText:
        if (!s.edit)
            return ComboErr;
        sendMessage(s.edit, EditMsg::LimitText, wp, 0);
        return 1;
    case ComboMsg::GetEditSel:
        if (!s.edit)
            return ComboErr;
        return sendMessage(s.edit, EditMsg::GetSel, wp, lp);
    case ComboMsg::SetEditSel:
        if (!s.edit)
            return ComboErr;
        // Start and end are the two halves of lParam, each widened with its sign. 0xFFFF0000 thus
        // gives 0 and -1, which selects the whole text.
        sendMessage(s.edit, EditMsg::SetSel,
                    static_cast<WParam>(static_cast<std::int16_t>(lp & 0xFFFF)),
                    static_cast<std::int16_t>((lp >> 16) & 0xFFFF));
        return 1;
    case ComboMsg::ShowDropDown:
        if (wp && !s.dropped) {
            // Does not return until the list is closed again, so the sender waits that long.
            dropDown(w);
        } else if (!wp && s.dropped) {
            // Ends the running list loop as Escape would.
            postMessage(s.list, Msg::KeyDown, Key::Escape, 0);
        }
        return 1;
    case ComboMsg::GetDroppedState:
        return s.dropped ? 1 : 0;
    case Msg::Enable:
        // The edit is a window of its own and would otherwise still take input in a disabled combo
        // box.
        if (s.edit)
            enableWindow(s.edit, wp != 0);
        redraw(w);
        return 0;
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

LResult comboBoxProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    return runControl(combos(), w, m, wp, lp, &handle);
}

} // namespace plat::wm::controls
