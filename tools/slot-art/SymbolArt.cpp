/*
 * Draws one reel symbol, chosen by its token, into whatever box the caller gives. paint() maps the
 * 56 x 42 design box onto that box, then picks a bar, a seven, the cherries or an entry of
 * kSpecials. The shape functions work in design units throughout and leave line widths, caps and
 * sources changed, relying on the save and restore in paint() to undo that. Within a shape, later
 * strokes and fills cover earlier ones, so the order of drawing is part of the picture.
 */
#include "SymbolArt.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>

using namespace colours;

namespace symbolart {
namespace {

// One bar across the design width, 4 units in from either side. The outline path is laid again
// after the fill so that the stroke has a path of its own, and the lettering scales with h, so
// thinner stacked bars get smaller text.
void bar(cairo_t* cr, double y, double h, const Colour& body, const Colour& text) {
    paint::lit(cr, 4, y, 48, h, 3, body);
    paint::roundRect(cr, 4, y, 48, h, 3);
    paint::set(cr, body.darker(0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    paint::title(cr, "BAR", 28, y + h / 2, h * 0.78, 40, text, body.darker(0.6), 0.8);
}

// Stacks n bars and centres the pile: three of 10.5 with two gaps of 2.5 make 36.5, so the first
// starts at 2.75 and the next at 15.75. One bar gives y 13 and height 16, the same place paint()
// gives the coloured bars. Expects n from 1 to 3; a fourth would run past the design height.
void bars(cairo_t* cr, int n) {
    const double h = n == 1 ? 16 : (n == 2 ? 13 : 10.5);
    const double gap = 2.5;
    double total = n * h + (n - 1) * gap;
    double y = (kDesignHeight - total) / 2;
    for (int i = 0; i < n; ++i, y += h + gap)
        bar(cr, y, h, kBlack.lighter(0.08), kWhite);
}

// The size can be lowered where the figure has to leave something behind it in view, as with the
// flame of "Y7".
void seven(cairo_t* cr, const Colour& body, const Colour& edge, double size = 44) {
    paint::gradientTitle(cr, "7", 28, 21, size, 50, body.lighter(0.35), body.darker(0.3), edge, 3);
}

void cherries(cairo_t* cr) {
    // Stems from a shared leaf down to two fruits.
    cairo_set_line_width(cr, 2.2);
    // Both stems start at (31, 6), and the second move_to begins a separate curve, so one stroke
    // draws the pair. The leaf is filled on its own from the same point. The fruits come last and
    // cover the lower ends of the stems.
    paint::set(cr, {0.2, 0.45, 0.1});
    cairo_move_to(cr, 31, 6);
    cairo_curve_to(cr, 25, 12, 19, 18, 18, 26);
    cairo_move_to(cr, 31, 6);
    cairo_curve_to(cr, 34, 14, 37, 20, 38, 27);
    cairo_stroke(cr);
    cairo_move_to(cr, 31, 6);
    cairo_curve_to(cr, 38, 1, 46, 3, 48, 8);
    cairo_curve_to(cr, 42, 11, 36, 10, 31, 6);
    paint::set(cr, kGreen);
    cairo_fill(cr);
    paint::lamp(cr, 18, 30, 9, kRed);
    paint::lamp(cr, 38, 31, 9, kRed);
}

// Lays ten corners 36 degrees apart, switching between the outer radius and 0.45 of it. Starting
// at -90 degrees puts the first point on top, since y grows downwards. With the outer radius of 20
// that special() passes, the inner corners lie 9 from the centre.
void star(cairo_t* cr, double cx, double cy, double outer, const Colour& c) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? outer * 0.45 : outer;
        double a = -M_PI / 2 + i * M_PI / 5;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    // The inner circle sits up and to the left of the centre, which moves the highlight there.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 3, cy - 4, 1, cx, cy, outer);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so the pattern can be released before the
    // stroke.
    cairo_pattern_destroy(p);
    paint::set(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A four-cornered outline shaded along the line from top left to bottom right: the first stop is
// halfway to white, the last is 0.45 of the colour. The fill preserves the path so that the same
// outline can be stroked.
void diamond(cairo_t* cr, const Colour& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 2);
    cairo_line_to(cr, 50, 21);
    cairo_line_to(cr, 28, 40);
    cairo_line_to(cr, 6, 21);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(6, 2, 50, 40);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r * 0.5 + 0.5, c.g * 0.5 + 0.5, c.b * 0.5 + 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.45, c.g * 0.45, c.b * 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    paint::set(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Facets.
    paint::set(cr, kWhite, 0.35);
    // A narrower rhombus sharing the top and bottom corners, laid over in thin white so the
    // shading still shows through.
    cairo_move_to(cr, 28, 2);
    cairo_line_to(cr, 18, 21);
    cairo_line_to(cr, 28, 40);
    cairo_line_to(cr, 38, 21);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Fills the whole outline in the body colour first, then lays a lighter strip along the top and a
// darker triangle down the middle. The parts left uncovered at the sides become the remaining
// facets, so they need no paths of their own.
void gem(cairo_t* cr, const Colour& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 6);
    cairo_line_to(cr, 42, 6);
    cairo_line_to(cr, 52, 16);
    cairo_line_to(cr, 28, 40);
    cairo_line_to(cr, 4, 16);
    cairo_close_path(cr);
    paint::set(cr, c);
    cairo_fill_preserve(cr);
    paint::set(cr, c.darker(0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    paint::set(cr, c.lighter(0.5));
    cairo_move_to(cr, 14, 6);
    cairo_line_to(cr, 42, 6);
    cairo_line_to(cr, 36, 16);
    cairo_line_to(cr, 20, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    paint::set(cr, c.darker(0.3));
    cairo_move_to(cr, 20, 16);
    cairo_line_to(cr, 36, 16);
    cairo_line_to(cr, 28, 40);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void crown(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 34);
    cairo_line_to(cr, 5, 10);
    cairo_line_to(cr, 17, 22);
    cairo_line_to(cr, 28, 5);
    cairo_line_to(cr, 39, 22);
    cairo_line_to(cr, 51, 10);
    cairo_line_to(cr, 48, 34);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, 36);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.95, 0.7, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.35, 0.02);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    paint::set(cr, {0.4, 0.25, 0});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The band starts at 33, one unit above the outline's lower edge at 34, and so hides the
    // stroke there.
    paint::gold(cr, 7, 33, 42, 6, 2);
    // Starts the jewels from an empty path, whatever the band has left behind.
    cairo_new_path(cr);
    paint::lamp(cr, 28, 26, 3.5, kRed);
    paint::lamp(cr, 17, 28, 2.5, kBlue);
    paint::lamp(cr, 39, 28, 2.5, kGreen);
}

void plum(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 28, 24);
    // The stretch applies only while the arc is laid. Cairo keeps path points already transformed,
    // so the ellipse, 34.5 wide and 30 high, survives the restore, and the gradient below is given
    // in plain design units again.
    cairo_scale(cr, 1.15, 1.0);
    cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(22, 18, 2, 28, 24, 18);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.48, 0.12, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.02, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    paint::set(cr, {0.25, 0.05, 0.35}, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 28, 10);
    cairo_curve_to(cr, 25, 20, 25, 30, 28, 38);
    cairo_stroke(cr);
    cairo_move_to(cr, 28, 10);
    cairo_curve_to(cr, 34, 2, 44, 3, 46, 7);
    cairo_curve_to(cr, 40, 11, 33, 11, 28, 10);
    paint::set(cr, kGreen);
    cairo_fill(cr);
}

// Two and a half turns in short straight pieces. The radius grows by 1.1 per radian from 1 to
// about 18.3, just inside the 19 given to the lamp underneath, so a longer run or faster growth
// would leave the disc.
void spiral(cairo_t* cr, const Colour& c) {
    paint::lamp(cr, 28, 21, 19, c);
    cairo_new_path(cr);
    for (double t = 0; t < 5 * M_PI; t += 0.1) {
        double r = 1 + t * 1.1;
        cairo_line_to(cr, 28 + r * std::cos(t), 21 + r * std::sin(t));
    }
    paint::set(cr, kWhite);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void flame(cairo_t* cr) {
    // Every tongue starts and ends at (28, 41). A smaller s pulls the sides in and lowers both
    // tips: the left one is at y 4 for s = 1 and at 14.8 for s = 0.4.
    auto tongue = [cr](double s, const Colour& c) {
        cairo_new_path(cr);
        cairo_move_to(cr, 28, 41);
        cairo_curve_to(cr, 28 - 18 * s, 38, 28 - 16 * s, 22, 24, 4 + (1 - s) * 18);
        cairo_curve_to(cr, 30, 14, 34, 12, 36, 6 + (1 - s) * 18);
        cairo_curve_to(cr, 28 + 20 * s, 22, 28 + 18 * s, 38, 28, 41);
        paint::set(cr, c);
        cairo_fill(cr);
    };
    // Largest first, since each smaller tongue must lie on top of the one before.
    tongue(1.0, {0.85, 0.15, 0.02});
    tongue(0.7, {1.0, 0.55, 0.05});
    tongue(0.4, {1.0, 0.92, 0.4});
}

void bell(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 4);
    cairo_curve_to(cr, 16, 4, 16, 14, 14, 26);
    cairo_curve_to(cr, 13, 31, 8, 33, 8, 35);
    cairo_line_to(cr, 48, 35);
    cairo_curve_to(cr, 48, 33, 43, 31, 42, 26);
    cairo_curve_to(cr, 40, 14, 40, 4, 28, 4);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(8, 0, 48, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.45, 0.02);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 0.92, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.38, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The clapper is drawn after the body and overlaps its rim at y 35.
    paint::lamp(cr, 28, 37, 4, {0.6, 0.4, 0.05});
}

// A machine's own symbol: a shape and the colour it comes in.
enum class Shape { Star, Diamond, Gem, Crown, Plum, Spiral, Flame, Bell, Badge };
// Ties a token to a shape. The colour reaches only Star, Diamond, Gem, Spiral and Badge; Crown,
// Plum, Flame and Bell have fixed colours, so changing it in their rows alters nothing.
struct Special {
    const char* token;
    Shape shape;
    Colour colour;
};

// Tokens must differ from each other, as the search in paint() does not stop at a match, and from
// those paint() tests first, which would hide a row here.
constexpr Special kSpecials[] = {{"XS", Shape::Star, kGold},
                                 {"XD", Shape::Diamond, kGold},
                                 {"XC", Shape::Crown, kGold},
                                 {"XL", Shape::Plum, kPurple},
                                 {"XW", Shape::Badge, kPurple},
                                 {"JW", Shape::Gem, kGreen},
                                 {"KV", Shape::Spiral, {0.0, 0.55, 0.6}},
                                 {"DJ", Shape::Badge, {0.55, 0.1, 0.6}},
                                 {"GQ", Shape::Gem, {0.05, 0.6, 0.35}},
                                 {"WS", Shape::Star, {0.75, 0.78, 0.85}},
                                 {"DS", Shape::Flame, kRed},
                                 {"WD", Shape::Badge, kRed},
                                 {"TJ", Shape::Bell, kGold},
                                 {"DC", Shape::Diamond, {0.2, 0.5, 0.95}},
                                 {"SD", Shape::Star, {0.2, 0.45, 0.95}}};

// Draws the shape and then the badge text over it. A Badge without text says WILD, having no other
// picture to show; any other shape without text stays bare.
void special(cairo_t* cr, const Special& s, const std::string& badge) {
    switch (s.shape) {
    case Shape::Star:
        star(cr, 28, 22, 20, s.colour);
        break;
    case Shape::Diamond:
        diamond(cr, s.colour);
        break;
    case Shape::Gem:
        gem(cr, s.colour);
        break;
    case Shape::Crown:
        crown(cr);
        break;
    case Shape::Plum:
        plum(cr);
        break;
    case Shape::Spiral:
        spiral(cr, s.colour);
        break;
    case Shape::Flame:
        flame(cr);
        break;
    case Shape::Bell:
        bell(cr);
        break;
    case Shape::Badge:
        paint::lit(cr, 2, 6, 52, 30, 8, s.colour);
        paint::gold(cr, 2, 6, 52, 30, 8);
        // Clears the path before the inner plate, which is inset by 3 on every side and leaves the
        // gold visible as a frame.
        cairo_new_path(cr);
        paint::lit(cr, 5, 9, 46, 24, 6, s.colour);
        break;
    }
    std::string text = badge.empty() && s.shape == Shape::Badge ? "WILD" : badge;
    // The text sits in the middle of a Badge, but lower down on other shapes to leave more of the
    // picture clear.
    if (!text.empty())
        paint::title(cr, text, 28, s.shape == Shape::Badge ? 21 : 31, 13, 48, kWhite,
                     {0.1, 0.0, 0.1}, 2.2);
}

} // namespace

bool paint(cairo_t* cr, const std::string& token, double x, double y, double w, double h,
           const std::string& badge) {
    cairo_save(cr);
    // The smaller ratio keeps the proportions: a box of 112 x 42 gives a scale of 1 and, through
    // the next line, 28 units of space on either side.
    double s = std::min(w / kDesignWidth, h / kDesignHeight);
    // Moves before scaling, so the offset counts in the caller's units.
    cairo_translate(cr, x + (w - kDesignWidth * s) / 2, y + (h - kDesignHeight * s) / 2);
    cairo_scale(cr, s, s);
    bool known = true;
    if (token == "1B" || token == "2B" || token == "3B")
        bars(cr, token[0] - '0');
    else if (token == "RB")
        bar(cr, 13, 16, kRed, kWhite);
    else if (token == "HB")
        bar(cr, 13, 16, kPearl, kBlack);
    else if (token == "BB")
        bar(cr, 13, 16, kBlue, kWhite);
    else if (token == "7")
        seven(cr, kRed, kGold.darker(0.2));
    else if (token == "R7")
        seven(cr, kRed, kBlack);
    else if (token == "H7")
        seven(cr, kPearl.darker(0.05), {0.2, 0.2, 0.3});
    else if (token == "B7")
        seven(cr, kBlue, kBlack);
    else if (token == "Y7") {
        // The flame goes underneath, and the smaller seven leaves its edges in view.
        flame(cr);
        seven(cr, kGold, {0.5, 0.1, 0.0}, 34);
    } else if (token == "7B") {
        bar(cr, 24, 14, kBlack.lighter(0.08), kWhite);
        // Before a double colon the compiler looks only for namespaces and types, so paint here is
        // the drawing namespace and not the function being defined.
        paint::gradientTitle(cr, "7", 28, 13, 26, 30, kRed.lighter(0.35), kRed.darker(0.3),
                             kGold.darker(0.3), 2);
    } else if (token == "CH")
        cherries(cr);
    else {
        // An unlisted token, such as "blank", draws nothing and is reported as false, with the
        // context's settings still restored.
        known = false;
        for (const Special& sp : kSpecials)
            if (token == sp.token) {
                special(cr, sp, badge);
                known = true;
            }
    }
    cairo_restore(cr);
    return known;
}

} // namespace symbolart
