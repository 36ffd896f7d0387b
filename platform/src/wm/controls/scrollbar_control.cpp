// The scroll-bar control: a bar of its own in a dialog, either way round. Arrows and the
// trough repeat while held; the thumb is dragged; the arrow keys, Page Up and Down, Home and
// End work it when it has the focus. The parent hears HScroll or VScroll and moves the bar.
#include <algorithm>

#include "plat/input.h"
#include "plat/queue.h"
#include "wm/controls/control.h"
#include "wm/controls/scroll_arith.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

constexpr std::uint32_t firstRepeat = 400; // ms before a held arrow repeats
constexpr std::uint32_t nextRepeat = 50;

struct Bar : ControlState {
    ScrollInfo info{ScrollMask::All, 0, 100, 0, 0, 0};
    unsigned disabled = ScrollArrows::EnableBoth;
    BarPart pressed = BarPart::None;
    bool over = false;     // the pointer is still on the pressed part
    int grab = 0;          // where in the thumb it was taken, along the bar
    bool tracking = false; // the thumb is being dragged
    Point last;
};

StateTable<Bar>& bars() {
    static StateTable<Bar> table;
    return table;
}

struct Repeat {
    TimerId timer = 0;
    Window bar = nullptr;
};

Repeat& repeat() {
    static Repeat r;
    return r;
}

bool vertical(Window w) {
    return windowStyle(w) & ScrollBarStyle::Vert;
}

BarLayout layoutOf(const Bar& s, Window w) {
    return barLayout(clientRect(w), vertical(w), s.info);
}

void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

void tell(Window w, WParam code, int pos = 0) {
    if (Window parent = parentWindow(w))
        sendMessage(parent, vertical(w) ? Msg::VScroll : Msg::HScroll,
                    makeWParam(static_cast<int>(code), pos), reinterpret_cast<LParam>(w));
}

bool partEnabled(const Bar& s, Window w, BarPart part) {
    if (!isWindowEnabled(w))
        return false;
    if (part == BarPart::LineUp)
        return !(s.disabled & ScrollArrows::DisableLeftUp);
    if (part == BarPart::LineDown)
        return !(s.disabled & ScrollArrows::DisableRightDown);
    return s.disabled != ScrollArrows::DisableBoth;
}

WParam codeOf(BarPart part) {
    switch (part) {
    case BarPart::LineUp:
        return ScrollCode::LineUp;
    case BarPart::LineDown:
        return ScrollCode::LineDown;
    case BarPart::PageUp:
        return ScrollCode::PageUp;
    default:
        return ScrollCode::PageDown;
    }
}

void stopRepeat() {
    if (repeat().timer)
        killTimer(repeat().timer);
    repeat() = Repeat{};
}

void repeatTick(TimerId, Ticks);

void startRepeat(Window w, std::uint32_t delay) {
    if (repeat().timer)
        killTimer(repeat().timer);
    repeat().timer = setTimer(delay, &repeatTick);
    repeat().bar = w;
}

// A held arrow or trough sends its code again while the pointer stays on it; the trough
// stops once the thumb has come to the pointer.
void repeatTick(TimerId, Ticks) {
    Window w = repeat().bar;
    Bar* s = bars().get(w);
    if (!s || s->pressed == BarPart::None || s->pressed == BarPart::Thumb) {
        stopRepeat();
        return;
    }
    startRepeat(w, nextRepeat);
    BarPart now = barPartAt(layoutOf(*s, w), s->last);
    if (now == s->pressed)
        tell(w, codeOf(s->pressed));
}

void drawArrow(Dc dc, Rect r, bool vertical, bool up, bool pressed, bool enabled) {
    fillRect(dc, r, sysColorBrush(SysColorIndex::BtnFace));
    Rect edge = r;
    drawEdge(dc, edge, pressed ? Edge::SunkenOuter : Edge::Raised, Edge::All);
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0);
    int cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    Point tri[3];
    if (vertical) {
        int d = up ? -1 : 1;
        tri[0] = {cx - 3, cy - 1 * d};
        tri[1] = {cx + 3, cy - 1 * d};
        tri[2] = {cx, cy + 2 * d};
    } else {
        int d = up ? -1 : 1;
        tri[0] = {cx - 1 * d, cy - 3};
        tri[1] = {cx - 1 * d, cy + 3};
        tri[2] = {cx + 2 * d, cy};
    }
    ColorRef ink = sysColorBgr(enabled ? SysColorIndex::BtnText : SysColorIndex::GrayText);
    Gdi pen = createPen(PenStyle::Solid, 1, ink);
    Gdi fill = createSolidBrush(ink);
    Gdi oldPen = selectObject(dc, pen);
    Gdi oldBrush = selectObject(dc, fill);
    polygon(dc, tri, 3);
    selectObject(dc, oldPen);
    selectObject(dc, oldBrush);
    deleteObject(pen);
    deleteObject(fill);
}

void paint(const Bar& s, Window w) {
    paintControl(w, [&](Dc dc, Rect) {
        Gdi brush = controlColors(w, dc, Msg::CtlColorScrollBar, SysColorIndex::ScrollBar);
        BarLayout l = layoutOf(s, w);
        const bool v = vertical(w);
        fillRect(dc, l.trough, brush);
        if (s.pressed == BarPart::PageUp || s.pressed == BarPart::PageDown) {
            if (s.over && !l.thumb.empty()) {
                Rect page = l.trough;
                if (s.pressed == BarPart::PageUp)
                    (v ? page.bottom : page.right) = v ? l.thumb.top : l.thumb.left;
                else
                    (v ? page.top : page.left) = v ? l.thumb.bottom : l.thumb.right;
                invertRect(dc, page);
            }
        }
        drawArrow(dc, l.up, v, true, s.pressed == BarPart::LineUp && s.over,
                  partEnabled(s, w, BarPart::LineUp));
        drawArrow(dc, l.down, v, false, s.pressed == BarPart::LineDown && s.over,
                  partEnabled(s, w, BarPart::LineDown));
        if (!l.thumb.empty() && isWindowEnabled(w) && s.disabled != ScrollArrows::DisableBoth) {
            Rect thumb = l.thumb;
            if (s.tracking) {
                // While dragged, the thumb stands where the track position puts it.
                ScrollInfo at = s.info;
                at.pos = s.info.trackPos;
                thumb = barLayout(clientRect(w), v, at).thumb;
            }
            fillRect(dc, thumb, sysColorBrush(SysColorIndex::BtnFace));
            drawEdge(dc, thumb, Edge::Raised, Edge::All);
        }
        if (focusWindow() == w && !l.thumb.empty())
            drawFocusRect(
                dc, Rect{l.thumb.left + 2, l.thumb.top + 2, l.thumb.right - 2, l.thumb.bottom - 2});
    });
}

void press(Bar& s, Window w, Point p) {
    BarLayout l = layoutOf(s, w);
    BarPart part = barPartAt(l, p);
    if (part == BarPart::None || !partEnabled(s, w, part))
        return;
    if (windowStyle(w) & Style::TabStop)
        setFocus(w);
    Bar* live = bars().get(w);
    if (!live)
        return;
    live->pressed = part;
    live->over = true;
    live->last = p;
    setCapture(w);
    if (part == BarPart::Thumb) {
        live->tracking = true;
        live->grab = vertical(w) ? p.y - l.thumb.top : p.x - l.thumb.left;
        live->info.trackPos = live->info.pos;
        redraw(w);
        return;
    }
    redraw(w);
    tell(w, codeOf(part));
    if (bars().get(w))
        startRepeat(w, firstRepeat);
}

void drag(Bar& s, Window w, Point p) {
    s.last = p;
    BarLayout l = layoutOf(s, w);
    if (s.tracking) {
        int offset = (vertical(w) ? p.y - l.trough.top : p.x - l.trough.left) - s.grab;
        int pos = barPosFromThumb(l, s.info, offset);
        if (pos != s.info.trackPos) {
            s.info.trackPos = pos;
            redraw(w);
            tell(w, ScrollCode::ThumbTrack, pos);
        }
        return;
    }
    bool over = barPartAt(l, p) == s.pressed;
    if (over != s.over) {
        s.over = over;
        redraw(w);
    }
}

void release(Bar& s, Window w) {
    if (s.pressed == BarPart::None)
        return;
    bool tracked = s.tracking;
    int pos = s.info.trackPos;
    s.pressed = BarPart::None;
    stopRepeat();
    if (captureWindow() == w)
        releaseCapture();
    redraw(w);
    // The track position stays readable while the parent hears where the thumb was dropped.
    if (tracked)
        tell(w, ScrollCode::ThumbPosition, pos);
    if (Bar* live = bars().get(w))
        live->tracking = false;
    if (isWindow(w))
        tell(w, ScrollCode::EndScroll);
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
        Point at = parent ? screenToClient(parent, Point{r.left, r.top}) : Point{r.left, r.top};
        const std::uint32_t style = windowStyle(w);
        const int size = Metric::ScrollBar;
        if (vertical(w) && r.width() == 0 &&
            (style & (ScrollBarStyle::LeftAlign | ScrollBarStyle::RightAlign))) {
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
        paint(s, w);
        return 0;
    case Msg::EraseBkgnd:
        return 1;
    case Msg::GetDlgCode:
        return DlgCode::WantArrows;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk:
        press(s, w, unpackPoint(lp));
        return 0;
    case Msg::MouseMove:
        if (s.pressed != BarPart::None)
            drag(s, w, unpackPoint(lp));
        return 0;
    case Msg::LButtonUp:
        release(s, w);
        return 0;
    case Msg::CaptureChanged:
        if (reinterpret_cast<Window>(lp) != w && s.pressed != BarPart::None && !s.tracking) {
            s.pressed = BarPart::None;
            s.tracking = false;
            stopRepeat();
            redraw(w);
        }
        return 0;
    case Msg::KeyDown: {
        const bool v = vertical(w);
        WParam code;
        switch (wp) {
        case Key::Up:
        case Key::Left:
            code = (v == (wp == Key::Up)) ? ScrollCode::LineUp : static_cast<WParam>(-1);
            break;
        case Key::Down:
        case Key::Right:
            code = (v == (wp == Key::Down)) ? ScrollCode::LineDown : static_cast<WParam>(-1);
            break;
        case Key::Prior:
            code = ScrollCode::PageUp;
            break;
        case Key::Next:
            code = ScrollCode::PageDown;
            break;
        case Key::Home:
            code = ScrollCode::Top;
            break;
        case Key::End:
            code = ScrollCode::Bottom;
            break;
        default:
            code = static_cast<WParam>(-1);
            break;
        }
        if (code != static_cast<WParam>(-1) && isWindowEnabled(w))
            tell(w, code);
        return 0;
    }
    case Msg::KeyUp:
        switch (wp) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Prior:
        case Key::Next:
        case Key::Home:
        case Key::End:
            tell(w, ScrollCode::EndScroll);
            break;
        default:
            break;
        }
        return 0;
    case Msg::SetFocus:
    case Msg::KillFocus:
    case Msg::Enable:
        redraw(w);
        return 0;
    case ScrollBarMsg::SetPos: {
        int old = s.info.pos;
        s.info.pos = barClamp(s.info, static_cast<int>(static_cast<std::intptr_t>(wp)));
        if (lp)
            redraw(w);
        return old;
    }
    case ScrollBarMsg::GetPos:
        return s.info.pos;
    case ScrollBarMsg::SetRange: {
        ScrollInfo next;
        next.mask = ScrollMask::Range;
        next.min = static_cast<int>(static_cast<std::intptr_t>(wp));
        next.max = static_cast<int>(lp);
        barApply(s.info, next);
        redraw(w);
        return s.info.pos;
    }
    case ScrollBarMsg::GetRange:
        if (wp)
            *reinterpret_cast<int*>(wp) = s.info.min;
        if (lp)
            *reinterpret_cast<int*>(lp) = s.info.max;
        return 0;
    case ScrollBarMsg::EnableArrows:
        s.disabled = static_cast<unsigned>(wp) & ScrollArrows::DisableBoth;
        redraw(w);
        return 1;
    case ScrollBarMsg::SetScrollInfo: {
        const auto* next = reinterpret_cast<const ScrollInfo*>(lp);
        if (!next)
            return s.info.pos;
        barApply(s.info, *next);
        if (next->mask & ScrollMask::DisableNoScroll)
            s.disabled = barMaxPos(s.info) > s.info.min ? ScrollArrows::EnableBoth
                                                        : ScrollArrows::DisableBoth;
        if (wp)
            redraw(w);
        return s.info.pos;
    }
    case ScrollBarMsg::GetScrollInfo: {
        auto* to = reinterpret_cast<ScrollInfo*>(lp);
        if (!to)
            return 0;
        if (to->mask & ScrollMask::Range) {
            to->min = s.info.min;
            to->max = s.info.max;
        }
        if (to->mask & ScrollMask::Page)
            to->page = s.info.page;
        if (to->mask & ScrollMask::Pos)
            to->pos = s.info.pos;
        if (to->mask & ScrollMask::TrackPos)
            to->trackPos = s.tracking ? s.info.trackPos : s.info.pos;
        return 1;
    }
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

LResult scrollBarProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    if (m == Msg::NcDestroy && repeat().bar == w)
        stopRepeat();
    return runControl(bars(), w, m, wp, lp, &handle);
}

} // namespace plat::wm::controls
