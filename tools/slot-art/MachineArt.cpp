/*
 * Draws what depends on a machine's catalogue row: its face, its reel symbols, its belly glass and
 * the neighbouring cabinets seen at the sides. Title, theme colour and pay rows come from the row
 * through small helpers that face and logo share, so both show a machine alike. Symbols pass
 * through drawSymbolToken, which falls back to lettering when the symbol painter declines a token.
 * sideArt sits on top of the rest: it picks a machine with sideMachine, then composes finished
 * face and symbol pictures into one panel.
 */
#include "Art.h"

#include "MachineCatalogue.h"
#include "Paint.h"
#include "PayText.h"
#include "Schedules.h"
#include "SymbolArt.h"
#include "zSymbolEntry.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace colours;

namespace art {
namespace {

constexpr int kFaceW = 318, kFaceH = 422;
// The face's corner on the display. Code below writes reel and meter positions in display
// coordinates and subtracts these, so 407 becomes 53 within the face.
constexpr int kFaceX = 354, kFaceY = 75;
constexpr int kSymbolW = 56, kSymbolH = 42;
// Dense strips: its pictures sit at half the usual pitch.
constexpr int kDenseMachine = 19;

// Theme colour of a logo group, spread round the colour wheel.
Colour theme(int logoRecord) {
    // Each record advances the hue by 0.381966 of a turn, so neighbouring records get clearly
    // different colours. Record 70 has hue 0, giving red (0.75, 0.11, 0.11); 71 has hue 2.29,
    // giving green (0.11, 0.75, 0.30). Records below 70 would make the hue negative.
    double hue = std::fmod((logoRecord - 70) * 0.381966, 1.0) * 6;
    int i = static_cast<int>(hue);
    double f = hue - i;
    double v = 0.75, s = 0.85;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // The whole part of the hue selects a sixth of the wheel, and f blends within it. From record
    // 70 up the value stays below 6, so the default branch is the last sixth.
    switch (i % 6) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// The table has no length; an entry with a null token ends it. If several entries share an image
// the first wins, and callers must handle the null returned when there is none.
const zSymbolEntry* entryOfImage(const MachineRow& row, int image) {
    for (const zSymbolEntry* e = row.symbols; e->token; ++e)
        if (e->image == image)
            return e;
    return nullptr;
}

// The machine's own symbol carries its multiplier when it is wild.
std::string badgeFor(const MachineRow& row, const std::string& token) {
    // Image 1 stands for the machine's own symbol. Only its token gets a badge, and only above a
    // multiplier of one: a wild.one of 3 gives "3X".
    const zSymbolEntry* one = entryOfImage(row, 1);
    if (!one || token != one->token || row.wild.one <= 1)
        return "";
    return std::to_string(row.wild.one) + "X";
}

// The title splits at " - " into a name and its coin count.
std::pair<std::string, std::string> splitTitle(const MachineRow& row) {
    // "Lucky  - 2 coins" becomes "Lucky" and "2 COINS". Without the separator the whole title is
    // the name, and the second part is made up from the row's line and coin counts.
    std::string t = row.title;
    auto dash = t.find(" - ");
    std::string name = t.substr(0, dash);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::string sub = dash == std::string::npos ? std::to_string(row.lines) + " LINES  " +
                                                      std::to_string(row.coins) + " COINS"
                                                : t.substr(dash + 3);
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    for (char& c : sub)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {name, sub};
}

// A schedule takes precedence over a line schedule; a machine with neither yields null, which
// payGlass passes on to payLines.
const char* rulesOf(const MachineRow& row) {
    if (row.schedule)
        return row.schedule->rules;
    if (row.lineSchedule)
        return row.lineSchedule->rules;
    return nullptr;
}

// The symbol painter is tried first, and its result says whether lettering is needed instead.
// Wildcard tokens are shortened to ANY, as their full wording would not suit a small cell; other
// unknown tokens are printed as they are.
void drawSymbolToken(cairo_t* cr, const MachineRow& row, const std::string& token, double x,
                     double y, double w, double h) {
    if (!symbolart::paint(cr, token, x, y, w, h, badgeFor(row, token))) {
        std::string word = token == "any" ? "ANY" : token == "blank" ? "BLANK" : token;
        // A prefix test: rfind limited to position 0 matches only at the start, so whatever symbol
        // follows the words is ignored.
        if (token.rfind("any but", 0) == 0)
            word = "ANY";
        if (token == "non-blank")
            word = "ANY";
        paint::title(cr, word, x + w / 2, y + h / 2, h * 0.45, w, kWhite, kBlack, 1.5);
    }
}

// Rows of three small symbols and the pay at full coins, as a pay glass shows them.
void payGlass(cairo_t* cr, const MachineRow& row, double x, double y, double w, double h,
              int maxRows) {
    std::vector<PayLine> lines = payLines(rulesOf(row));
    int n = std::min<int>(maxRows, static_cast<int>(lines.size()));
    // With no pay rows to show, the space advertises lines and coins instead. Returning here also
    // keeps the division by n below from seeing zero.
    if (n == 0) {
        paint::title(cr, std::to_string(row.lines) + (row.lines == 1 ? " LINE" : " LINES"),
                     x + w / 2, y + h * 0.35, h * 0.28, w, kGold, kBlack, 2);
        paint::title(cr, "PLAY UP TO " + std::to_string(row.coins) + " COINS", x + w / 2,
                     y + h * 0.72, h * 0.16, w, kWhite, kBlack, 1.5);
        return;
    }
    const zSymbolEntry* own = entryOfImage(row, 1);
    double rowH = h / n;
    // Cells follow the row height but are capped by width, so a glass with few rows does not grow
    // huge symbols. On the face five rows of 23.6 give 29.5; at the cap, three cells end at about
    // 52% of the width, left of the pay centred at 78%.
    double cell = std::min(rowH * 1.25, w * 0.17);
    for (int i = 0; i < n; ++i) {
        double cy = y + rowH * i;
        // At most three symbols are drawn, and a rule with fewer leaves its remaining cells empty.
        for (int s = 0; s < 3 && s < static_cast<int>(lines[i].alternatives.size()); ++s)
            drawSymbolToken(cr, row, glassToken(lines[i].alternatives[s], own ? own->token : ""),
                            x + s * cell * 1.02, cy + 1, cell, rowH - 2);
        long pay = payAt(lines[i].pay, row.coins);
        paint::title(cr, std::to_string(pay), x + w * 0.78, cy + rowH / 2, rowH * 0.62, w * 0.4,
                     kGold, {0.25, 0.1, 0}, 1.5);
    }
}

// x and y are the corner of the 58 x 78 opening, not of the bezel, which reaches 7 pixels further
// on each side. Callers can therefore pass the cabinet's window positions directly.
void reelWindow(cairo_t* cr, double x, double y) {
    // Chrome bezel round a recessed white window 58 x 78.
    paint::chrome(cr, x - 7, y - 7, 72, 92, 6);
    cairo_new_path(cr);
    paint::roundRect(cr, x - 2, y - 2, 62, 82, 3);
    paint::set(cr, {0.08, 0.08, 0.1});
    cairo_fill(cr);
    // Grey at both ends and white between 30% and 70% makes the flat strip look like a curved
    // drum.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 78);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.3, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.55, 0.55);
    cairo_rectangle(cr, x, y, 58, 78);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// x, y and w describe the area for the figures; the well is drawn 2 pixels larger all round,
// leaving 14 pixels of height, the height of the meter glyphs. The caption goes above the well.
void meter(cairo_t* cr, double x, double y, double w, const std::string& caption) {
    paint::roundRect(cr, x - 2, y - 2, w + 4, 18, 2);
    paint::set(cr, {0.02, 0.02, 0.02});
    cairo_fill_preserve(cr);
    paint::set(cr, {0.6, 0.6, 0.65});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!caption.empty())
        paint::label(cr, caption, x, y - 3.5, 6.5, w, kGold.lighter(0.3));
}

} // namespace

// Returns 0 for an empty table, a case sideArt has to guard against.
int lastImage(const MachineRow& row) {
    int m = 0;
    for (const zSymbolEntry* e = row.symbols; e->token; ++e)
        m = std::max<int>(m, e->image);
    return m;
}

Picture symbol(const MachineRow& row, int image) {
    Picture pic(kSymbolW, kSymbolH, Picture::Key::OnWhite);
    cairo_t* cr = pic.cr();
    const zSymbolEntry* e = entryOfImage(row, image);
    // An image number absent from the table gives a blank picture rather than an error, so gaps in
    // the numbering do no harm.
    if (!e)
        return pic;
    std::string token = e->token;
    double top = 0, height = kSymbolH;
    if (row.id == kDenseMachine) {
        // For the dense machine the symbol is 21 high and starts at 10.5, the middle half of the
        // 42-pixel picture.
        top = kSymbolH / 4.0;
        height = kSymbolH / 2.0;
    }
    // Over and under stops show their bar shifted towards the stop above or below.
    char lead = token[0];
    // Three conditions keep ordinary tokens that merely begin with O or U out: the token has two
    // characters, and its entry refers to another image as its symbol. If that image has no entry,
    // the token is drawn the normal way.
    if ((lead == 'O' || lead == 'U') && token.size() == 2 && e->symbol != e->image) {
        const zSymbolEntry* base = entryOfImage(row, e->symbol);
        if (base) {
            // The shift is 0.27 * 42 = 11.34 pixels, up for O and down for U, so part of the bar
            // can run off the picture's edge.
            double shift = (lead == 'O' ? -1 : 1) * kSymbolH * 0.27;
            symbolart::paint(cr, base->token, 0, top + shift, kSymbolW, height, "");
            return pic;
        }
    }
    drawSymbolToken(cr, row, token, 0, top, kSymbolW, height);
    return pic;
}

// Painted in layers from the body outwards: top glass, reel deck, meter strip, button deck. The
// windows and meters are left without content here; only their frames belong to the face.
Picture face(const MachineRow& row) {
    Picture pic(kFaceW, kFaceH, Picture::Key::Opaque);
    cairo_t* cr = pic.cr();
    Colour c = theme(row.logo);
    // Body: chrome frame, then the machine's colour lit from above.
    paint::chrome(cr, 0, 0, kFaceW, kFaceH, 10, true);
    cairo_new_path(cr);
    paint::lit(cr, 8, 8, kFaceW - 16, kFaceH - 10, 8, c.darker(0.25));

    // Top glass: lamps, title and the pay highlights.
    paint::roundRect(cr, 18, 16, kFaceW - 36, 226, 8);
    paint::set(cr, {0.04, 0.03, 0.08});
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(159, 60, 10, 159, 80, 180);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r * 0.2, c.g * 0.2, c.b * 0.2, 0.8);
    paint::roundRect(cr, 22, 20, kFaceW - 44, 218, 6);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 13; ++i) {
        paint::lamp(cr, 30 + i * 21.5, 27, 4.2, i % 2 ? kGold : kWhite);
        paint::lamp(cr, 30 + i * 21.5, 231, 4.2, i % 2 ? kWhite : kGold);
    }
    auto [name, sub] = splitTitle(row);
    paint::gradientTitle(cr, name, 159, 58, 30, 264, kGold.lighter(0.6), kGold.darker(0.35),
                         {0.2, 0.05, 0.0}, 3);
    paint::title(cr, sub, 159, 86, 14, 240, kWhite, c.darker(0.6), 2.5);
    payGlass(cr, row, 36, 100, 246, 118, 5);
    if (row.id == 5 || row.id == 6)
        paint::title(cr, "WHIRL SYMBOL NUDGES TO THE NEXT STOP", 159, 220, 9, 250, kWhite, kBlack,
                     1.5);
    // The shine comes after title, lamps and pays so that they appear to lie behind the glass.
    paint::glass(cr, 18, 16, kFaceW - 36, 226, 8);

    // Reel deck: a dark panel under the three windows, with line numbers on the left.
    paint::lit(cr, 14, 250, kFaceW - 28, 102, 6, {0.12, 0.12, 0.16});
    // Left edges of the three openings in display coordinates, 76 apart. sideArt repeats these
    // numbers to place its symbols, so the two lists must change together.
    const int windows[3] = {407, 483, 559};
    for (int x : windows)
        reelWindow(cr, x - kFaceX, 345 - kFaceY);
    // The pay line across the centre row.
    paint::set(cr, kRed, 0.9);
    cairo_set_line_width(cr, 2);
    // Only short marks are drawn, one on each outer side of the windows; the second move_to starts
    // a separate segment, so no line crosses the reels. Their y, 384, is the window top 345 plus
    // half of 78. They come after reelWindow because they overlap its bezel.
    cairo_move_to(cr, 407 - kFaceX - 9, 384 - kFaceY);
    cairo_line_to(cr, 407 - kFaceX - 3, 384 - kFaceY);
    cairo_move_to(cr, 617 - kFaceX + 3, 384 - kFaceY);
    cairo_line_to(cr, 617 - kFaceX + 9, 384 - kFaceY);
    cairo_stroke(cr);

    // Meter strip: bankroll, paid, credit, bet.
    paint::lit(cr, 10, 352, kFaceW - 20, 26, 3, {0.18, 0.18, 0.22});
    meter(cr, 400 - kFaceX, 437 - kFaceY, 124, "");
    meter(cr, 526 - kFaceX, 437 - kFaceY, 47, "PAID");
    meter(cr, 582 - kFaceX, 437 - kFaceY, 47, "CREDIT");
    meter(cr, 638 - kFaceX, 437 - kFaceY, 19, "BET");
    // Button deck: chrome ledge the buttons sit on.
    paint::chrome(cr, 2, 378, kFaceW - 4, 44, 4);
    cairo_new_path(cr);
    // This thin dark strip covers y 376 to 380 and hides the seam between meter strip and ledge,
    // so it must follow both.
    paint::roundRect(cr, 2, 376, kFaceW - 4, 4, 2);
    paint::set(cr, {0.1, 0.1, 0.1});
    cairo_fill(cr);
    return pic;
}

// The order is built once, on the first call, and reused. The stable sort keeps machines with the
// same logo in id order; the list holds pointers, so the catalogue rows must stay in place.
const MachineRow& sideMachine(int k) {
    static const std::vector<const MachineRow*> order = [] {
        std::vector<const MachineRow*> v;
        for (int id = 1; id <= kMachineCount; ++id)
            v.push_back(machineRow(id));
        std::stable_sort(v.begin(), v.end(), [](const MachineRow* a, const MachineRow* b) {
            return a->logo < b->logo;
        });
        return v;
    }();
    // Indices past the last machine wrap round, so k and k + kMachineCount name the same one. k
    // must not be negative.
    return *order[static_cast<std::size_t>(k % kMachineCount)];
}

Picture logo(int logoRecord) {
    const MachineRow* row = nullptr;
    // Several machines may share a logo record; the loop stops at the lowest id. When none uses
    // it, the glass is still drawn in its theme colour, without title or pays.
    for (int id = 1; id <= kMachineCount && !row; ++id)
        if (machineRow(id)->logo == logoRecord)
            row = machineRow(id);
    Picture pic(330, 127, Picture::Key::Opaque);
    cairo_t* cr = pic.cr();
    Colour c = theme(logoRecord);
    paint::chrome(cr, 0, 0, 330, 127, 8, true);
    cairo_new_path(cr);
    paint::roundRect(cr, 7, 6, 316, 115, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 121);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r * 0.5, c.g * 0.5, c.b * 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r * 0.15, c.g * 0.15, c.b * 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.4, c.g * 0.4, c.b * 0.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (row) {
        auto [name, sub] = splitTitle(*row);
        paint::gradientTitle(cr, name, 165, 30, 30, 300, kGold.lighter(0.6), kGold.darker(0.35),
                             {0.15, 0.0, 0.0}, 3);
        // Two rows in 64 pixels make each 32 high, so the symbols come out at 40 pixels, larger
        // than on the face.
        payGlass(cr, *row, 40, 52, 250, 64, 2);
    }
    paint::glass(cr, 7, 6, 316, 115, 6);
    return pic;
}

Picture sideArt(int k) {
    // A neighbouring cabinet: its face beside a chrome side panel. Records below 50 are the
    // right-hand part of a machine (the part left of our cabinet), the others its left part.
    const bool rightPart = k < 50;
    const int width = rightPart ? 210 : 218;
    Picture pic(width, kFaceH, Picture::Key::Opaque);
    cairo_t* cr = pic.cr();
    Picture f = face(sideMachine(k));
    // Flushing completes pending drawing on the surface before it is read as a source for another
    // context; the symbol pictures below get the same treatment.
    cairo_surface_flush(f.surface());
    // The neighbour's face is centred in its own cabinet 460 wide: chrome side, face, lever side.
    const double cabinet = 460, faceLeft = (cabinet - kFaceW) / 2 - 20;
    // The whole 460-wide cabinet is laid out and the picture's edge crops it. For a right-hand
    // part the origin is 210 - 460 = -250, putting the face at x -179; for a left-hand part it is
    // 0 and the face starts at 71.
    double origin = rightPart ? width - cabinet : 0;
    paint::lit(cr, 0, 0, width, kFaceH, 0, {0.16, 0.14, 0.18});
    paint::chrome(cr, origin + 4, 0, 36, kFaceH, 4, true);
    paint::chrome(cr, origin + cabinet - 40, 0, 36, kFaceH, 4, true);
    cairo_new_path(cr);
    cairo_set_source_surface(cr, f.surface(), origin + faceLeft + 20, 0);
    cairo_paint(cr);
    // The neighbour's reels show a resting line of symbols.
    const MachineRow& row = sideMachine(k);
    const int windows[3] = {407, 483, 559};
    for (int i = 0; i < 3; ++i) {
        double wx = origin + faceLeft + 20 + windows[i] - kFaceX;
        // Picks among at most the first four images, and the lower bound of 1 avoids a remainder
        // by zero. With k = 7 and four images the reels show 4, 2 and 4. Symbols falling outside
        // the panel are simply clipped.
        int image = 1 + (k + i * 2) % std::max(1, std::min(4, lastImage(row)));
        Picture s = symbol(row, image);
        cairo_surface_flush(s.surface());
        // One pixel centres the 56-wide symbol in its 58-wide opening, and 21 is half its height,
        // which centres it on the pay line at 384.
        cairo_set_source_surface(cr, s.surface(), wx + 1, 384 - kFaceY - 21);
        cairo_paint(cr);
    }
    // Seen at an angle, in dimmer light than our own machine.
    cairo_rectangle(cr, 0, 0, width, kFaceH);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, width, 0);
    // The darker end, 0.45, lies away from our cabinet: on the left for the panel standing left of
    // it, on the right for the other.
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, rightPart ? 0.45 : 0.1);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, rightPart ? 0.1 : 0.45);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    return pic;
}

} // namespace art
