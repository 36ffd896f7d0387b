/*
 * Draws the cabinet pictures shared by the machines, using cairo: the full-screen backdrop, the
 * sprites laid over it, the lever frames and the splash screen. The helpers each create a Picture,
 * paint it from back to front and return it, sharing no state with one another. commonPictures
 * strings them together with logo, and a picture's position in that vector is its record number,
 * so the order of the pushes is part of the data format. Backdrop coordinates are display pixels;
 * those of the other pictures are local to the picture.
 */
#include "Art.h"

#include "Paint.h"
#include "SymbolArt.h"

#include <cmath>
#include <string>

using namespace colours;

namespace art {
namespace {

// Later shapes cover earlier ones, so the order here is the depth order. Our cabinet spans x 330
// to 696 and is centred on 513, which is also the centre of the 318-wide face placed at 354;
// moving one means moving the other.
Picture background() {
    Picture pic(1024, 690, Picture::Key::Opaque);
    cairo_t* cr = pic.cr();
    // The casino floor behind: deep carpet red fading to dark.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 690);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.08, 0.02, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.22, 0.03, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.01, 0.03);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern it was given as source, so ours is
    // dropped here and p can be reused for the tray below.
    cairo_pattern_destroy(p);
    // Neighbouring cabinets' bodies, left and right of ours.
    paint::lit(cr, 0, 60, 214, 630, 6, {0.2, 0.18, 0.24});
    paint::lit(cr, 806, 60, 218, 630, 6, {0.2, 0.18, 0.24});
    paint::chrome(cr, 0, 490, 214, 12, 3);
    paint::chrome(cr, 806, 490, 218, 12, 3);
    // A cairo context keeps its current path until something consumes or clears it. Clearing it
    // here stops any outline left by the bars from joining the next shape; the same call follows
    // chrome and gold work elsewhere for this reason.
    cairo_new_path(cr);
    // Our cabinet: a chrome-edged body from the top sign to the tray.
    paint::chrome(cr, 330, 0, 366, 690, 14, true);
    cairo_new_path(cr);
    paint::lit(cr, 340, 4, 346, 682, 10, {0.55, 0.05, 0.08});
    // Topper sign box behind the big-win sign, with a row of lamps.
    paint::roundRect(cr, 350, 8, 326, 64, 8);
    paint::set(cr, {0.05, 0.02, 0.04});
    cairo_fill(cr);
    // Fifteen lamps per row run from x 360 to 360 + 14 * 21.8 = 665.2, inside the sign that ends
    // at 676. The bottom row swaps the two colours, so a gold lamp always faces a red one.
    for (int i = 0; i < 15; ++i) {
        paint::lamp(cr, 360 + i * 21.8, 14, 3.5, i % 2 ? kGold : kRed);
        paint::lamp(cr, 360 + i * 21.8, 66, 3.5, i % 2 ? kRed : kGold);
    }
    paint::gradientTitle(cr, "TAVRIN SLOTS", 513, 40, 26, 300, kGold.lighter(0.6),
                         kGold.darker(0.4), {0.2, 0.0, 0.0}, 3);
    // Lever side: a chrome mount between our cabinet and the right neighbour.
    paint::lit(cr, 686, 300, 120, 220, 10, {0.3, 0.28, 0.34});
    paint::chrome(cr, 690, 470, 44, 40, 8, true);
    cairo_new_path(cr);
    // Belly and chute panel.
    paint::lit(cr, 344, 497, 338, 130, 6, {0.12, 0.1, 0.14});
    // Coin tray: a dark recessed pan.
    paint::chrome(cr, 334, 632, 358, 50, 10);
    cairo_new_path(cr);
    paint::roundRect(cr, 339, 639, 346, 36, 8);
    // Gradient points are in picture coordinates, not relative to the shape, so 639 and 675 must
    // follow the pan's top and bottom edges if it moves.
    p = cairo_pattern_create_linear(0, 639, 0, 675);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.05, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.3, 0.34);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return pic;
}

// A lit arrow pointing at the reels.
Picture marker(int w, int h, int line, bool lit) {
    // The slanted head takes half the height from the width. At 48 x 18 the shoulders are at x 39
    // and the tip at (47, 9); the number is centred on the shaft, at x 20.5, rather than on the
    // whole arrow.
    Picture pic(w, h, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, w - h / 2.0, 1);
    cairo_line_to(cr, w - 1, h / 2.0);
    cairo_line_to(cr, w - h / 2.0, h - 1);
    cairo_line_to(cr, 1, h - 1);
    cairo_close_path(cr);
    Colour c = lit ? kGold : Colour{0.35, 0.3, 0.2};
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, c.lighter(0.6).r, c.lighter(0.6).g, c.lighter(0.6).b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.darker(0.4).r, c.darker(0.4).g, c.darker(0.4).b);
    cairo_set_source(cr, p);
    // The path is preserved so that the outline below strokes the same arrow; a plain fill would
    // discard it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    paint::set(cr, {0.3, 0.1, 0});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    paint::title(cr, std::to_string(line), (w - h / 2.0) / 2 + 1, h / 2.0, h * 0.85, w,
                 kRed.darker(0.2), kWhite, 0);
    return pic;
}

// The line-count badge: a panel of arrows, the first `lines` of them lit.
Picture badge(int lines) {
    Picture pic(48, 100, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    paint::lit(cr, 0, 0, 48, 100, 5, {0.1, 0.1, 0.14});
    paint::roundRect(cr, 0.5, 0.5, 47, 99, 5);
    paint::set(cr, {0.6, 0.6, 0.65});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    paint::title(cr, std::to_string(lines), 24, 16, 14, 40, kGold, kBlack, 2);
    paint::title(cr, lines == 1 ? "LINE" : "LINES", 24, 32, 10, 42, kWhite, kBlack, 1.5);
    // All nine lamps are drawn and only the first `lines` are lit, so a badge for 3 shows three
    // lit and six dark. The last sits at y 44 + 8 * 6.2 = 93.6, just inside the 100-pixel panel.
    for (int i = 0; i < 9; ++i) {
        double y = 44 + i * 6.2;
        paint::lamp(cr, 40, y, 2.4, kGold, i < lines);
    }
    return pic;
}

// The caption is split at its first space into two smaller lines, while a single word is set
// larger in the middle. Width and colour vary by button; the height is fixed at 36.
Picture button(int w, const std::string& caption, const Colour& c, int state) {
    const int h = 36;
    Picture pic(w, h, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    // State 1 up and lit, 2 pressed (sunk, brighter), 3 disabled (dark, grey text).
    double sink = state == 2 ? 2 : 0;
    Colour body =
        state == 3 ? c.mix({0.3, 0.3, 0.3}, 0.7).darker(0.3) : (state == 2 ? c.lighter(0.2) : c);
    paint::chrome(cr, 0, 0, w, h, 6);
    cairo_new_path(cr);
    // The coloured cap is 28 high inside the 36-high chrome rim. Pressing moves it from y 3 to y
    // 5, so it ends at 33 and still leaves the rim visible; the captions add the same sink to stay
    // in place on the cap.
    paint::lit(cr, 3, 3 + sink, w - 6, h - 8, 5, body);
    // A disabled button gets no shine, which sets it apart from the other two states along with
    // its grey text.
    if (state != 3)
        paint::glass(cr, 3, 3 + sink, w - 6, h - 8, 5);
    std::string first = caption, second;
    if (auto sp = caption.find(' '); sp != std::string::npos) {
        first = caption.substr(0, sp);
        second = caption.substr(sp + 1);
    }
    Colour text = state == 3 ? Colour{0.55, 0.55, 0.55} : kWhite;
    if (second.empty()) {
        paint::title(cr, first, w / 2.0, h / 2.0 - 1 + sink, 13, w - 10, text, body.darker(0.6), 2);
    } else {
        paint::title(cr, first, w / 2.0, 11 + sink, 9.5, w - 8, text, body.darker(0.6), 1.5);
        paint::title(cr, second, w / 2.0, 22 + sink, 9.5, w - 8, text, body.darker(0.6), 1.5);
    }
    return pic;
}

// Meter glyphs: red LED figures on black; black is the glyph sprite's see-through colour.
Picture glyph(char ch) {
    // Punctuation gets narrower cells than digits: 3 pixels for a comma or point, 5 for a minus, 7
    // for the rest. Code that lays out figures has to allow for these unequal widths.
    int w = ch == ',' || ch == '.' ? 3 : (ch == '-' ? 5 : 7);
    Picture pic(w, 14, Picture::Key::OnBlack);
    cairo_t* cr = pic.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    std::string s(1, ch);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Only a glyph wider than its cell is squeezed: ink 10 wide in a 7-pixel cell gives 0.7.
    // Narrower ones keep their natural width.
    double sx = ext.width > w ? w / ext.width : 1.0;
    cairo_save(cr);
    // Centres the ink rather than the advance box, so the left bearing is taken off after scaling.
    // Translating before the scale keeps these offsets in real pixels; 12 is the baseline within
    // the 14-pixel height.
    cairo_translate(cr, (w - ext.width * sx) / 2 - ext.x_bearing * sx, 12);
    cairo_scale(cr, sx, 1);
    cairo_move_to(cr, 0, 0);
    paint::set(cr, {1.0, 0.2, 0.12});
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
    return pic;
}

// The value is in cents: 25 is silver, 100 gold, and anything else takes the copper colour, which
// commonPictures uses for 500.
Picture coin(int value) {
    Picture pic(18, 18, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    Colour c =
        value == 25 ? Colour{0.78, 0.8, 0.84} : (value == 100 ? kGold : Colour{0.85, 0.55, 0.25});
    paint::lamp(cr, 9, 9, 8.5, c);
    cairo_arc(cr, 9, 9, 6, 0, 2 * M_PI);
    paint::set(cr, c.darker(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return pic;
}

// Uses the same three-way choice as coin, so a value other than 25 or 100 is labelled $5. A new
// denomination needs a branch in both functions.
Picture coinValue(int value) {
    Picture pic(48, 24, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    Colour c = value == 25 ? Colour{0.5, 0.52, 0.6}
                           : (value == 100 ? Colour{0.75, 0.55, 0.05} : Colour{0.6, 0.3, 0.1});
    paint::gold(cr, 0, 0, 48, 24, 12);
    cairo_new_path(cr);
    paint::lit(cr, 2.5, 2.5, 43, 19, 9.5, c);
    // The cent sign is spelled as its two UTF-8 bytes, the encoding cairo's text calls expect, so
    // it does not depend on the source file's encoding.
    std::string text = value == 25 ? "25\xC2\xA2" : (value == 100 ? "$1" : "$5");
    paint::title(cr, text, 24, 12, 14, 38, kWhite, c.darker(0.6), 2);
    return pic;
}

Picture bigWin() {
    Picture pic(170, 38, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    paint::gold(cr, 0, 0, 170, 38, 10);
    cairo_new_path(cr);
    paint::lit(cr, 4, 4, 162, 30, 8, kRed);
    for (int i = 0; i < 10; ++i)
        paint::lamp(cr, 12 + i * 16.2, 8, 2.2, kWhite);
    paint::gradientTitle(cr, "BIG WIN!", 85, 22, 22, 150, kWhite, kGold, {0.3, 0, 0}, 2.5);
    return pic;
}

Picture overlayCard() {
    Picture pic(176, 300, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    paint::chrome(cr, 0, 0, 176, 300, 10);
    cairo_new_path(cr);
    paint::lit(cr, 5, 5, 166, 290, 8, {0.08, 0.1, 0.25});
    paint::gradientTitle(cr, "HOW TO PLAY", 88, 24, 17, 150, kGold.lighter(0.5), kGold.darker(0.3),
                         kBlack, 2);
    const char* lines[] = {"BET ONE adds a coin",
                           "BET MAX plays every",
                           "coin and spins",
                           "SPIN or pull the lever",
                           "to spin the reels",
                           "",
                           "Wins pay on lit lines",
                           "and count up into",
                           "your credit meter",
                           "",
                           "CASH OUT pays your",
                           "credits into the tray",
                           "",
                           "Press ? for this card"};
    // Fourteen rows at a pitch of 16.5 put the last one at y 266.5, within the panel that ends at
    // 295. One more row still fits; beyond that the pitch has to shrink.
    double y = 52;
    for (const char* l : lines) {
        paint::title(cr, l, 88, y, 11, 156, kWhite, kBlack, 0, false);
        y += 16.5;
    }
    return pic;
}

// The dark slot is inset 10 pixels at each side and leaves 4 pixels of chrome above it and 2
// below.
Picture chute() {
    Picture pic(172, 16, Picture::Key::Sprite);
    cairo_t* cr = pic.cr();
    paint::chrome(cr, 0, 0, 172, 16, 5);
    cairo_new_path(cr);
    paint::roundRect(cr, 10, 4, 152, 10, 4);
    paint::set(cr, {0.03, 0.03, 0.04});
    cairo_fill(cr);
    return pic;
}

Picture trayLip() {
    Picture pic(346, 14, Picture::Key::Sprite);
    paint::chrome(pic.cr(), 0, 0, 346, 14, 6);
    return pic;
}

} // namespace

// Record numbers follow from the pushes: backdrop 0, badges 1 to 4, markers 5 to 18, buttons 19 to
// 45, chute 46, tray lip 47, glyphs 48 to 61, coins 62 to 64, coin values 65 to 67, big-win sign
// 68, card 69, logos 70 to 101. Adding or dropping a picture shifts all those after it.
std::vector<Picture> commonPictures() {
    std::vector<Picture> v;
    v.push_back(background());
    for (int lines : {1, 3, 5, 9})
        v.push_back(badge(lines));
    for (int i = 1; i <= 5; ++i)
        v.push_back(marker(48, 18, i, true));
    for (int i = 1; i <= 9; ++i)
        v.push_back(marker(36, 10, i, true));
    struct Button {
        int width;
        const char* caption;
        Colour colour;
    };
    const Button buttons[] = {
        {42, "?", {0.3, 0.3, 0.4}},        {43, "CASH OUT", {0.1, 0.45, 0.15}},
        {52, "BET ONE", {0.1, 0.25, 0.7}}, {110, "SPIN", {0.8, 0.08, 0.08}},
        {65, "BET MAX", {0.8, 0.5, 0.05}}, {65, "BET MAX", {0.8, 0.5, 0.05}},
        {65, "BET MAX", {0.8, 0.5, 0.05}}, {65, "BET MAX", {0.8, 0.5, 0.05}},
        {65, "BET MAX", {0.8, 0.5, 0.05}}};
    // Runs parallel to buttons; a nonzero entry replaces the caption. Entries 4 to 8 thus read BET
    // 1, BET 2, BET 3, BET 5 and BET 9, though the table gives them the same text.
    const int maxCoins[] = {0, 0, 0, 0, 1, 2, 3, 5, 9};
    // State is the outer loop, so the nine buttons of one state lie together. Button b in a state
    // is record 19 + 9 * (state - 1) + b: a pressed SPIN (b 3, state 2) is 31.
    for (int state = 1; state <= 3; ++state)
        for (int b = 0; b < 9; ++b) {
            std::string caption = buttons[b].caption;
            if (maxCoins[b])
                caption = "BET " + std::to_string(maxCoins[b]);
            v.push_back(button(buttons[b].width, caption, buttons[b].colour, state));
        }
    v.push_back(chute());
    v.push_back(trayLip());
    // Going through a std::string leaves out the literal's terminating zero, which a loop over the
    // bare array would turn into a fifteenth glyph and so shift the later records.
    for (char c : std::string("0123456789$-,."))
        v.push_back(glyph(c));
    for (int value : {25, 100, 500})
        v.push_back(coin(value));
    for (int value : {25, 100, 500})
        v.push_back(coinValue(value));
    v.push_back(bigWin());
    v.push_back(overlayCard());
    // By now the vector holds 70 pictures, so logo record l lands at index l.
    for (int l = 70; l <= 101; ++l)
        v.push_back(logo(l));
    return v;
}

// Six frames run from rest to fully pulled, each on a fresh picture, so no line or source settings
// carry over between them.
std::vector<Picture> leverFrames() {
    std::vector<Picture> v;
    for (int f = 0; f < 6; ++f) {
        Picture pic(60, 180, Picture::Key::Sprite);
        cairo_t* cr = pic.cr();
        // The arm swings down from upright towards the viewer: the ball falls and grows.
        double t = f / 5.0;
        // With t going from 0 to 1 in steps of 0.2, the ball's centre moves from y 18 to 138 and
        // its radius from 13 to 17. The pivot stays put, so the visible arm shortens as it comes
        // forward.
        double ballY = 18 + t * 120, ballR = 13 + t * 4;
        double pivotY = 160;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 9 + t * 2);
        // The highlight runs across the arm, not along it. Its range of 24 to 36 covers the
        // thickest arm, which is 11 wide around x 30.
        cairo_pattern_t* p = cairo_pattern_create_linear(24, 0, 36, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.5, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.4, 0.45);
        cairo_set_source(cr, p);
        cairo_move_to(cr, 30, pivotY);
        cairo_line_to(cr, 30, ballY);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        paint::lamp(cr, 30, ballY, ballR, kRed);
        // Drawn last so that the mount hides the foot of the arm. In the final frame it also
        // overlaps the ball, whose lower edge reaches y 155 while the mount starts at 152.
        paint::chrome(cr, 14, pivotY - 8, 32, 26, 8, true);
        v.push_back(std::move(pic));
    }
    return v;
}

Picture splash() {
    Picture pic(480, 300, Picture::Key::Opaque);
    cairo_t* cr = pic.cr();
    // The outer circle of radius 300 around (240, 150) takes in the corners, which are about 283
    // away, so the fade still runs at the picture's edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(240, 120, 20, 240, 150, 300);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.6, 0.05, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.0, 0.03);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 22; ++i) {
        paint::lamp(cr, 12 + i * 21.6, 10, 4, i % 2 ? kGold : kWhite);
        paint::lamp(cr, 12 + i * 21.6, 290, 4, i % 2 ? kWhite : kGold);
    }
    paint::gradientTitle(cr, "TAVRIN", 240, 80, 64, 420, kGold.lighter(0.6), kGold.darker(0.4),
                         {0.25, 0, 0}, 4);
    paint::gradientTitle(cr, "SLOTS", 240, 145, 52, 420, kWhite, {0.7, 0.72, 0.78}, {0.25, 0, 0},
                         4);
    const char* tokens[] = {"7", "CH", "3B", "B7", "XC"};
    // Tiles 72 wide at a pitch of 80 span x 45 to 437, nearly centred in 480. Each is layered as
    // chrome frame, white card inset by 5, then the symbol with a small margin on the card.
    for (int i = 0; i < 5; ++i) {
        paint::chrome(cr, 45 + i * 80, 190, 72, 62, 6);
        cairo_new_path(cr);
        cairo_rectangle(cr, 50 + i * 80, 195, 62, 52);
        paint::set(cr, kWhite);
        cairo_fill(cr);
        symbolart::paint(cr, tokens[i], 52 + i * 80, 198, 58, 46, "");
    }
    paint::title(cr, "Fifty machines.  One lucky pull.", 240, 270, 14, 400, kWhite, kBlack, 0,
                 false);
    return pic;
}

} // namespace art
