// One scroll bar: geometry, painting and the mouse tracking of its arrows, trough and thumb.
#include "wm/scrollbar.h"

#include <algorithm>

#include "plat/clock.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "wm/modal_loop.h"
#include "wm/paint_tools.h"
#include "wm/window_table.h"
#include "wm/wm.h"

namespace plat::wm {

namespace {

// Also the shortest trough that gets a thumb at all; below it the bar is laid out as if there were
// nothing to scroll.
constexpr int minThumb = 8;
constexpr std::uint32_t firstRepeat = 400; // ms before a held arrow or trough repeats
constexpr std::uint32_t repeatEvery = 50;

void raisedBox(Dc dc, const Rect& r, bool pressed) {
    fillSolid(dc, r, sysColorBgr(SysColorIndex::BtnFace));
    Rect e = r;
    drawEdge(dc, e, pressed ? Edge::SunkenOuter : Edge::Raised, Edge::All);
}

// A small filled triangle pointing away from the bar's middle.
void arrow(Dc dc, const Rect& r, bool vertical, bool up, bool enabled, bool pressed) {
    ColorRef ink = sysColorBgr(enabled ? SysColorIndex::BtnText : SysColorIndex::GrayText);
    ScopedPen pen(dc, 1, ink);
    ScopedBrush brush(dc, ink);
    // A pressed arrow moves one pixel right and down with its sunken box.
    int s = pressed ? 1 : 0;
    int cx = (r.left + r.right) / 2 + s, cy = (r.top + r.bottom) / 2 + s;
    Point p[3];
    if (vertical) {
        // The sign of d turns the triangle round: for up, d is -2, so the base lies at cy + 2 and
        // the tip at cy - 2.
        int d = up ? -2 : 2;
        p[0] = Point{cx - 3, cy - d};
        p[1] = Point{cx + 3, cy - d};
        p[2] = Point{cx, cy + d};
    } else {
        int d = up ? -2 : 2;
        p[0] = Point{cx - d, cy - 3};
        p[1] = Point{cx - d, cy + 3};
        p[2] = Point{cx + d, cy};
    }
    polygon(dc, p, 3);
}

} // namespace

// The last position still shows a full page: with min 0, max 99 and page 10 it is 90, which shows
// 90 to 99. Without a page it is max itself, and it never falls below min.
int scrollMaxPos(const ScrollInfo& info) {
    int top = info.page ? info.max - static_cast<int>(info.page) + 1 : info.max;
    return std::max(top, info.min);
}

// Takes over just the fields named in the mask, then brings page and position back into range even
// if neither was given, so shrinking the range also pulls in the position. Range and page must be
// settled before the position is clamped, since its upper limit depends on both. Answers the
// position that resulted.
int applyScrollInfo(ScrollBarState& s, const ScrollInfo& info) {
    ScrollInfo& cur = s.info;
    if (info.mask & ScrollMask::Range) {
        cur.min = info.min;
        cur.max = std::max(info.max, info.min);
    }
    if (info.mask & ScrollMask::Page)
        cur.page = info.page;
    // Both ends count, so 0 to 99 spans 100 units, and a page can't be larger than that.
    unsigned span = static_cast<unsigned>(cur.max - cur.min + 1);
    cur.page = std::min(cur.page, span);
    if (info.mask & ScrollMask::Pos)
        cur.pos = info.pos;
    cur.pos = std::clamp(cur.pos, cur.min, scrollMaxPos(cur));
    // During a drag trackPos belongs to the tracking, and the thumb is laid out from it;
    // overwriting it here would make the thumb jump.
    if (!s.tracking)
        cur.trackPos = cur.pos;
    return cur.pos;
}

// Lays out both arrows and the trough in every case, but leaves the thumb empty when the bar can't
// scroll. Hit testing, painting and tracking all read an empty thumb as a disabled bar.
ScrollLayout scrollLayout(const Rect& r, bool vertical, const ScrollBarState& s) {
    ScrollLayout l;
    l.vertical = vertical;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thick = vertical ? r.right - r.left : r.bottom - r.top;
    // Arrows are square until the bar gets too short, then share its length: 20 long and 16 thick
    // gives two arrows of 10 and no trough.
    int arrowLen = std::min(thick, length / 2);
    if (vertical) {
        l.up = Rect{r.left, r.top, r.right, r.top + arrowLen};
        l.down = Rect{r.left, r.bottom - arrowLen, r.right, r.bottom};
        l.trough = Rect{r.left, l.up.bottom, r.right, l.down.top};
    } else {
        l.up = Rect{r.left, r.top, r.left + arrowLen, r.bottom};
        l.down = Rect{r.right - arrowLen, r.top, r.right, r.bottom};
        l.trough = Rect{l.up.right, r.top, l.down.left, r.bottom};
    }
    const ScrollInfo& info = s.info;
    int troughLen = vertical ? l.trough.bottom - l.trough.top : l.trough.right - l.trough.left;
    int span = info.max - info.min + 1;
    bool scrolls = span > 0 && scrollMaxPos(info) > info.min &&
                   s.disabled != ScrollArrows::DisableBoth && troughLen >= minThumb;
    if (!scrolls)
        return l;
    // The thumb takes the page's share of the trough: trough 200, page 10 and span 100 give 20.
    // Without a page it is as long as the bar is thick. The product is formed in 64 bits because a
    // large range would overflow an int.
    int thumb =
        info.page ? static_cast<int>(static_cast<long long>(troughLen) * info.page / span) : thick;
    // Clamping needs troughLen to be at least minThumb, which the scrolls test has ensured.
    thumb = std::clamp(thumb, minThumb, troughLen);
    int pos = s.tracking ? info.trackPos : info.pos;
    int range = scrollMaxPos(info) - info.min;
    // The thumb can travel only the trough length it doesn't cover: with trough 200, thumb 20 and
    // range 90, position 45 lands at 180 * 45 / 90 = 90.
    int at =
        range
            ? static_cast<int>(static_cast<long long>(troughLen - thumb) * (pos - info.min) / range)
            : 0;
    if (vertical)
        l.thumb = Rect{r.left, l.trough.top + at, r.right, l.trough.top + at + thumb};
    else
        l.thumb = Rect{l.trough.left + at, r.top, l.trough.left + at + thumb, r.bottom};
    return l;
}

ScrollPart scrollPartAt(const ScrollLayout& l, Point p) {
    if (l.up.contains(p))
        return ScrollPart::LineUp;
    if (l.down.contains(p))
        return ScrollPart::LineDown;
    if (l.thumb.contains(p))
        return ScrollPart::Thumb;
    // Without a thumb there is no before or after, so a press in the trough hits nothing.
    if (!l.trough.contains(p) || l.thumb.empty())
        return ScrollPart::None;
    bool before = l.vertical ? p.y < l.thumb.top : p.x < l.thumb.left;
    return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// The inverse of the thumb placement in scrollLayout, with offset measured from the trough's start
// to the thumb's start. Adding free / 2 rounds to the nearest position: free 30, range 100 and
// offset 20 give (2000 + 15) / 30 = 67. The clamp lets the pointer run past either end.
int scrollPosFromThumb(const ScrollLayout& l, bool vertical, const ScrollBarState& s, int offset) {
    int troughLen = vertical ? l.trough.bottom - l.trough.top : l.trough.right - l.trough.left;
    int thumb = vertical ? l.thumb.bottom - l.thumb.top : l.thumb.right - l.thumb.left;
    int free = troughLen - thumb;
    // A thumb that fills the trough can't move, and dividing by free would fail.
    if (free <= 0)
        return s.info.min;
    int range = scrollMaxPos(s.info) - s.info.min;
    offset = std::clamp(offset, 0, free);
    return s.info.min +
           static_cast<int>((static_cast<long long>(offset) * range + free / 2) / free);
}

void paintScrollBar(Dc dc, const Rect& r, bool vertical, const ScrollBarState& s,
                    ScrollPart pressed) {
    ScrollLayout l = scrollLayout(r, vertical, s);
    // The trough in a lighter tone than the buttons, as bars usually are.
    fillSolid(dc, l.trough, sysColorBgr(SysColorIndex::ScrollBar));
    // Darkens just the side being paged, from the trough's end to the near edge of the thumb.
    if (pressed == ScrollPart::PageUp || pressed == ScrollPart::PageDown) {
        Rect part = l.trough;
        if (vertical)
            (pressed == ScrollPart::PageUp ? part.bottom : part.top) =
                pressed == ScrollPart::PageUp ? l.thumb.top : l.thumb.bottom;
        else
            (pressed == ScrollPart::PageUp ? part.right : part.left) =
                pressed == ScrollPart::PageUp ? l.thumb.left : l.thumb.right;
        fillSolid(dc, part, sysColorBgr(SysColorIndex::DkShadow3D));
    }
    // An arrow is also drawn grey when there is no thumb, even if its own disable flag is clear.
    bool upEnabled = !l.thumb.empty() && !(s.disabled & ScrollArrows::DisableLeftUp);
    bool downEnabled = !l.thumb.empty() && !(s.disabled & ScrollArrows::DisableRightDown);
    raisedBox(dc, l.up, pressed == ScrollPart::LineUp);
    arrow(dc, l.up, vertical, true, upEnabled, pressed == ScrollPart::LineUp);
    raisedBox(dc, l.down, pressed == ScrollPart::LineDown);
    arrow(dc, l.down, vertical, false, downEnabled, pressed == ScrollPart::LineDown);
    if (!l.thumb.empty())
        raisedBox(dc, l.thumb, false);
}

namespace {

struct Repeat {
    bool due = false;
};
// The timer callback gets no pointer to the tracking it serves, so the running one is published
// here; null when none runs.
Repeat* g_repeat = nullptr;

// Merely raises a flag; the tracking loop sends the notification itself once dispatching has
// returned.
void repeatTimer(TimerId, Ticks) {
    if (g_repeat)
        g_repeat->due = true;
}

WParam codeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp:
        return ScrollCode::LineUp;
    case ScrollPart::LineDown:
        return ScrollCode::LineDown;
    case ScrollPart::PageUp:
        return ScrollCode::PageUp;
    case ScrollPart::PageDown:
        return ScrollCode::PageDown;
    default:
        return ScrollCode::EndScroll;
    }
}

// The trough and thumb stay usable with one arrow disabled; it takes both to turn them off.
bool partEnabled(ScrollPart part, const ScrollBarState& s) {
    if (part == ScrollPart::LineUp)
        return !(s.disabled & ScrollArrows::DisableLeftUp);
    if (part == ScrollPart::LineDown)
        return !(s.disabled & ScrollArrows::DisableRightDown);
    return s.disabled != ScrollArrows::DisableBoth;
}

} // namespace

// Runs a modal loop from the press until the button goes up, reporting steps through t.notify and
// redrawing through t.repaint. The state is fetched again through t.state() inside the loop and
// checked for null each time, because handlers run in between may change it or take it away.
void trackScrollBar(Window capture, const Rect& r, bool vertical, Point start,
                    const ScrollTracker& t) {
    const ScrollBarState* s = t.state();
    if (!s)
        return;
    ScrollLayout l = scrollLayout(r, vertical, *s);
    const ScrollPart part = scrollPartAt(l, start);
    if (part == ScrollPart::None || !partEnabled(part, *s) || l.thumb.empty())
        return;
    // Where inside the thumb it was grabbed, so that the thumb keeps that distance from the
    // pointer instead of jumping to it.
    const int grab = vertical ? start.y - l.thumb.top : start.x - l.thumb.left;
    Repeat repeat;
    // Kept so that a tracking started inside another one hands the timer flag back when it ends.
    Repeat* outer = g_repeat;
    g_repeat = &repeat;
    TimerId timer = 0;
    struct Cleanup {
        // A reference, because the timer is set after this object is built and replaced at the
        // first repeat; whichever id is current gets killed on every way out.
        TimerId& timer;
        Repeat* outer;
        ~Cleanup() {
            if (timer)
                killTimer(timer);
            g_repeat = outer;
        }
    } cleanup{timer, outer};
    ModalOptions options;
    options.window = capture;
    options.capture = true;
    ModalLoop loop(options);
    int trackPos = s->info.pos;
    bool over = true;
    // The press itself scrolls once before the loop starts; repeats follow only if the button
    // stays down. The thumb needs no timer, as it moves with the mouse.
    if (part != ScrollPart::Thumb) {
        t.notify(codeOf(part), 0);
        timer = setTimer(firstRepeat, &repeatTimer);
    }
    t.repaint(part, trackPos);
    bool first = true;
    ModalEnd end = loop.run([&](const Message& m) {
        if (m.message == Msg::LButtonUp || m.message == Msg::NcLButtonUp)
            return ModalStep::End;
        if (m.message == Msg::MouseMove || m.message == Msg::NcMouseMove) {
            Point p = t.toLocal(detail::mouseScreen());
            if (part == ScrollPart::Thumb) {
                // With the trough starting at 16 and the thumb grabbed 4 in, a pointer at 60 puts
                // the thumb's start at offset 40.
                int offset =
                    (vertical ? p.y : p.x) - grab - (vertical ? l.trough.top : l.trough.left);
                if (const ScrollBarState* now = t.state()) {
                    int pos = scrollPosFromThumb(l, vertical, *now, offset);
                    // Mouse moves too small to reach another position send nothing.
                    if (pos != trackPos) {
                        trackPos = pos;
                        t.notify(ScrollCode::ThumbTrack, pos);
                        t.repaint(part, trackPos);
                    }
                }
            } else if (const ScrollBarState* now = t.state()) {
                // Laid out afresh, since the thumb may have moved since the press and with it the
                // bounds of the two trough parts.
                ScrollLayout nl = scrollLayout(r, vertical, *now);
                over = scrollPartAt(nl, p) == part;
                t.repaint(over ? part : ScrollPart::None, trackPos);
            }
            return ModalStep::Handled;
        }
        Message copy = m;
        translateMessage(copy);
        dispatchMessage(copy);
        if (repeat.due) {
            repeat.due = false;
            // The first repeat swaps the long initial delay for the short interval.
            if (first) {
                killTimer(timer);
                timer = setTimer(repeatEvery, &repeatTimer);
                first = false;
            }
            if (over)
                t.notify(codeOf(part), 0);
            if (const ScrollBarState* now = t.state();
                now && (part == ScrollPart::PageUp || part == ScrollPart::PageDown)) {
                // The trough repeats only while the thumb has not reached the pointer.
                ScrollLayout nl = scrollLayout(r, vertical, *now);
                // The timer keeps running, but nothing more is sent until a mouse move finds the
                // pointer over the same part again.
                if (scrollPartAt(nl, t.toLocal(detail::mouseScreen())) != part)
                    over = false;
            }
        }
        return ModalStep::Handled;
    });
    // With the window gone there is nobody left to notify or repaint for.
    if (end == ModalEnd::Gone || !isWindow(capture))
        return;
    // A drag reports its final position before EndScroll, which closes the sequence for every
    // part.
    if (part == ScrollPart::Thumb)
        t.notify(ScrollCode::ThumbPosition, trackPos);
    t.notify(ScrollCode::EndScroll, 0);
    t.repaint(ScrollPart::None, trackPos);
}

} // namespace plat::wm
