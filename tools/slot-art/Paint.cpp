/*
 * Draws the shared finishes and text straight onto a caller's cairo context. The metal and body
 * finishes lay down a rounded path, fill it with a gradient and leave the path empty; the text
 * functions first shrink the font to the width allowed, then place the text by its measured
 * extents. Path, source colour, line width and font belong to the context, so what one call leaves
 * there carries over to the next unless it is saved and restored.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace paint {

// Only adds to the current path, so anything already in it is painted along with the rectangle.
// The radius is held to half the shorter side: 20 by 6 with a radius of 5 is drawn with 3. Cairo
// joins the four arcs with the straight sides.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void set(cairo_t* cr, const Colour& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

namespace {

// Takes over the caller's pattern: the context holds its own reference once it is the source, so
// the one from creation is dropped here. The path survives for a stroke to follow.
void fillWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void stop(cairo_pattern_t* p, double at, const Colour& c) {
    cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
}

} // namespace

void chrome(cairo_t* cr, double x, double y, double w, double h, double r, bool across) {
    roundRect(cr, x, y, w, h, r);
    cairo_pattern_t* p = across ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                : cairo_pattern_create_linear(0, y, 0, y + h);
    stop(p, 0.0, {0.97, 0.97, 0.99});
    stop(p, 0.18, {0.70, 0.72, 0.76});
    stop(p, 0.45, {0.98, 0.98, 1.0});
    // The quick drop from the bright stop at 0.45 to this dark one makes the sharp band that reads
    // as a reflection.
    stop(p, 0.55, {0.55, 0.57, 0.62});
    stop(p, 0.8, {0.80, 0.82, 0.86});
    stop(p, 1.0, {0.35, 0.36, 0.40});
    fillWith(cr, p);
    set(cr, {0.25, 0.25, 0.28});
    // The stroke is centred on the edge, so half a unit of the rim lies outside the given
    // rectangle.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void gold(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundRect(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    stop(p, 0.0, {1.0, 0.95, 0.65});
    stop(p, 0.35, {0.95, 0.72, 0.15});
    stop(p, 0.5, {1.0, 0.88, 0.40});
    stop(p, 0.75, {0.72, 0.48, 0.05});
    stop(p, 1.0, {0.45, 0.28, 0.02});
    fillWith(cr, p);
    set(cr, {0.35, 0.22, 0.0});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void lit(cairo_t* cr, double x, double y, double w, double h, double r, const Colour& c) {
    roundRect(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    stop(p, 0.0, c.lighter(0.45));
    stop(p, 0.25, c);
    stop(p, 1.0, c.darker(0.55));
    fillWith(cr, p);
    // The fill kept the path, and no outline is drawn here; a caller that wants one must build the
    // shape again.
    cairo_new_path(cr);
}

void glass(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The clip to the rounded shape must not outlast this call, and restoring is what lifts it.
    cairo_save(cr);
    roundRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h * 0.25);
    // The lower edge of the sheen runs from a quarter of the height on the right to 0.48 on the
    // left, so it stays within the gradient, which ends at half.
    cairo_curve_to(cr, x + w * 0.6, y + h * 0.45, x + w * 0.3, y + h * 0.3, x, y + h * 0.48);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The gradient starts from a small circle up and to the left, placing the highlight there: radius
// 10 at (50, 50) starts at (47, 47) with radius 1. The path should be empty on entry, since the
// arc would otherwise be joined to the current point.
void lamp(cairo_t* cr, double cx, double cy, double radius, const Colour& c, bool on) {
    Colour body = on ? c : c.darker(0.6);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3,
                                                     radius * 0.1, cx, cy, radius);
    stop(p, 0, on ? body.lighter(0.85) : body.lighter(0.3));
    stop(p, 0.5, body);
    stop(p, 1, body.darker(0.5));
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// Measures at the wanted size and scales down in proportion if the advance is too wide: 120 wide
// at size 20 with 90 allowed gives size 15. It then measures again, so that the extents match the
// font in use. Text that already fits is never enlarged.
double fitText(cairo_t* cr, const std::string& text, double size, double maxWidth, bool bold,
               cairo_text_extents_t& ext) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.x_advance > maxWidth && ext.x_advance > 0) {
        size *= maxWidth / ext.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    return size;
}

// Centres by the advance across but by the inked box down. With a bearing of -10, a height of 12
// and cy at 50, the baseline lands at 54 and the ink spans 44 to 56.
void centredPath(cairo_t* cr, const std::string& text, double cx, double cy,
                 const cairo_text_extents_t& ext) {
    cairo_move_to(cr, cx - ext.x_advance / 2, cy - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text.c_str());
}

} // namespace

void title(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
           const Colour& fill, const Colour& outline, double outlineWidth, bool bold) {
    cairo_text_extents_t ext;
    // Runs before the save, so the chosen font and size remain on the context afterwards.
    fitText(cr, text, size, maxWidth, bold, ext);
    cairo_save(cr);
    cairo_new_path(cr);
    centredPath(cr, text, cx + 1.5, cy + 1.5, ext);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    centredPath(cr, text, cx, cy, ext);
    if (outlineWidth > 0) {
        set(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroking before filling lets the fill cover the inner half of the outline, which keeps
        // the letters at their full weight.
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void gradientTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                   double maxWidth, const Colour& top, const Colour& bottom, const Colour& outline,
                   double outlineWidth) {
    cairo_text_extents_t ext;
    fitText(cr, text, size, maxWidth, true, ext);
    cairo_save(cr);
    cairo_new_path(cr);
    centredPath(cr, text, cx + 2, cy + 2, ext);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill(cr);
    centredPath(cr, text, cx, cy, ext);
    set(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(0, cy - ext.height / 2, 0, cy + ext.height / 2);
    stop(p, 0, top);
    // At mid-height the colour is only 30% of the way to the bottom one, so the top colour
    // dominates the upper half.
    stop(p, 0.5, top.mix(bottom, 0.3));
    stop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Nothing is saved here: the font and colour stay set, and the current point is left at the end of
// the text.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, double maxWidth,
           const Colour& c, bool bold) {
    cairo_text_extents_t ext;
    fitText(cr, text, size, maxWidth, bold, ext);
    cairo_move_to(cr, x, y);
    set(cr, c);
    cairo_show_text(cr, text.c_str());
}

} // namespace paint
