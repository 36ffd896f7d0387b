#pragma once
// Drawing helpers shared by every picture: rounded shapes, chrome and gold finishes, glass,
// lamps and outlined titles.
#include <cairo.h>

#include <string>

struct Colour {
    double r, g, b;
    Colour mix(const Colour& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    Colour darker(double t) const { return mix({0, 0, 0}, t); }
    Colour lighter(double t) const { return mix({1, 1, 1}, t); }
};

namespace paint {

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void set(cairo_t* cr, const Colour& c, double alpha = 1.0);
// Polished metal running across (vertical bands) or down the rectangle.
void chrome(cairo_t* cr, double x, double y, double w, double h, double r, bool across = false);
void gold(cairo_t* cr, double x, double y, double w, double h, double r);
// A body colour lit from above: light at the top, deep at the bottom.
void lit(cairo_t* cr, double x, double y, double w, double h, double r, const Colour& c);
// The sheen of glass over what is already drawn.
void glass(cairo_t* cr, double x, double y, double w, double h, double r);
void lamp(cairo_t* cr, double cx, double cy, double radius, const Colour& c, bool on = true);
// Text centred on (cx, cy), shrunk to fit maxWidth, with an outline and a drop shadow.
void title(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
           const Colour& fill, const Colour& outline, double outlineWidth = 2.0, bool bold = true);
// Text filled with a vertical gradient from top to bottom colour.
void gradientTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                   double maxWidth, const Colour& top, const Colour& bottom, const Colour& outline,
                   double outlineWidth = 2.0);
// Plain text at (x, baseline) with its left edge, shrunk to fit maxWidth.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, double maxWidth,
           const Colour& c, bool bold = true);

} // namespace paint

namespace colours {
inline constexpr Colour kRed = {0.86, 0.06, 0.08};
inline constexpr Colour kBlue = {0.08, 0.22, 0.78};
inline constexpr Colour kPearl = {0.93, 0.92, 0.88};
inline constexpr Colour kGold = {1.0, 0.78, 0.18};
inline constexpr Colour kBlack = {0.05, 0.05, 0.06};
inline constexpr Colour kWhite = {1, 1, 1};
inline constexpr Colour kGreen = {0.10, 0.62, 0.18};
inline constexpr Colour kPurple = {0.45, 0.12, 0.62};
} // namespace colours
