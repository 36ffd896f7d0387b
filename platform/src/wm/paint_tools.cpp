/*
 * Pairs object creation with deletion around drawing calls: fillSolid hands fillRect a temporary
 * brush without selecting it, while solidLine relies on a ScopedPen to select its pen and put the
 * old one back.
 */
#include "wm/paint_tools.h"

namespace plat::wm {

void fillSolid(Dc dc, const Rect& r, ColorRef color) {
    if (r.empty())
        return;
    Gdi brush = createSolidBrush(color);
    fillRect(dc, r, brush);
    deleteObject(brush);
}

void solidLine(Dc dc, int x0, int y0, int x1, int y1, ColorRef color, int width) {
    ScopedPen pen(dc, width, color);
    moveTo(dc, x0, y0);
    lineTo(dc, x1, y1);
}

// The initialisers run in member order, so pen_ exists before selectObject uses it to obtain old_.
ScopedPen::ScopedPen(Dc dc, int width, ColorRef color)
    : dc_(dc), pen_(createPen(PenStyle::Solid, width, color)), old_(selectObject(dc, pen_)) {}

ScopedPen::~ScopedPen() {
    selectObject(dc_, old_);
    deleteObject(pen_);
}

ScopedBrush::ScopedBrush(Dc dc, ColorRef color)
    : dc_(dc), brush_(createSolidBrush(color)), old_(selectObject(dc, brush_)), owned_(true) {}

ScopedBrush::ScopedBrush(Dc dc, Stock stock)
    : dc_(dc), brush_(stockObject(stock)), old_(selectObject(dc, brush_)), owned_(false) {}

ScopedBrush::~ScopedBrush() {
    // The old brush goes back first, so brush_ is no longer selected when deleted.
    selectObject(dc_, old_);
    if (owned_)
        deleteObject(brush_);
}

} // namespace plat::wm
