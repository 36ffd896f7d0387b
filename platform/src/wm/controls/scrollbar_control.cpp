// The scroll-bar control: a bar of its own in a dialog, either way round, drawn and worked
// with the mouse as a window's own bars are. The arrow keys, Page Up and Down, Home and End
// work it when it has the focus. The parent hears HScroll or VScroll and moves the bar.
#include <algorithm>

#include "plat/desktop.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "wm/controls/control.h"
#include "wm/scrollbar.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

// What one bar keeps between messages. handle gets it by reference, while code that can outlive
// the window looks it up again through bars().
struct Bar : ControlState {
    ScrollBarState bar;
};

StateTable<Bar>& bars() {
    static StateTable<Bar> table;
    return table;
}

bool vertical(Window w) {
    return windowStyle(w) & ScrollBarStyle::Vert;
}

void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

// Sends synchronously, so the parent's handler has run, and may have destroyed the bar, by the
// time this returns. The bar's handle goes along in the LParam to say which bar is speaking. A bar
// without a parent tells nobody.
void tell(Window w, WParam code, int pos = 0) {
    if (Window parent = parentWindow(w))
        sendMessage(parent, vertical(w) ? Msg::VScroll : Msg::HScroll,
                    makeWParam(static_cast<int>(code), pos), reinterpret_cast<LParam>(w));
}

void paintBar(Window w, Dc dc, const ScrollBarState& s, ScrollPart pressed) {
    // The parent hears the colour message as for any control; the bar keeps the classic look.
    controlColors(w, dc, Msg::CtlColorScrollBar, SysColorIndex::ScrollBar);
    // Works on a copy, so a disabled window looks disabled without losing the arrow flags it will
    // need when enabled again.
    ScrollBarState shown = s;
    if (!isWindowEnabled(w))
        shown.disabled = ScrollArrows::DisableBoth;
    paintScrollBar(dc, clientRect(w), vertical(w), shown, pressed);
    if (focusWindow() == w) {
        // Laid out from the same rectangle and state as the bar just painted, so the focus mark
        // sits 2 pixels inside the visible thumb.
        ScrollLayout l = scrollLayout(clientRect(w), vertical(w), shown);
        if (!l.thumb.empty())
            drawFocusRect(
                dc, Rect{l.thumb.left + 2, l.thumb.top + 2, l.thumb.right - 2, l.thumb.bottom - 2});
    }
}

// The mouse on the bar: the shared tracking loop, telling the parent as it goes.
void track(Window w, Point start) {
    if (!isWindowEnabled(w))
        return;
    // Changing focus runs other handlers, which may destroy the bar; hence the lookup that
    // follows.
    if ((windowStyle(w) & Style::TabStop) && focusWindow() != w)
        setFocus(w);
    if (!bars().get(w))
        return;
    ScrollTracker t;
    // The callbacks capture the window handle and not a Bar pointer, because the parent may
    // destroy the bar from within any notification. Each looks the state up afresh.
    t.notify = [w](WParam code, int position) {
        if (Bar* s = bars().get(w)) {
            // Stored before the parent is told, so a parent that answers ThumbTrack by asking for
            // the track position gets the new one. Only trackPos changes here; the position proper
            // waits for the parent to set it.
            if (code == ScrollCode::ThumbTrack) {
                s->bar.tracking = true;
                s->bar.info.trackPos = position;
            }
        }
        tell(w, code, position);
        // The track position stays readable until the parent has heard where the thumb went.
        if (code == ScrollCode::ThumbPosition || code == ScrollCode::EndScroll) {
            // A second lookup, since tell may have ended the bar's life.
            if (Bar* s = bars().get(w))
                s->bar.tracking = false;
        }
    };
    // A null result reports that the bar no longer exists.
    t.state = [w]() -> const ScrollBarState* {
        Bar* s = bars().get(w);
        return s ? &s->bar : nullptr;
    };
    t.toLocal = [w](Point screen) { return isWindow(w) ? screenToClient(w, screen) : screen; };
    t.repaint = [w](ScrollPart pressed, int trackPos) {
        Bar* s = bars().get(w);
        Dc dc = s ? getDc(w) : nullptr;
        if (!dc)
            return;
        // The drag is drawn from a copy whose position is the tracked one. The thumb follows the
        // mouse while the stored position stays put.
        ScrollBarState shown = s->bar;
        if (pressed == ScrollPart::Thumb)
            shown.info.pos = trackPos;
        paintBar(w, dc, shown, pressed);
        releaseDc(w, dc);
        screenChanged();
    };
    trackScrollBar(w, clientRect(w), vertical(w), start, t);
    // Clears the flag whichever way the loop ended, so that GetScrollInfo goes back to reporting
    // the real position.
    if (Bar* s = bars().get(w))
        s->bar.tracking = false;
    if (isWindow(w))
        redraw(w);
}

// Maps a key to a scroll code, or to -1 when the key does not work this bar.
WParam keyCode(Window w, WParam vk) {
    const bool v = vertical(w);
    switch (vk) {
    case Key::Up:
    case Key::Left:
        // The comparison accepts only the arrow that runs along the bar. On a vertical bar Up
        // gives true == true and so LineUp, while Left gives true == false and so -1; on a
        // horizontal bar Left gives false == false and so LineUp.
        return (v == (vk == Key::Up)) ? ScrollCode::LineUp : static_cast<WParam>(-1);
    case Key::Down:
    case Key::Right:
        return (v == (vk == Key::Down)) ? ScrollCode::LineDown : static_cast<WParam>(-1);
    case Key::Prior:
        return ScrollCode::PageUp;
    case Key::Next:
        return ScrollCode::PageDown;
    case Key::Home:
        return ScrollCode::Top;
    case Key::End:
        return ScrollCode::Bottom;
    default:
        return static_cast<WParam>(-1);
    }
}

LResult handle(Bar& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out))
        return out;
    switch (m) {
    case Msg::Create: {
        // A bar given no thickness takes the standard one along the edge its style names.
        Rect r = windowRect(w);
        Window parent = parentWindow(w);
        // windowRect is in screen coordinates, but a child is placed in its parent's client
        // coordinates.
        Point at = parent ? screenToClient(parent, Point{r.left, r.top}) : Point{r.left, r.top};
        const std::uint32_t style = windowStyle(w);
        const int size = Metric::ScrollBar;
        if (vertical(w) && r.width() == 0 &&
            (style & (ScrollBarStyle::LeftAlign | ScrollBarStyle::RightAlign))) {
            // With no width, at.x is also the right edge, so a right-aligned bar must grow
            // leftwards: at x 200 a thickness of 16 would put it at 184. If both alignment styles
            // are set, right wins.
            int x = (style & ScrollBarStyle::RightAlign) ? at.x - size : at.x;
            setWindowPos(w, nullptr, x, at.y, size, r.height(), Swp::NoZOrder | Swp::NoActivate);
        } else if (!vertical(w) && r.height() == 0 &&
                   (style & (ScrollBarStyle::TopAlign | ScrollBarStyle::BottomAlign))) {
            int y = (style & ScrollBarStyle::BottomAlign) ? at.y - size : at.y;
            setWindowPos(w, nullptr, at.x, y, r.width(), size, Swp::NoZOrder | Swp::NoActivate);
        }
        return 0;
    }
    case Msg::Paint:
        paintControl(w, [&](Dc dc, Rect) { paintBar(w, dc, s.bar, ScrollPart::None); });
        return 0;
    case Msg::EraseBkgnd:
        // Claims the erase as done, because painting draws the bar itself; erasing first would
        // only add flicker.
        return 1;
    case Msg::GetDlgCode:
        // Keeps a dialog from using the arrow keys to move the focus, so they reach KeyDown below.
        return DlgCode::WantArrows;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk:
        // A double click counts as another press, so quick clicks on an arrow each scroll. The
        // tracking loop may outlast the window, so s must not be touched after this call.
        track(w, unpackPoint(lp));
        return 0;
    case Msg::KeyDown: {
        WParam code = keyCode(w, wp);
        // A key only notifies the parent. The bar moves when the parent sends a new position back.
        if (code != static_cast<WParam>(-1) && isWindowEnabled(w))
            tell(w, code);
        return 0;
    }
    case Msg::KeyUp:
        // The arrow keys are named apart because keyCode gives -1 for those across the bar, and
        // their release is reported too.
        if (keyCode(w, wp) != static_cast<WParam>(-1) || wp == Key::Left || wp == Key::Right ||
            wp == Key::Up || wp == Key::Down)
            tell(w, ScrollCode::EndScroll);
        return 0;
    case Msg::SetFocus:
    case Msg::KillFocus:
    case Msg::Enable:
        redraw(w);
        return 0;
    case ScrollBarMsg::SetPos: {
        // Read before the update, because the message answers with the previous position.
        int old = s.bar.info.pos;
        ScrollInfo next;
        next.mask = ScrollMask::Pos;
        // Going through a signed type of pointer width keeps a negative position negative, though
        // WParam is unsigned.
        next.pos = static_cast<int>(static_cast<std::intptr_t>(wp));
        applyScrollInfo(s.bar, next);
        if (lp)
            redraw(w);
        return old;
    }
    case ScrollBarMsg::GetPos:
        return s.bar.info.pos;
    case ScrollBarMsg::SetRange: {
        ScrollInfo next;
        next.mask = ScrollMask::Range;
        next.min = static_cast<int>(static_cast<std::intptr_t>(wp));
        next.max = static_cast<int>(lp);
        int pos = applyScrollInfo(s.bar, next);
        redraw(w);
        return pos;
    }
    case ScrollBarMsg::GetRange:
        // Either pointer may be null when the caller wants just one end of the range.
        if (wp)
            *reinterpret_cast<int*>(wp) = s.bar.info.min;
        if (lp)
            *reinterpret_cast<int*>(lp) = s.bar.info.max;
        return 0;
    case ScrollBarMsg::EnableArrows:
        s.bar.disabled = static_cast<unsigned>(wp) & ScrollArrows::DisableBoth;
        redraw(w);
        return 1;
    case ScrollBarMsg::SetScrollInfo: {
        const auto* next = reinterpret_cast<const ScrollInfo*>(lp);
        if (!next)
            return s.bar.info.pos;
        int pos = applyScrollInfo(s.bar, *next);
        // Asked to, a bar with nothing to scroll is shown disabled rather than working.
        if (next->mask & ScrollMask::DisableNoScroll)
            s.bar.disabled = scrollMaxPos(s.bar.info) > s.bar.info.min ? ScrollArrows::EnableBoth
                                                                       : ScrollArrows::DisableBoth;
        if (wp)
            redraw(w);
        return pos;
    }
    case ScrollBarMsg::GetScrollInfo: {
        auto* to = reinterpret_cast<ScrollInfo*>(lp);
        if (!to)
            return 0;
        const ScrollInfo& cur = s.bar.info;
        // The caller's mask picks the fields to fill, and the others keep what the caller had in
        // them.
        if (to->mask & ScrollMask::Range) {
            to->min = cur.min;
            to->max = cur.max;
        }
        if (to->mask & ScrollMask::Page)
            to->page = cur.page;
        if (to->mask & ScrollMask::Pos)
            to->pos = cur.pos;
        if (to->mask & ScrollMask::TrackPos)
            to->trackPos = s.bar.tracking ? cur.trackPos : cur.pos;
        return 1;
    }
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

LResult scrollBarProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    return runControl(bars(), w, m, wp, lp, &handle);
}

} // namespace plat::wm::controls
