#include "ModuleArt.h"

#include "Paint.h"

#include <cmath>
#include <cstdint>

namespace art {

namespace {

constexpr Colour kFelt = {0.04, 0.34, 0.16};

// Draws `motif` at (x, y) and again one tile over in every direction, so whatever crosses an
// edge comes back in through the opposite one.
template <typename Motif>
void wrapped(cairo_t* cr, double x, double y, Motif motif) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_save(cr);
            cairo_translate(cr, x + dx * kTileSize, y + dy * kTileSize);
            motif(cr);
            cairo_restore(cr);
        }
}

void diamond(cairo_t* cr, double half) {
    cairo_move_to(cr, 0, -half);
    cairo_line_to(cr, half, 0);
    cairo_line_to(cr, 0, half);
    cairo_line_to(cr, -half, 0);
    cairo_close_path(cr);
}

// A four-pointed star, the carpet's small ornament inside each diamond.
void star(cairo_t* cr, double r) {
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 - M_PI / 2;
        double d = i % 2 ? r * 0.3 : r;
        if (i == 0)
            cairo_move_to(cr, d * std::cos(a), d * std::sin(a));
        else
            cairo_line_to(cr, d * std::cos(a), d * std::sin(a));
    }
    cairo_close_path(cr);
}

// The felt's nap: a small per-pixel variation. Defined by the pixel's place in the tile, so
// it repeats with the tile.
void nap(Picture& pic) {
    cairo_surface_t* s = pic.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pic.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < pic.width(); ++x) {
            std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                              static_cast<std::uint32_t>(y) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const int d = static_cast<int>(h % 13) - 6 + ((x + y) % 2 ? 2 : -2);
            std::uint32_t p = row[x];
            std::uint32_t out = p & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                int c = static_cast<int>((p >> shift) & 255) + d;
                c = c < 0 ? 0 : c > 255 ? 255 : c;
                out |= static_cast<std::uint32_t>(c) << shift;
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

} // namespace

Picture tile() {
    Picture pic(kTileSize, kTileSize, Picture::Key::Plain);
    cairo_t* cr = pic.cr();
    const double half = kTileSize / 2.0;
    paint::set(cr, kFelt);
    cairo_paint(cr);
    // Two diamonds share the tile: one centred on its left and right edges, one on its top
    // and bottom edges. Each is shaded darker towards its rim, like a woven panel.
    for (auto [cx, cy] : {std::pair{0.0, half}, std::pair{half, 0.0}}) {
        wrapped(cr, cx, cy, [&](cairo_t* c) {
            diamond(c, half - 3);
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 2, 0, 0, half);
            cairo_pattern_add_color_stop_rgb(p, 0, kFelt.lighter(0.12).r, kFelt.lighter(0.12).g,
                                             kFelt.lighter(0.12).b);
            cairo_pattern_add_color_stop_rgb(p, 1, kFelt.darker(0.35).r, kFelt.darker(0.35).g,
                                             kFelt.darker(0.35).b);
            cairo_set_source(c, p);
            cairo_fill(c);
            cairo_pattern_destroy(p);
            star(c, 9);
            paint::set(c, colours::kGold.darker(0.2));
            cairo_fill_preserve(c);
            paint::set(c, colours::kGold.darker(0.6));
            cairo_set_line_width(c, 0.8);
            cairo_stroke(c);
        });
    }
    // The gold lattice between the diamonds, with a stud where its lines cross.
    wrapped(cr, 0, 0, [&](cairo_t* c) {
        cairo_move_to(c, 0, 0);
        cairo_line_to(c, kTileSize, kTileSize);
        cairo_move_to(c, kTileSize, 0);
        cairo_line_to(c, 0, kTileSize);
        paint::set(c, colours::kGold.darker(0.45));
        cairo_set_line_width(c, 2.2);
        cairo_stroke_preserve(c);
        paint::set(c, colours::kGold);
        cairo_set_line_width(c, 0.9);
        cairo_stroke(c);
    });
    for (auto [sx, sy] : {std::pair{0.0, 0.0}, std::pair{half, half}}) {
        wrapped(cr, sx, sy, [&](cairo_t* c) {
            cairo_arc(c, 0, 0, 3.6, 0, 2 * M_PI);
            cairo_pattern_t* p = cairo_pattern_create_radial(-1, -1, 0.5, 0, 0, 3.6);
            cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.96, 0.7);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.36, 0.04);
            cairo_set_source(c, p);
            cairo_fill(c);
            cairo_pattern_destroy(p);
        });
    }
    nap(pic);
    return pic;
}

Picture icon() {
    Picture pic(kIconSize, kIconSize, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    // Lever behind the cabinet's right side: chrome rod, red ball on top.
    cairo_new_path(cr);
    paint::chrome(cr, 25.5, 6, 2.5, 14, 1, true);
    cairo_new_path(cr);
    paint::chrome(cr, 23, 17, 5, 3, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 26.75, 5, 3, 0, 2 * M_PI);
    cairo_pattern_t* ball = cairo_pattern_create_radial(25.8, 4, 0.4, 26.75, 5, 3);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1, 0.75, 0.7);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.6, 0.02, 0.04);
    cairo_set_source(cr, ball);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    // Cabinet body and its lit sign.
    paint::lit(cr, 2, 6, 22, 25, 3, colours::kRed);
    cairo_new_path(cr);
    paint::roundRect(cr, 2, 6, 22, 25, 3);
    paint::set(cr, {0.25, 0.0, 0.02});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    paint::gold(cr, 4, 1.5, 18, 6.5, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i)
        paint::lamp(cr, 7 + i * 4, 4.75, 1.1, {1, 0.95, 0.6});
    // Reel window: three white reels, a seven on each.
    paint::chrome(cr, 4, 11, 18, 10, 1.5);
    cairo_new_path(cr);
    for (int r = 0; r < 3; ++r) {
        const double x = 5.5 + r * 5.2;
        cairo_rectangle(cr, x, 12.5, 4.6, 7);
        paint::set(cr, colours::kWhite);
        cairo_fill(cr);
        cairo_move_to(cr, x + 0.9, 14);
        cairo_line_to(cr, x + 3.8, 14);
        cairo_line_to(cr, x + 1.9, 18.6);
        paint::set(cr, colours::kRed.darker(0.1));
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    // Coin tray.
    paint::roundRect(cr, 5, 24, 16, 4, 1.5);
    paint::set(cr, {0.08, 0.06, 0.06});
    cairo_fill(cr);
    cairo_new_path(cr);
    paint::chrome(cr, 5, 27, 16, 1.5, 0.5);
    cairo_new_path(cr);
    return pic;
}

} // namespace art
