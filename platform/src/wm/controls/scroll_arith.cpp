/*
 * Turns a scroll range, page and position into the rectangles of a bar, and points on that bar
 * back into parts and positions. barMaxPos and barClamp set the bounds that the other functions
 * build on. barLayout places the pieces, and barPartAt and barPosFromThumb read its result, so
 * they agree with the picture only while the layout matches the current info and rectangle.
 */
#include "wm/controls/scroll_arith.h"

#include <algorithm>

namespace plat::wm::controls {

namespace {

constexpr int minThumb = 8;

int along(const Rect& r, bool vertical) {
    return vertical ? r.height() : r.width();
}

} // namespace

int barMaxPos(const ScrollInfo& info) {
    // With min 0, max 99 and page 10 this gives 90, so the last page shows 90 to 99 and nothing
    // beyond.
    int top = info.page > 0 ? info.max - static_cast<int>(info.page) + 1 : info.max;
    return std::max(top, info.min);
}

int barClamp(const ScrollInfo& info, int pos) {
    return std::clamp(pos, info.min, barMaxPos(info));
}

void barApply(ScrollInfo& info, const ScrollInfo& next) {
    if (next.mask & ScrollMask::Range) {
        info.min = next.min;
        info.max = std::max(next.max, next.min);
    }
    if (next.mask & ScrollMask::Page)
        info.page = next.page;
    // The range is settled before the page, and the page before the position, because each bounds
    // the next. A call naming only a smaller range therefore still cuts the page and pulls both
    // positions in.
    const auto span = static_cast<unsigned>(info.max - info.min + 1);
    info.page = std::min(info.page, span);
    if (next.mask & ScrollMask::Pos)
        info.pos = next.pos;
    info.pos = barClamp(info, info.pos);
    info.trackPos = barClamp(info, info.trackPos);
}

BarLayout barLayout(const Rect& r, bool vertical, const ScrollInfo& info) {
    BarLayout l;
    l.vertical = vertical;
    const int length = along(r, vertical);
    const int thickness = vertical ? r.width() : r.height();
    // Arrows are square, or share a bar too short for two squares.
    const int arrow = std::min(thickness, length / 2);
    if (vertical) {
        l.up = Rect{r.left, r.top, r.right, r.top + arrow};
        l.down = Rect{r.left, r.bottom - arrow, r.right, r.bottom};
        l.trough = Rect{r.left, l.up.bottom, r.right, l.down.top};
    } else {
        l.up = Rect{r.left, r.top, r.left + arrow, r.bottom};
        l.down = Rect{r.right - arrow, r.top, r.right, r.bottom};
        l.trough = Rect{l.up.right, r.top, l.down.left, r.bottom};
    }
    const int trough = along(l.trough, vertical);
    const int maxPos = barMaxPos(info);
    // Returning here leaves the thumb unset, and it guards the divisions below, which need maxPos
    // above min.
    if (maxPos <= info.min || trough < minThumb)
        return l;
    const long long span = static_cast<long long>(info.max) - info.min + 1;
    // A 200 pixel trough over 0 to 99 with page 10 gets a thumb of 200 * 10 / 100 = 20 pixels; at
    // position 45 of 90 its offset is 180 * 45 / 90 = 90.
    int thumb = info.page > 0 ? static_cast<int>(trough * static_cast<long long>(info.page) / span)
                              : thickness;
    thumb = std::clamp(thumb, minThumb, trough);
    const int offset =
        static_cast<int>(static_cast<long long>(trough - thumb) *
                         (barClamp(info, info.pos) - info.min) / (maxPos - info.min));
    if (vertical)
        l.thumb = Rect{r.left, l.trough.top + offset, r.right, l.trough.top + offset + thumb};
    else
        l.thumb = Rect{l.trough.left + offset, r.top, l.trough.left + offset + thumb, r.bottom};
    return l;
}

BarPart barPartAt(const BarLayout& l, Point p) {
    if (l.up.contains(p))
        return BarPart::LineUp;
    if (l.down.contains(p))
        return BarPart::LineDown;
    if (!l.trough.contains(p) || l.thumb.empty())
        return BarPart::None;
    if (l.thumb.contains(p))
        return BarPart::Thumb;
    // The point is in the trough but off the thumb, so comparing it with the thumb's leading edge
    // settles the side.
    int at = l.vertical ? p.y : p.x;
    int thumb = l.vertical ? l.thumb.top : l.thumb.left;
    return at < thumb ? BarPart::PageUp : BarPart::PageDown;
}

int barPosFromThumb(const BarLayout& l, const ScrollInfo& info, int offset) {
    const int free = along(l.trough, l.vertical) - along(l.thumb, l.vertical);
    if (free <= 0)
        return info.min;
    const int maxPos = barMaxPos(info);
    offset = std::clamp(offset, 0, free);
    // Rounded to the nearest position, so the thumb lands where it was let go.
    const long long span = static_cast<long long>(maxPos) - info.min;
    // Adding free before dividing by twice free rounds to nearest: with free 180, span 90 and
    // offset 91 the exact value is 45.5 and the result 46.
    return info.min + static_cast<int>((offset * span * 2 + free) / (2LL * free));
}

} // namespace plat::wm::controls
