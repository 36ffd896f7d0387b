// The rasterizer: lines in the pen's style, shapes outlined with the pen and filled with the
// brush, fills, inversion and 3-D edges. Shapes are found by testing pixel centres, so a
// shape of box (l, t, r, b) covers exactly l <= x < r, t <= y < b.
#include <algorithm>
#include <cmath>
#include <functional>

#include "gdi/context.h"
#include "gdi/objects.h"

namespace plat {

namespace {

using detail::BrushObject;
using detail::Context;
using detail::PenObject;

// A colour ready for drawing: pixel is already encoded in the surface's format. While none is true
// there is nothing to draw with, and surface may be null.
struct Ink {
    Pixmap* surface = nullptr;
    std::uint32_t pixel = 0;
    bool none = true;
};

// Resolves the selected pen. width and style are written only when there is something to draw, so
// callers give them starting values.
Ink penInk(Context& c, int& width, int& style) {
    Ink ink;
    PenObject* pen = detail::objectOf<PenObject>(c.pen);
    ink.surface = detail::target(c);
    if (!pen || !ink.surface || pen->pen.style == PenStyle::Null)
        return ink;
    width = std::max(1, pen->pen.width);
    // Styles apply to thin pens; wider ones draw solid.
    style = width > 1 ? PenStyle::Solid : pen->pen.style;
    // The colour is first turned into what the device shows and then into the surface's format,
    // once for the whole figure and not per pixel.
    ink.pixel = ink.surface->encode(detail::deviceRgb(c, pen->pen.color));
    ink.none = false;
    return ink;
}

// A hollow brush, a handle that is no brush and a context without a surface all give an ink with
// none set, so callers need one check.
Ink brushInk(Context& c, Gdi brushHandle) {
    Ink ink;
    BrushObject* brush = detail::objectOf<BrushObject>(brushHandle);
    ink.surface = detail::target(c);
    if (!brush || !ink.surface || brush->brush.hollow)
        return ink;
    ink.pixel = ink.surface->encode(detail::deviceRgb(c, brush->brush.color));
    ink.none = false;
    return ink;
}

// Whether the pen's pattern draws its step-th pixel.
bool patternOn(int style, int step) {
    // Dash repeats 18 pixels on and 6 off, Dot 3 on and 3 off, and DashDot 9 on, 6 off, 3 on and 6
    // off.
    switch (style) {
    case PenStyle::Dash:
        return step % 24 < 18;
    case PenStyle::Dot:
        return step % 6 < 3;
    case PenStyle::DashDot: {
        int s = step % 24;
        return s < 9 || (s >= 15 && s < 18);
    }
    default:
        return true;
    }
}

// A pen point at logical (x, y): a width x width square centred on the point.
void stamp(Context& c, const Ink& ink, int x, int y, int width) {
    // Even widths reach one pixel further to the left and up: at x = 10 a width of 3 covers 9 to
    // 11, and a width of 4 covers 8 to 11.
    const int half = width / 2;
    const int dx = x + c.origin.x - half;
    const int dy = y + c.origin.y - half;
    for (int row = dy; row < dy + width; ++row)
        detail::fillSpan(c, *ink.surface, row, dx, dx + width, ink.pixel);
}

// The line from a to b without b itself.
void drawLine(Context& c, const Ink& ink, int width, int style, Point a, Point b, int& step) {
    // Bresenham's algorithm for all directions, with dy kept negative so that one error term
    // serves both axes. From (0, 0) to (3, 1) err starts at 2 and the points drawn are (0, 0), (1,
    // 0) and (2, 1). Equal end points draw nothing.
    int dx = std::abs(b.x - a.x);
    int dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1;
    int sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x;
    int y = a.y;
    while (x != b.x || y != b.y) {
        // The counter also advances in the gaps. It belongs to the caller, so a pattern runs on
        // from one segment to the next.
        if (patternOn(style, step++))
            stamp(c, ink, x, y, width);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Fills the rows of a shape given as a predicate on pixel centres (logical coordinates),
// row by row inside its box, with spans of consecutive inside pixels.
void fillShape(Context& c, const Ink& ink, int left, int top, int right, int bottom,
               const std::function<bool(double, double)>& inside) {
    for (int y = top; y < bottom; ++y) {
        // One row may hold several spans; a ring, for example, gives a left and a right one.
        int x = left;
        while (x < right) {
            while (x < right && !inside(x + 0.5, y + 0.5))
                ++x;
            int start = x;
            while (x < right && inside(x + 0.5, y + 0.5))
                ++x;
            // The skipping loop may have reached the right edge, which leaves no span to draw.
            if (start < x)
                detail::fillSpan(c, *ink.surface, y + c.origin.y, start + c.origin.x,
                                 x + c.origin.x, ink.pixel);
        }
    }
}

// Inside the rounded rectangle (l, t, r, b) with corner ellipses of cw x ch (an ellipse
// when they are the full size).
bool insideRounded(double px, double py, double l, double t, double r, double b, double cw,
                   double ch) {
    if (px < l || px >= r || py < t || py >= b)
        return false;
    // A corner ellipse is at most as large as the box, so a radius is at most half a side.
    const double rx = std::min(cw, r - l) / 2;
    const double ry = std::min(ch, b - t) / 2;
    // Without a positive radius the corners are square. This also happens inside a wide pen: a
    // corner of 8 with a pen of 5 leaves 8 - 10 = -2.
    if (rx <= 0 || ry <= 0)
        return true;
    // Moves the point to the nearest corner centre; between the corners it is its own centre and
    // adds nothing to the sum. With l = 0, r = 100 and rx = 10, px = 4.5 gives cx = 10 and ex =
    // -0.55, while px = 50.5 gives ex = 0.
    double cx = px < l + rx ? l + rx : px > r - rx ? r - rx : px;
    double cy = py < t + ry ? t + ry : py > b - ry ? b - ry : py;
    double ex = (px - cx) / rx;
    double ey = (py - cy) / ry;
    return ex * ex + ey * ey <= 1.0;
}

// What a closed shape draws with: the brush inside and, unless the pen is null, a ring of the
// pen's width w along the edge. The bounds are put in order first.
struct ShapeInks {
    Ink pen;
    Ink brush;
    int width = 0;
    int style = PenStyle::Solid;
    int w = 0;
};

ShapeInks shapeInks(Context& c, int& left, int& top, int& right, int& bottom) {
    // The bounds are references, so the caller's own values are swapped; callers must read them
    // after this call.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    ShapeInks k;
    k.pen = penInk(c, k.width, k.style);
    k.brush = brushInk(c, c.brush);
    // Without a pen the inset is 0, so the brush reaches the edge of the shape.
    k.w = k.pen.none ? 0 : k.width;
    return k;
}

// A rounded shape: brush inside, pen ring of the pen's width along the edge.
bool roundedShape(Dc dc, int left, int top, int right, int bottom, int cw, int ch) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    // An information context has no surface; drawing on it succeeds without effect.
    if (!detail::target(*c))
        return true;
    const ShapeInks k = shapeInks(*c, left, top, right, bottom);
    const Ink& pen = k.pen;
    const Ink& brush = k.brush;
    const int w = k.w;
    const double l = left, t = top, r = right, b = bottom;
    if (!brush.none)
        fillShape(*c, brush, left + w, top + w, right - w, bottom - w, [&](double x, double y) {
            // The inner shape is inset by the pen's width on each side and its corner ellipses
            // shrink by twice that. An ellipse in a box of 10 x 10 with a pen of 2 has an inner
            // ellipse of 6 x 6.
            return insideRounded(x, y, l + w, t + w, r - w, b - w, cw - 2 * w, ch - 2 * w);
        });
    if (!pen.none)
        fillShape(*c, pen, left, top, right, bottom, [&](double x, double y) {
            // The ring is the outer shape minus the very test the brush used, so the two neither
            // overlap nor leave a gap. The pen's style plays no part here.
            return insideRounded(x, y, l, t, r, b, cw, ch) &&
                   !insideRounded(x, y, l + w, t + w, r - w, b - w, cw - 2 * w, ch - 2 * w);
        });
    return true;
}

} // namespace

bool moveTo(Dc dc, int x, int y, Point* previous) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    if (previous)
        *previous = c->position;
    // The position is kept in logical coordinates; the origin is added at drawing time.
    c->position = Point{x, y};
    return true;
}

Point currentPosition(Dc dc) {
    Context* c = detail::context(dc);
    return c ? c->position : Point{};
}

bool lineTo(Dc dc, int x, int y) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    int width = 0;
    int style = PenStyle::Solid;
    Ink pen = penInk(*c, width, style);
    int step = 0;
    if (!pen.none)
        drawLine(*c, pen, width, style, c->position, Point{x, y}, step);
    // The position moves even when nothing was drawn, as with a null pen, so that following lines
    // start at the right place. The end point itself is left to the next line.
    c->position = Point{x, y};
    return true;
}

// Neither uses nor moves the current position. The last point stays undrawn, because drawLine
// leaves out its end.
bool polyline(Dc dc, const Point* points, int count) {
    Context* c = detail::context(dc);
    if (!c || !points || count < 2)
        return false;
    int width = 0;
    int style = PenStyle::Solid;
    Ink pen = penInk(*c, width, style);
    if (pen.none)
        return true;
    // One counter for the whole figure keeps the pattern from starting afresh at each corner.
    int step = 0;
    for (int i = 1; i < count; ++i)
        drawLine(*c, pen, width, style, points[i - 1], points[i], step);
    return true;
}

bool polygon(Dc dc, const Point* points, int count) {
    Context* c = detail::context(dc);
    if (!c || !points || count < 2)
        return false;
    if (!detail::target(*c))
        return true;
    Ink brush = brushInk(*c, c->brush);
    if (!brush.none) {
        // Even-odd rule at pixel centres.
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        std::vector<double> xs;
        for (int y = top; y < bottom; ++y) {
            const double cy = y + 0.5;
            xs.clear();
            for (int i = 0; i < count; ++i) {
                Point a = points[i];
                Point b = points[(i + 1) % count];
                // Takes edges with exactly one end above the row's centre. Horizontal edges drop
                // out, so the division is never by zero, and a vertex cannot lie on the centre
                // line, since vertices are whole numbers and cy ends in .5.
                if ((a.y <= cy) != (b.y <= cy))
                    xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
            }
            // A closed outline crosses a row an even number of times, so the sorted crossings pair
            // up as entry and exit.
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Picks the pixels whose centres lie from the entry up to but not including the
                // exit. Crossings at 2.3 and 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so pixels
                // 2, 3 and 4 are filled.
                int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
                int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
                detail::fillSpan(*c, *brush.surface, y + c->origin.y, x0 + c->origin.x,
                                 x1 + c->origin.x, brush.pixel);
            }
        }
    }
    int width = 0;
    int style = PenStyle::Solid;
    // The outline comes after the fill so that it lies on top.
    Ink pen = penInk(*c, width, style);
    if (!pen.none) {
        int step = 0;
        // The modulo joins the last point to the first. As each segment leaves out its end, the
        // next one supplies the shared corner.
        for (int i = 0; i < count; ++i)
            drawLine(*c, pen, width, style, points[i], points[(i + 1) % count], step);
    }
    return true;
}

bool rectangle(Dc dc, int left, int top, int right, int bottom) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    if (!detail::target(*c))
        return true;
    // Puts the bounds in order, which the loops below rely on.
    const ShapeInks k = shapeInks(*c, left, top, right, bottom);
    const Ink& pen = k.pen;
    const Ink& brush = k.brush;
    const int w = k.w;
    const int width = k.width;
    const int style = k.style;
    if (!brush.none)
        for (int y = top + w; y < bottom - w; ++y)
            detail::fillSpan(*c, *brush.surface, y + c->origin.y, left + w + c->origin.x,
                             right - w + c->origin.x, brush.pixel);
    if (pen.none || right - left < 1 || bottom - top < 1)
        return true;
    if (width == 1) {
        // Thin outlines follow the pen's pattern around the frame.
        int step = 0;
        // The corners are the outermost pixels inside the box, hence the - 1. A box of 4 x 3 gives
        // segments of 3, 2, 3 and 2 pixels, so its 10 frame pixels are each drawn once.
        Point corners[5] = {{left, top},
                            {right - 1, top},
                            {right - 1, bottom - 1},
                            {left, bottom - 1},
                            {left, top}};
        for (int i = 0; i < 4; ++i)
            drawLine(*c, pen, 1, style, corners[i], corners[i + 1], step);
        // In a box of 1 x 1 all four segments are empty, and this stamp draws its one pixel. In a
        // longer box of that thickness it makes sure the far end shows whatever the pattern.
        if (right - left == 1 || bottom - top == 1)
            stamp(*c, pen, right - 1, bottom - 1, 1);
        return true;
    }
    // A wide pen stays wholly inside the box with square corners, where stamping along the edge
    // would reach outside it. A box thinner than two pen widths is covered completely.
    fillShape(*c, pen, left, top, right, bottom, [&](double x, double y) {
        return x < left + w || x >= right - w || y < top + w || y >= bottom - w;
    });
    return true;
}

bool ellipse(Dc dc, int left, int top, int right, int bottom) {
    // Corners as large as the box make the rounded rectangle an ellipse. The bounds may still be
    // in reverse order here, hence the absolute values.
    return roundedShape(dc, left, top, right, bottom, std::abs(right - left),
                        std::abs(bottom - top));
}

bool roundRect(Dc dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    // Negative corner sizes become 0, which means square corners.
    return roundedShape(dc, left, top, right, bottom, std::max(cornerWidth, 0),
                        std::max(cornerHeight, 0));
}

bool fillRect(Dc dc, const Rect& r, Gdi brushHandle) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    // A handle that is no brush is a failure, whereas a hollow brush further down counts as
    // success with nothing drawn.
    if (!detail::objectOf<BrushObject>(brushHandle))
        return false;
    Ink brush = brushInk(*c, brushHandle);
    if (brush.none)
        return true;
    const Rect d = r.offset(c->origin.x, c->origin.y);
    // The clip is in surface coordinates, as r is after the shift by the origin. Whole rectangles
    // are filled here without fillSpan, so this loop does its own clipping and reports the changed
    // area itself.
    for (const Rect& clip : c->clip) {
        Rect i = d.intersect(clip);
        if (!i.empty()) {
            brush.surface->fill(i, brush.pixel);
            detail::touched(*c, i);
        }
    }
    return true;
}

bool invertRect(Dc dc, const Rect& r) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    Pixmap* s = detail::target(*c);
    if (!s)
        return true;
    // Bounds in reverse order are not swapped: with bottom at or above top, no row is inverted.
    for (int y = r.top; y < r.bottom; ++y)
        detail::invertSpan(*c, *s, y + c->origin.y, r.left + c->origin.x, r.right + c->origin.x);
    return true;
}

bool drawFocusRect(Dc dc, const Rect& r) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    Pixmap* s = detail::target(*c);
    if (!s || r.right <= r.left || r.bottom <= r.top)
        return true;
    // Every other pixel of the frame, each frame pixel at most once.
    auto dot = [&](int x, int y) {
        // The pattern is counted from the rectangle's own corner, so drawing the same rectangle
        // again inverts the same pixels and takes the mark away. A 3 x 3 rectangle gets its four
        // corners.
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            detail::invertSpan(*c, *s, y + c->origin.y, x + c->origin.x, x + c->origin.x + 1);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one row high, top and bottom are the same row; inverting it twice would
        // leave no mark. The check on the right column below does the same for one column.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The corners belong to the horizontal loop, so the columns start one row lower and end one
    // row higher.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return true;
}

bool drawEdge(Dc dc, Rect& r, unsigned edge, unsigned sides) {
    Context* c = detail::context(dc);
    if (!c)
        return false;
    // The rings are drawn on a copy, and r changes only when Adjust is asked for.
    Rect work = r;
    // One ring per border, outer first: (top-left colour, bottom-right colour).
    struct Ring {
        unsigned raised, sunken;
        int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    const Ring rings[2] = {
        {Edge::RaisedOuter, Edge::SunkenOuter, SysColorIndex::Light3D, SysColorIndex::DkShadow3D,
         SysColorIndex::BtnShadow, SysColorIndex::BtnHighlight},
        {Edge::RaisedInner, Edge::SunkenInner, SysColorIndex::BtnHighlight,
         SysColorIndex::BtnShadow, SysColorIndex::DkShadow3D, SysColorIndex::Light3D},
    };
    for (const Ring& ring : rings) {
        int tl = -1, br = -1;
        // When both the raised and the sunken flag of a ring are set, raised wins.
        if (edge & ring.raised) {
            tl = ring.raisedTopLeft;
            br = ring.raisedBottomRight;
        } else if (edge & ring.sunken) {
            tl = ring.sunkenTopLeft;
            br = ring.sunkenBottomRight;
        }
        // A ring that is not asked for takes no room, so an inner ring on its own lies at the very
        // edge.
        if (tl < 0)
            continue;
        Gdi light = sysColorBrush(tl);
        Gdi dark = sysColorBrush(br);
        // The dark sides are drawn at full length, and the light ones stop a pixel short of them,
        // so the shared corners are dark. In a box of 10 x 5 with all sides, the top covers x 0 to
        // 8 and the left side y 0 to 3.
        if (sides & Edge::Bottom)
            fillRect(dc, Rect{work.left, work.bottom - 1, work.right, work.bottom}, dark);
        if (sides & Edge::Right)
            fillRect(dc, Rect{work.right - 1, work.top, work.right, work.bottom}, dark);
        if (sides & Edge::Top)
            fillRect(dc,
                     Rect{work.left, work.top, work.right - ((sides & Edge::Right) ? 1 : 0),
                          work.top + 1},
                     light);
        if (sides & Edge::Left)
            fillRect(dc,
                     Rect{work.left, work.top, work.left + 1,
                          work.bottom - ((sides & Edge::Bottom) ? 1 : 0)},
                     light);
        // Moves in only on the sides drawn, so the next ring and the middle reach the edge where a
        // side was left out.
        if (sides & Edge::Left)
            ++work.left;
        if (sides & Edge::Top)
            ++work.top;
        if (sides & Edge::Right)
            --work.right;
        if (sides & Edge::Bottom)
            --work.bottom;
    }
    // Filled last, with what the rings have left over.
    if (sides & Edge::Middle)
        fillRect(dc, work, sysColorBrush(SysColorIndex::BtnFace));
    if (sides & Edge::Adjust)
        r = work;
    return true;
}

} // namespace plat
