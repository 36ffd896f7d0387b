// The button class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, worked with the mouse and the space bar.
#include <algorithm>

#include "names.h"
#include "plat/input.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "wm/controls/control.h"
#include "wm/paint_tools.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

// State kept per button. pushed is only the look; tracking and spaceDown say which input holds the
// button down, and decide whether letting go counts as a click.
struct Button : ControlState {
    LResult check = ButtonState::Unchecked;
    bool pushed = false;   // drawn pressed
    bool tracking = false; // the left button went down on it and is held
    bool spaceDown = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
StateTable<Button>& buttons() {
    static StateTable<Button> table;
    return table;
}

std::uint32_t typeOf(Window w) {
    return windowStyle(w) & ButtonStyle::TypeMask;
}

bool isCheckBox(std::uint32_t t) {
    return t == ButtonStyle::CheckBox || t == ButtonStyle::AutoCheckBox ||
           t == ButtonStyle::ThreeState || t == ButtonStyle::AutoThreeState;
}

bool isRadio(std::uint32_t t) {
    return t == ButtonStyle::RadioButton || t == ButtonStyle::AutoRadioButton;
}

bool isThreeState(std::uint32_t t) {
    return t == ButtonStyle::ThreeState || t == ButtonStyle::AutoThreeState;
}

void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

// The radio buttons of w's group: from the sibling with the Group style at or before w up to
// the next one with it.
std::vector<Window> groupOf(Window w) {
    Window parent = parentWindow(w);
    // Without a parent, or when w is not among its children, the group is w alone.
    if (!parent)
        return {w};
    std::vector<Window> siblings = childWindows(parent);
    auto at = std::find(siblings.begin(), siblings.end(), w);
    if (at == siblings.end())
        return {w};
    auto first = at;
    // With siblings A (Group), B, C, D (Group) and w = C, first walks back to A and last stops at
    // D, giving A, B, C. For w = D the walk back stops at once, because D starts its own group.
    while (first != siblings.begin() && !(windowStyle(*first) & Style::Group))
        --first;
    auto last = at + 1;
    while (last != siblings.end() && !(windowStyle(*last) & Style::Group))
        ++last;
    return std::vector<Window>(first, last);
}

// Shared by the mouse, the space bar and ButtonMsg::Click. Only the Auto types change their own
// check; for the others the parent just gets Clicked and may set the check itself.
void click(Button& s, Window w) {
    switch (typeOf(w)) {
    case ButtonStyle::AutoCheckBox:
        s.check = s.check == ButtonState::Checked ? ButtonState::Unchecked : ButtonState::Checked;
        redraw(w);
        break;
    case ButtonStyle::AutoThreeState:
        // Steps the check through 0, 1, 2 and back to 0.
        s.check = (s.check + 1) % 3;
        redraw(w);
        break;
    case ButtonStyle::AutoRadioButton:
        for (Window other : groupOf(w)) {
            // The class is tested before the type because the low style bits mean something else
            // for other classes. SetCheck sends no Clicked, so the parent hears only about the
            // button that was clicked.
            if (other != w && detail::equalNoCase(windowClassName(other), "button") &&
                typeOf(other) == ButtonStyle::AutoRadioButton)
                sendMessage(other, ButtonMsg::SetCheck, 0, 0);
        }
        if (s.check != ButtonState::Checked) {
            s.check = ButtonState::Checked;
            redraw(w);
        }
        break;
    default:
        break;
    }
    // Comes last, so the parent reads the new check, and s is not touched after a handler that
    // might destroy the button.
    notifyParent(w, ButtonNote::Clicked);
}

// A pen and a brush selected for one shape, then given back and deleted.
struct Ink {
    Ink(Dc dc, ColorRef pen, ColorRef fill) : pen_(dc, 1, pen), brush_(dc, fill) {}
    ScopedPen pen_;
    ScopedBrush brush_;
};

// Draws the text and, if asked, a focus rectangle fitted to the text rather than to r. A null or
// empty text gets no focus rectangle, since there is nothing to fit it to.
void drawLabel(Dc dc, Window w, Rect r, unsigned format, bool focus) {
    std::string text = textOf(w);
    if (!isWindowEnabled(w))
        setTextColor(dc, sysColorBgr(SysColorIndex::GrayText));
    setBkMode(dc, BkMode::Transparent);
    drawText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
    if (focus && !text.empty()) {
        Rect extent = r;
        drawText(dc, text.c_str(), static_cast<int>(text.size()), extent,
                 format | DrawText::CalcRect);
        // The calculated extent starts at r's corner; place it where the format put the text.
        int wText = extent.width(), hText = extent.height();
        int left = (format & DrawText::Center) ? r.left + (r.width() - wText) / 2 : r.left;
        int top = (format & DrawText::VCenter) ? r.top + (r.height() - hText) / 2 : r.top;
        // One pixel is added left and right. Text 40 wide starting at 17 gives 16 to 58; the
        // intersection then keeps the rectangle within the client area.
        Rect focusRect{left - 1, top, left + wText + 1, top + hText};
        drawFocusRect(dc, focusRect.intersect(clientRect(w)));
    }
}

// Works from the outside in: face, default frame, edge, text, focus. The default frame shrinks r
// by one pixel on each side, so everything drawn later moves inwards with it.
void paintPush(const Button& s, Window w, Dc dc, Rect r, Gdi brush) {
    bool focus = focusWindow() == w;
    bool isDefault = typeOf(w) == ButtonStyle::DefPushButton;
    fillRect(dc, r, brush);
    if (isDefault) {
        Ink frame(dc, sysColorBgr(SysColorIndex::WindowFrame), 0);
        // Replaces the fill brush that Ink selected, so rectangle draws only an outline and the
        // face below stays visible.
        selectObject(dc, stockObject(Stock::NullBrush));
        rectangle(dc, r.left, r.top, r.right, r.bottom);
        r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (s.pushed) {
        Ink frame(dc, sysColorBgr(SysColorIndex::BtnShadow), 0);
        selectObject(dc, stockObject(Stock::NullBrush));
        rectangle(dc, r.left, r.top, r.right, r.bottom);
    } else {
        drawEdge(dc, r, Edge::Raised, Edge::All);
    }
    Rect label{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    // Moving the text one pixel right and down makes the button look pressed in.
    if (s.pushed)
        label = label.offset(1, 1);
    std::string text = textOf(w);
    if (!isWindowEnabled(w))
        setTextColor(dc, sysColorBgr(SysColorIndex::GrayText));
    setBkMode(dc, BkMode::Transparent);
    Rect t = label;
    drawText(dc, text.c_str(), static_cast<int>(text.size()), t,
             DrawText::Center | DrawText::VCenter | DrawText::SingleLine);
    if (focus)
        drawFocusRect(dc, Rect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

void drawCheckMark(Dc dc, const Rect& box, ColorRef color) {
    Ink ink(dc, color, color);
    // Three strokes of the classic tick, one pixel apart.
    for (int i = 0; i < 3; ++i) {
        // For a box at 0,0 the first stroke runs (3,5), (5,7), (10,2) and the last one (3,7),
        // (5,9), (10,4). The offsets suit the 13-pixel box of paintCheck.
        Point tick[] = {{box.left + 3, box.top + 5 + i},
                        {box.left + 5, box.top + 7 + i},
                        {box.left + 10, box.top + 2 + i}};
        polyline(dc, tick, 3);
    }
}

// Draws a box or ring centred vertically at one side and the label in the rest. With r 20 high the
// 13-pixel box starts 3 pixels down; LeftText puts it at the right edge instead.
void paintCheck(const Button& s, Window w, Dc dc, Rect r, Gdi brush) {
    fillRect(dc, r, brush);
    bool radio = isRadio(typeOf(w));
    bool leftText = windowStyle(w) & ButtonStyle::LeftText;
    const int size = 13;
    int top = r.top + (r.height() - size) / 2;
    int left = leftText ? r.right - size : r.left;
    Rect box{left, top, left + size, top + size};
    bool enabled = isWindowEnabled(w);
    // A held or disabled button shows the face colour inside its box, which is how a press is seen
    // before the check changes.
    ColorRef inside =
        sysColorBgr(s.pushed || !enabled ? SysColorIndex::BtnFace : SysColorIndex::Window);
    ColorRef mark = sysColorBgr(enabled ? SysColorIndex::WindowText : SysColorIndex::GrayText);
    if (radio) {
        {
            // The inner block ends the ring's pen and brush before the dot selects its own.
            Ink ring(dc, sysColorBgr(SysColorIndex::BtnShadow), inside);
            ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        }
        if (s.check == ButtonState::Checked) {
            Ink dot(dc, mark, mark);
            ellipse(dc, box.left + 4, box.top + 4, box.right - 5, box.bottom - 5);
        }
    } else {
        Rect b = box;
        // Adjust shrinks b to the area within the edge, so the fills below don't paint over the
        // border. The tick is still placed from the full box.
        drawEdge(dc, b, Edge::Sunken, Edge::All | Edge::Adjust);
        if (s.check == ButtonState::Indeterminate) {
            // The third state is a grey tick on the face colour, which sets it apart from a plain
            // check.
            fillSolid(dc, b, sysColorBgr(SysColorIndex::BtnFace));
            drawCheckMark(dc, box, sysColorBgr(SysColorIndex::GrayText));
        } else {
            fillSolid(dc, b, inside);
            if (s.check == ButtonState::Checked)
                drawCheckMark(dc, box, mark);
        }
    }
    Rect label = leftText ? Rect{r.left, r.top, box.left - 4, r.bottom}
                          : Rect{box.right + 4, r.top, r.right, r.bottom};
    drawLabel(dc, w, label, DrawText::Left | DrawText::VCenter | DrawText::SingleLine,
              focusWindow() == w);
}

// A group box draws its frame and label only: the controls inside it show through.
void paintGroup(Window w, Dc dc, Rect r, Gdi brush) {
    TextMetrics tm;
    textMetrics(dc, tm);
    // The top line runs through the middle of the caption: with text 16 high the frame starts 8
    // pixels down.
    Rect frame{r.left, r.top + tm.height / 2, r.right, r.bottom};
    drawEdge(dc, frame, Edge::SunkenOuter | Edge::RaisedInner, Edge::All);
    std::string text = textOf(w);
    if (text.empty())
        return;
    Rect t{r.left + 8, r.top, r.right - 8, r.top + tm.height};
    Rect extent = t;
    drawText(dc, text.c_str(), static_cast<int>(text.size()), extent,
             DrawText::Left | DrawText::SingleLine | DrawText::CalcRect);
    // Blanks the frame line behind the caption, with 2 pixels to spare on each side. With r.left
    // at 0 and text 40 wide this covers 6 to 50, and it never passes t.right.
    Rect behind{t.left - 2, t.top, std::min(t.left + extent.width() + 2, t.right), t.bottom};
    fillRect(dc, behind, brush);
    drawLabel(dc, w, t, DrawText::Left | DrawText::SingleLine, false);
}

void paint(const Button& s, Window w) {
    paintControl(w, [&](Dc dc, Rect r) {
        // The font goes in first because paintGroup and drawLabel measure text with it.
        useFont(s, dc);
        std::uint32_t type = typeOf(w);
        if (type == ButtonStyle::OwnerDraw) {
            // The parent draws the whole button, so the colour query and the standard painting are
            // skipped.
            ownerDraw(w, dc, OwnerDraw::Button, s.pushed ? ItemState::Selected : 0);
            return;
        }
        Gdi brush = controlColors(w, dc, Msg::CtlColorBtn, SysColorIndex::BtnFace);
        if (type == ButtonStyle::GroupBox)
            paintGroup(w, dc, r, brush);
        else if (isCheckBox(type) || isRadio(type))
            paintCheck(s, w, dc, r, brush);
        else
            paintPush(s, w, dc, r, brush);
    });
}

// Tells a dialog how to treat the button. A group box answers as static, while check boxes and
// owner-drawn buttons get the plain Button code.
LResult dlgCode(Window w) {
    switch (typeOf(w)) {
    case ButtonStyle::PushButton:
        return DlgCode::Button | DlgCode::UndefPushButton;
    case ButtonStyle::DefPushButton:
        return DlgCode::Button | DlgCode::DefPushButton;
    case ButtonStyle::RadioButton:
    case ButtonStyle::AutoRadioButton:
        return DlgCode::Button | DlgCode::RadioButton;
    case ButtonStyle::GroupBox:
        return DlgCode::Static;
    default:
        return DlgCode::Button;
    }
}

void release(Button& s, Window w) {
    bool was = s.tracking;
    // Cleared before releaseCapture: a CaptureChanged sent during that call then finds tracking
    // false and does nothing.
    s.tracking = false;
    s.spaceDown = false;
    if (was && captureWindow() == w)
        releaseCapture();
    if (s.pushed) {
        s.pushed = false;
        redraw(w);
    }
}

// Handles one message for a button. A press sets tracking or spaceDown, moves and lost capture
// adjust it, and only a proper release reaches click. Where a call can run the parent's code, the
// window is checked again or the state is left alone afterwards.
LResult handle(Button& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out))
        return out;
    const std::uint32_t type = typeOf(w);
    const bool notify = windowStyle(w) & ButtonStyle::Notify;
    switch (m) {
    case Msg::Paint:
        paint(s, w);
        return 0;
    case Msg::EraseBkgnd:
        // Claims the background is done, because paint fills what it needs; erasing first would
        // only add flicker.
        return 1;
    case Msg::Create:
        if (type == ButtonStyle::GroupBox)
            setWindowLong(w, WindowLong::ExStyle,
                          static_cast<std::intptr_t>(windowExStyle(w) | ExStyle::Transparent));
        return 0;
    case Msg::NcHitTest:
        // Lets the mouse reach the controls that lie within the frame.
        if (type == ButtonStyle::GroupBox)
            return Hit::Transparent;
        return defWindowProc(w, m, wp, lp);
    case Msg::GetDlgCode:
        return dlgCode(w);
    case Msg::LButtonDblClk:
        // These types report the double click and start no press. For the rest the second press of
        // a quick pair counts as an ordinary one, so fast clicking toggles a check box each time.
        if (notify || isRadio(type) || type == ButtonStyle::OwnerDraw) {
            notifyParent(w, ButtonNote::DoubleClicked);
            return 0;
        }
        [[fallthrough]];
    case Msg::LButtonDown:
        if (type == ButtonStyle::GroupBox)
            return 0;
        if (focusWindow() != w)
            setFocus(w);
        // Moving the focus runs other handlers, which may have destroyed this button.
        if (!isWindow(w))
            return 0;
        setCapture(w);
        s.tracking = true;
        s.pushed = true;
        redraw(w);
        return 0;
    case Msg::MouseMove:
        if (s.tracking) {
            // Capture keeps the moves coming from outside the button. Dragging off lifts it and
            // dragging back presses it again, so the look always shows whether letting go would
            // click.
            bool inside = clientRect(w).contains(unpackPoint(lp));
            if (inside != s.pushed) {
                s.pushed = inside;
                redraw(w);
            }
        }
        return 0;
    case Msg::LButtonUp:
        if (s.tracking) {
            // Saved because release clears it; a button let go outside its area was already lifted
            // and does not click.
            bool pushed = s.pushed;
            release(s, w);
            if (pushed)
                click(s, w);
        }
        return 0;
    case Msg::CaptureChanged:
        // lParam is the window that takes the capture. Losing it to another window drops the press
        // without a click.
        if (s.tracking && reinterpret_cast<Window>(lp) != w) {
            s.tracking = false;
            s.pushed = false;
            redraw(w);
        }
        return 0;
    case Msg::KeyDown:
        // Key repeats carry WasDown and are skipped, so holding the space bar gives a single
        // press.
        if (wp == Key::Space && type != ButtonStyle::GroupBox && !(lp & KeyFlag::WasDown)) {
            s.spaceDown = true;
            s.pushed = true;
            redraw(w);
        }
        return 0;
    case Msg::KeyUp:
        // spaceDown is cleared when the focus is lost, so a space bar released after that clicks
        // nothing.
        if (wp == Key::Space && s.spaceDown) {
            s.spaceDown = false;
            s.pushed = false;
            redraw(w);
            click(s, w);
        }
        return 0;
    case Msg::SetFocus:
        redraw(w);
        if (notify)
            notifyParent(w, ButtonNote::SetFocus);
        return 0;
    case Msg::KillFocus:
        release(s, w);
        redraw(w);
        // release or redraw may have led to the window's end, hence the test before telling the
        // parent.
        if (notify && isWindow(w))
            notifyParent(w, ButtonNote::KillFocus);
        return 0;
    case Msg::Enable:
        if (!wp)
            release(s, w);
        redraw(w);
        return 0;
    case Msg::SetText:
        // The default procedure stores the text first; the redraw then shows the new one.
        defWindowProc(w, m, wp, lp);
        redraw(w);
        return 1;
    case ButtonMsg::GetCheck:
        return isCheckBox(type) || isRadio(type) ? s.check : 0;
    case ButtonMsg::SetCheck: {
        LResult check = static_cast<LResult>(wp);
        // A type without a third state takes Indeterminate as Checked, and any unknown value
        // becomes Unchecked. On a radio button 2 turns into 1, and 7 turns into 0.
        if (check == ButtonState::Indeterminate && !isThreeState(type))
            check = ButtonState::Checked;
        if (check != ButtonState::Checked && check != ButtonState::Indeterminate)
            check = ButtonState::Unchecked;
        if (check != s.check) {
            s.check = check;
            redraw(w);
        }
        return 0;
    }
    case ButtonMsg::GetState:
        return s.check | (s.pushed ? ButtonState::Pushed : 0) |
               (focusWindow() == w ? ButtonState::Focus : 0);
    case ButtonMsg::SetState:
        // Changes only the look: no capture is taken and no click follows.
        if ((wp != 0) != s.pushed) {
            s.pushed = wp != 0;
            redraw(w);
        }
        return 0;
    case ButtonMsg::SetStyle:
        // Replaces the low 16 bits, which hold the button type, and keeps the general window style
        // above them: 0x50010000 with wParam 9 becomes 0x50010009.
        setWindowLong(w, WindowLong::Style,
                      static_cast<std::intptr_t>((windowStyle(w) & ~0xFFFFu) | (wp & 0xFFFF)));
        if (lp)
            redraw(w);
        return 0;
    case ButtonMsg::Click:
        // Acts at once without showing a press, and a disabled button ignores it.
        if (isWindowEnabled(w))
            click(s, w);
        return 0;
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

LResult buttonProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    return runControl(buttons(), w, m, wp, lp, &handle);
}

} // namespace plat::wm::controls

namespace plat {

// Sets one button of an id range and clears the others, both ends included: with 10, 12 and 11,
// button 11 is checked while 10 and 12 are cleared. A check outside the range clears them all. No
// Clicked is sent.
bool checkRadioButton(Window dialog, int first, int last, int check) {
    if (!isWindow(dialog))
        return false;
    for (Window child : childWindows(dialog)) {
        int id = dlgCtrlId(child);
        if (id >= first && id <= last)
            sendMessage(child, ButtonMsg::SetCheck, id == check ? 1 : 0, 0);
    }
    return true;
}

} // namespace plat
