#pragma once
// Drawing tools for what the window manager draws itself (frames, menus, scroll bars, controls):
// a solid fill, a solid line, and a pen or brush selected into a context for one scope and
// deleted when the scope ends, so no drawing path leaks an object or leaves one selected.
#include "plat/gdi.h"
#include "plat/geometry.h"

namespace plat::wm {

void fillSolid(Dc dc, const Rect& r, ColorRef color);
void solidLine(Dc dc, int x0, int y0, int x1, int y1, ColorRef color, int width = 1);

class ScopedPen {
public:
    ScopedPen(Dc dc, int width, ColorRef color);
    ~ScopedPen();
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    Dc dc_;
    Gdi pen_;
    Gdi old_;
};

// A solid brush of a colour, or a stock brush (not deleted).
class ScopedBrush {
public:
    ScopedBrush(Dc dc, ColorRef color);
    ScopedBrush(Dc dc, Stock stock);
    ~ScopedBrush();
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    Dc dc_;
    Gdi brush_;
    Gdi old_;
    bool owned_;
};

} // namespace plat::wm
