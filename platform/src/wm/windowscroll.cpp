// A window's own scroll bars: their settings, and the mouse on them.
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "plat/scrollbar.h"
#include "wm/nonclient.h"
#include "wm/window_table.h"

namespace plat {

using namespace wm;

namespace {

// Picks the record's state for a single bar. Both and Ctl match neither test, so they set
// InvalidParameter and give null; callers that accept those codes must deal with them before
// coming here.
ScrollBarState* barOf(WindowRec* r, int bar) {
    if (bar == ScrollBarKind::Horz)
        return &r->hScroll;
    if (bar == ScrollBarKind::Vert)
        return &r->vScroll;
    setLastError(Error::InvalidParameter);
    return nullptr;
}

} // namespace

namespace wm {

// Builds the callbacks that trackScrollBar drives while the mouse works the bar. Each captures the
// handle rather than r and looks the record up again, because the messages sent on the way run the
// program's own code, which may destroy the window.
void trackScrollBarOf(WindowRec* r, bool vertical, Point screen) {
    Window h = r->handle;
    // The bar's rectangle is in the window's own coordinates.
    auto local = [h](Point p) {
        WindowRec* w = find(h);
        if (!w)
            return p;
        Point o = windowOriginOnScreen(w);
        return Point{p.x - o.x, p.y - o.y};
    };
    const Rect bar = vertical ? ncLayout(r).vScroll : ncLayout(r).hScroll;
    const std::uint32_t message = vertical ? Msg::VScroll : Msg::HScroll;
    ScrollTracker t;
    t.notify = [h, message, vertical](WParam code, int position) {
        if (WindowRec* w = find(h)) {
            ScrollBarState& s = vertical ? w->vScroll : w->hScroll;
            // The full position is stored before the message goes out, so a handler that asks
            // scrollInfo for TrackPos already finds it. EndScroll likewise clears the flag first,
            // and such a handler then gets the settled pos.
            if (code == ScrollCode::ThumbTrack) {
                s.tracking = true;
                s.info.trackPos = position;
            } else if (code == ScrollCode::EndScroll) {
                s.tracking = false;
            }
            // The code fills the low word and the position the high word, so only 16 bits of the
            // position travel. A thumb at 70000 arrives as 4464, while trackPos still holds 70000.
            send(w, message,
                 static_cast<WParam>((static_cast<std::uint32_t>(position & 0xFFFF) << 16) |
                                     (code & 0xFFFF)),
                 0);
        }
    };
    t.state = [h, vertical]() -> const ScrollBarState* {
        WindowRec* w = find(h);
        return w ? (vertical ? &w->vScroll : &w->hScroll) : nullptr;
    };
    t.toLocal = local;
    // Paints from the state as it stands at the moment of the call, into the rectangle measured
    // before tracking began.
    t.repaint = [h, bar, vertical](ScrollPart pressed, int) {
        WindowRec* w = find(h);
        if (!w)
            return;
        Dc dc = getWindowDc(h);
        if (!dc)
            return;
        paintScrollBar(dc, bar, vertical, vertical ? w->vScroll : w->hScroll, pressed);
        releaseDc(h, dc);
        screenChanged();
    };
    trackScrollBar(h, bar, vertical, local(screen), t);
    // Ends tracking even if no EndScroll came through notify; otherwise scrollInfo would go on
    // answering with the old trackPos. The window may be gone by now, hence the fresh lookup.
    if (WindowRec* w = find(h))
        (vertical ? w->vScroll : w->hScroll).tracking = false;
}

} // namespace wm

// For a control the request is forwarded as a message carrying the caller's struct by address. For
// a window's own bar the result is what applyScrollInfo answers, and 0 also stands for a failure.
int setScrollInfo(Window window, int bar, const ScrollInfo& info, bool redraw) {
    if (bar == ScrollBarKind::Ctl)
        return static_cast<int>(sendMessage(window, ScrollBarMsg::SetScrollInfo, redraw ? 1 : 0,
                                            reinterpret_cast<LParam>(&info)));
    WindowRec* r = findOrFail(window);
    ScrollBarState* s = r ? barOf(r, bar) : nullptr;
    // Null means either a bad handle or a bad bar code; findOrFail or barOf has already set the
    // matching error.
    if (!s)
        return 0;
    int pos = applyScrollInfo(*s, info);
    if (redraw)
        paintNonClient(r);
    return pos;
}

// The caller's mask chooses which fields are filled; the others keep what the caller had in them.
bool scrollInfo(Window window, int bar, ScrollInfo& info) {
    if (bar == ScrollBarKind::Ctl)
        return sendMessage(window, ScrollBarMsg::GetScrollInfo, 0,
                           reinterpret_cast<LParam>(&info)) != 0;
    WindowRec* r = findOrFail(window);
    ScrollBarState* s = r ? barOf(r, bar) : nullptr;
    if (!s)
        return false;
    const ScrollInfo& cur = s->info;
    if (info.mask & ScrollMask::Range) {
        info.min = cur.min;
        info.max = cur.max;
    }
    if (info.mask & ScrollMask::Page)
        info.page = cur.page;
    if (info.mask & ScrollMask::Pos)
        info.pos = cur.pos;
    // A drag position counts only while tracking. With pos 10 and the thumb dragged to 40 this
    // answers 40, and 10 once tracking is off if pos was never changed.
    if (info.mask & ScrollMask::TrackPos)
        info.trackPos = s->tracking ? cur.trackPos : cur.pos;
    return true;
}

bool showScrollBar(Window window, int bar, bool show) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    if (bar == ScrollBarKind::Ctl) {
        showWindow(window, show);
        return true;
    }
    std::uint32_t bits = bar == ScrollBarKind::Horz   ? Style::HScroll
                         : bar == ScrollBarKind::Vert ? Style::VScroll
                         : bar == ScrollBarKind::Both ? Style::HScroll | Style::VScroll
                                                      : 0;
    if (!bits) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    std::uint32_t style = show ? r->style | bits : r->style & ~bits;
    // The frame is rebuilt only when a bit really changes. Asking for Both with the horizontal bar
    // already on still gets here, since the vertical bit is new.
    if (style != r->style) {
        r->style = style;
        frameChanged(r);
    }
    return true;
}

bool enableScrollBar(Window window, int bar, unsigned arrows) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    if (bar == ScrollBarKind::Ctl)
        return sendMessage(window, ScrollBarMsg::EnableArrows, arrows, 0) != 0;
    bool any = false;
    for (int b : {ScrollBarKind::Horz, ScrollBarKind::Vert}) {
        // Horz or Vert lets one pass through and Both lets both through; any other code skips both
        // passes, leaves `any` false and is refused below.
        if (bar != b && bar != ScrollBarKind::Both)
            continue;
        (b == ScrollBarKind::Horz ? r->hScroll : r->vScroll).disabled = arrows & 3u;
        any = true;
    }
    if (!any) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    paintNonClient(r);
    return true;
}

} // namespace plat
