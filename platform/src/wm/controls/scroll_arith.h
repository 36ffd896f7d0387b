#pragma once
// The arithmetic of a scroll-bar control: where its arrows, trough and thumb lie for a range,
// page and position, which part a point is on, and which position a dragged thumb stands for.
// Pure functions of their arguments.
#include "plat/geometry.h"
#include "plat/scrollbar.h"

namespace plat::wm::controls {

enum class BarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarLayout {
    Rect up;   // the left or top arrow
    Rect down; // the right or bottom arrow
    Rect trough;
    Rect thumb; // empty when the bar cannot scroll
    bool vertical = false;
};

// The highest position: max - page + 1 with a page, else max (never below min).
int barMaxPos(const ScrollInfo& info);
// The position kept within [min, barMaxPos].
int barClamp(const ScrollInfo& info, int pos);
// Stores what next.mask names into info: the page within the range's size, the position
// within its bounds.
void barApply(ScrollInfo& info, const ScrollInfo& next);

BarLayout barLayout(const Rect& r, bool vertical, const ScrollInfo& info);
BarPart barPartAt(const BarLayout& l, Point p);
// The position the thumb stands for with its leading edge at `offset` along the trough.
int barPosFromThumb(const BarLayout& l, const ScrollInfo& info, int offset);

} // namespace plat::wm::controls
