// Fonts and text: face mapping, metrics, formatted text, and golden images of shapes and
// text (reference PNGs in tests/golden; PELLAN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/pixmap.h"

using namespace plat;

namespace {

// The backend is a member, so it outlives its installation: the destructor body uninstalls it
// before the member is destroyed.
struct Screen32 {
    HeadlessBackend backend;
    Screen32() {
        backend.setScreen(ScreenInfo{320, 240, Rect{0, 0, 320, 240}, 32});
        installBackend(&backend);
    }
    ~Screen32() { installBackend(nullptr); }
};

struct Canvas {
    // Declared first, so the backend is in place before the constructor creates the drawing
    // objects and goes away after they are deleted.
    Screen32 screen;
    Dc dc = nullptr;
    Gdi bitmap = nullptr;
    Gdi oldBitmap = nullptr;
    Canvas(int w, int h) {
        dc = createCompatibleDc(nullptr);
        bitmap = createCompatibleBitmap(dc, w, h);
        oldBitmap = selectObject(dc, bitmap);
        // White is what inkColumns and the tests take for blank, so the bitmap is given a known
        // background before drawing starts.
        fillRect(dc, Rect{0, 0, w, h}, stockObject(Stock::WhiteBrush));
    }
    ~Canvas() {
        // The bitmap has to leave the device context before it is deleted, so the old one is put
        // back first.
        selectObject(dc, oldBitmap);
        selectObject(dc, stockObject(Stock::SystemFont));
        deleteDc(dc);
        deleteObject(bitmap);
    }
    Pixmap& s() { return *bitmapSurface(bitmap); }
    // The columns that hold a non-white pixel: [first, last], or (-1, -1).
    std::pair<int, int> inkColumns() {
        int first = -1, last = -1;
        for (int x = 0; x < s().width(); ++x)
            for (int y = 0; y < s().height(); ++y)
                if (s().rgbAt(x, y) != 0xFFFFFF) {
                    // The first inked column is stored once, while last moves on with every
                    // further one. Ink in columns 5 and 9 alone gives {5, 9}; the break skips the
                    // rest of a column once ink is found.
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

// A negative height asks for the size of the characters and a positive one for the whole cell.
// Weight 700 is bold and 400 normal.
Gdi font(const char* face, int height, bool bold = false, std::uint8_t family = 0) {
    LogFont lf;
    lf.height = height;
    lf.weight = bold ? 700 : 400;
    lf.pitchAndFamily = family;
    lf.faceName = face;
    return createFont(lf);
}

// The extent packs the width into the low 16 bits and the height into the high ones, so the mask
// keeps the width. No tab stops are passed, which leaves the default ones. An ampersand counts as
// an ordinary character here.
int width(Dc dc, const char* text) {
    return static_cast<int>(
        tabbedTextExtent(dc, text, static_cast<int>(std::strlen(text)), 0, nullptr) & 0xFFFF);
}

// Starts from the path under which this source was compiled, so the working directory does not
// matter when that path is absolute.
std::string goldenPath(const char* name) {
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../golden/" + name;
}

// Compares the surface with its reference image, or writes the reference when asked to.
void expectGolden(const Pixmap& s, const char* name) {
    const std::string path = goldenPath(name);
    // Only the first character is looked at. In this mode the image is written and nothing is
    // compared, so a passing run says nothing about the drawing.
    if (const char* update = std::getenv("PELLAN_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(writePng(s, path));
        return;
    }
    auto golden = readPng(path);
    // A failed ASSERT leaves just this helper, not the test that called it, so callers make this
    // their last step.
    ASSERT_NE(golden, nullptr) << path;
    ASSERT_EQ(golden->width(), s.width());
    ASSERT_EQ(golden->height(), s.height());
    // The equal sizes checked above keep both lookups within their images. The differing pixels
    // are counted before anything is reported, so a failure tells how large the change is; not one
    // is tolerated.
    int differing = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (golden->rgbAt(x, y) != s.rgbAt(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << name << " differs from its reference in " << differing << " pixels";
}

} // namespace

TEST(Fonts, RequestsMapToInstalledFaces) {
    Canvas c(10, 10);
    struct Case {
        const char* face;
        std::uint8_t family;
        const char* expected;
    };
    // A known face name decides by itself, whatever its case, while an empty name leaves the
    // choice to the family.
    const Case cases[] = {
        {"MS Sans Serif", 0, "DejaVu Sans Condensed"},
        {"HELV", 0, "DejaVu Sans Condensed"},
        {"", FontFamily::Swiss, "DejaVu Sans Condensed"},
        {"", FontFamily::Roman, "DejaVu Serif"},
        {"", FontFamily::Modern, "DejaVu Sans Mono"},
        {"", FontFamily::Script, "DejaVu Serif"},
        {"Times New Roman", 0, "DejaVu Serif"},
        {"DejaVu Sans Mono", 0, "DejaVu Sans Mono"},
    };
    for (const Case& k : cases) {
        Gdi f = font(k.face, -12, false, k.family);
        ASSERT_NE(f, nullptr) << k.face;
        Gdi old = selectObject(c.dc, f);
        EXPECT_EQ(textFace(c.dc), k.expected) << k.face << " / " << int(k.family);
        // The old font goes back before the new one is deleted, so the context is not left with a
        // dead handle for the next case.
        selectObject(c.dc, old);
        deleteObject(f);
    }
}

TEST(Fonts, MetricsFitDialogLayouts) {
    Canvas c(10, 10);
    // Eight points at 96 dots per inch are 8 * 96 / 72, about 10.7, rounded to 11 pixels.
    Gdi f = font("MS Sans Serif", -11);
    selectObject(c.dc, f);
    TextMetrics tm;
    ASSERT_TRUE(textMetrics(c.dc, tm));
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    // The narrow dialog face of 8 points: a cell of about 13 pixels, letters about 5 wide.
    EXPECT_GE(tm.height, 12);
    EXPECT_LE(tm.height, 14);
    EXPECT_GE(tm.aveCharWidth, 4);
    EXPECT_LE(tm.aveCharWidth, 6);
    // A positive height asks for the cell.
    Gdi cell = font("MS Sans Serif", 20);
    selectObject(c.dc, cell);
    ASSERT_TRUE(textMetrics(c.dc, tm));
    EXPECT_NEAR(tm.height, 20, 1);
    Gdi bold = font("MS Sans Serif", -11, true);
    selectObject(c.dc, bold);
    // The same word is measured in both weights at the same height, so a bold request that was
    // ignored would give equal widths.
    const int boldWidth = width(c.dc, "Machine");
    selectObject(c.dc, f);
    EXPECT_GT(boldWidth, width(c.dc, "Machine"));
    // The stock system font is expected to be bold. Selecting it also takes the last test font out
    // of the context before the deletions.
    selectObject(c.dc, stockObject(Stock::SystemFont));
    EXPECT_TRUE(textMetrics(c.dc, tm));
    EXPECT_EQ(tm.weight, 700);
    deleteObject(f);
    deleteObject(cell);
    deleteObject(bold);
}

TEST(Text, ExtentsTabsAndPrefixes) {
    Canvas c(10, 10);
    Gdi f = font("MS Sans Serif", -11);
    selectObject(c.dc, f);
    TextMetrics tm;
    textMetrics(c.dc, tm);
    EXPECT_EQ(width(c.dc, ""), 0);
    EXPECT_EQ(tabbedTextExtent(c.dc, "x", 1, 0, nullptr) >> 16, static_cast<unsigned>(tm.height));
    // Default tab stops lie eight average characters apart. "ab" ends before the first stop, so
    // "c" starts exactly there: with an average of 5, at pixel 40.
    EXPECT_EQ(width(c.dc, "\t"), 8 * tm.aveCharWidth);
    EXPECT_EQ(width(c.dc, "ab\tc"), 8 * tm.aveCharWidth + width(c.dc, "c"));

    struct Case {
        const char* text;
        unsigned flags;
        const char* sameWidthAs;
    };
    // A single ampersand marks the next letter and takes no room, a doubled one shows as one, and
    // NoPrefix leaves it as plain text.
    const Case cases[] = {
        {"&File", 0, "File"},
        {"A&&B", 0, "A&B"},
        {"&File", DrawText::NoPrefix, "&File"},
    };
    for (const Case& k : cases) {
        Rect r{0, 0, 500, 100};
        // CalcRect draws nothing and shrinks the rectangle to the text. As it starts at 0, its
        // right and bottom edges are the width and height.
        drawText(c.dc, k.text, -1, r, k.flags | DrawText::CalcRect);
        EXPECT_EQ(r.right, width(c.dc, k.sameWidthAs)) << k.text;
        EXPECT_EQ(r.bottom, tm.height);
    }
    deleteObject(f);
}

TEST(Text, WordBreakCentreAndEllipsis) {
    Canvas c(200, 60);
    Gdi f = font("MS Sans Serif", -11);
    selectObject(c.dc, f);
    setBkMode(c.dc, BkMode::Transparent);
    TextMetrics tm;
    textMetrics(c.dc, tm);
    const char* text = "The quick brown fox jumps over the lazy dog";
    // Just wide enough for the first three words, so the sentence wraps into "The quick brown",
    // "fox jumps over" and "the lazy dog".
    const int lineWidth = width(c.dc, "The quick brown");

    // The height starts at zero, because with CalcRect the call sets the bottom from the lines it
    // needs.
    Rect calc{0, 0, lineWidth, 0};
    const int h = drawText(c.dc, text, -1, calc, DrawText::WordBreak | DrawText::CalcRect);
    EXPECT_EQ(h, 3 * tm.height);
    EXPECT_EQ(calc.bottom, 3 * tm.height);
    EXPECT_LE(calc.right, lineWidth);

    // Two lines' room: the second shown line ends with "..." and nothing passes the right
    // edge even without clipping.
    Rect box{20, 0, 20 + lineWidth, 2 * tm.height};
    // NoClip matters here: with clipping, text too wide for the box would be cut off and the
    // overrun would leave no ink to find.
    drawText(c.dc, text, -1, box,
             DrawText::Center | DrawText::WordBreak | DrawText::NoClip | DrawText::NoPrefix |
                 DrawText::EndEllipsis);
    auto [first, last] = c.inkColumns();
    EXPECT_GE(first, 19) << "a glyph may overhang its cell by a pixel";
    EXPECT_LT(last, 20 + lineWidth);
    // The box is two lines high, so ink in the rows below it would be a third line that the
    // ellipsis should have replaced.
    for (int y = 2 * tm.height; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(c.s().rgbAt(x, y), 0xFFFFFFu) << "no third line";

    // Centred: equal margins, to a pixel.
    fillRect(c.dc, Rect{0, 0, 200, 60}, stockObject(Stock::WhiteBrush));
    Rect wide{0, 0, 200, 20};
    drawText(c.dc, "Spin", -1, wide, DrawText::Center | DrawText::SingleLine);
    auto [l, r] = c.inkColumns();
    // Column 199 is the last one, so 199 - r is the blank space on the right: ink from 90 to 109
    // leaves 90 columns on both sides. The tolerance leaves room for the blank space within the
    // outer glyphs' cells.
    EXPECT_NEAR(l, 199 - r, 3);

    // A single long line cut with an ellipsis.
    Rect narrow{0, 0, 40, 20};
    // A copy, because CalcRect overwrites the rectangle and narrow is still needed. The check
    // below makes sure that the word really is too long for 40 pixels.
    Rect measured = narrow;
    drawText(c.dc, "Extraordinarily", -1, measured, DrawText::SingleLine | DrawText::CalcRect);
    EXPECT_GT(measured.right, 40);
    fillRect(c.dc, Rect{0, 0, 200, 60}, stockObject(Stock::WhiteBrush));
    drawText(c.dc, "Extraordinarily", -1, narrow,
             DrawText::SingleLine | DrawText::NoClip | DrawText::EndEllipsis);
    EXPECT_LT(c.inkColumns().second, 40);
    deleteObject(f);
}

TEST(Text, OpaqueModeFillsTheCellTransparentLeavesIt) {
    Canvas c(60, 20);
    Gdi f = font("MS Sans Serif", -11);
    selectObject(c.dc, f);
    setBkColor(c.dc, rgb(0, 0, 255));
    setBkMode(c.dc, BkMode::Opaque);
    textOut(c.dc, 0, 0, "ab", 2);
    // The corner of the first cell holds no glyph ink, so it shows the background: blue when
    // opaque, the white fill when transparent.
    EXPECT_EQ(c.s().rgbAt(0, 0), 0x0000FFu);
    fillRect(c.dc, Rect{0, 0, 60, 20}, stockObject(Stock::WhiteBrush));
    setBkMode(c.dc, BkMode::Transparent);
    textOut(c.dc, 0, 0, "ab", 2);
    EXPECT_EQ(c.s().rgbAt(0, 0), 0xFFFFFFu);
    // Without this check the transparent half would also pass if no text had been drawn at all.
    EXPECT_NE(c.inkColumns().first, -1);
    deleteObject(f);
}

TEST(Text, GlyphsAreClippedAtTheClipEdgesInEveryPixelFormat) {
    // Text drawn through a clip with a hole that cuts through its glyphs: outside the hole
    // every pixel is as drawn without the clip, inside it nothing is drawn.
    for (std::uint16_t bpp : {std::uint16_t{8}, std::uint16_t{16}, std::uint16_t{32}}) {
        Screen32 screen;
        // The call below gets the header's address alone, so the colour table must follow it
        // directly in memory. The table matters for the 8-bit format.
        struct {
            BitmapInfoHeader header;
            RgbQuad colors[256];
        } info{};
        info.header.width = 80;
        // A negative height asks for rows stored from the top down.
        info.header.height = -24;
        info.header.bitCount = bpp;
        for (int i = 0; i < 256; ++i) // a grey ramp
            info.colors[i] = RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(i), 0};
        void* bits = nullptr;
        Gdi dib = createDibSection(nullptr, &info.header, &bits);
        ASSERT_NE(dib, nullptr) << bpp;
        Dc dc = createCompatibleDc(nullptr);
        Gdi oldBitmap = selectObject(dc, dib);
        Gdi f = font("", -18, true, FontFamily::Roman);
        Gdi oldFont = selectObject(dc, f);
        setBkMode(dc, BkMode::Transparent);
        setTextColor(dc, rgb(0, 0, 0));
        Pixmap& s = *bitmapSurface(dib);
        // The right and bottom edges are exclusive, as in the inHole test below, so the hole
        // covers 28 by 9 pixels.
        const Rect hole{13, 6, 41, 15};
        auto draw = [&](bool clip) {
            // The fill comes before the clip is set; otherwise the hole would keep the ink of the
            // previous drawing. The clip is removed again after the text, so the next call starts
            // without one.
            fillRect(dc, Rect{0, 0, 80, 24}, stockObject(Stock::WhiteBrush));
            if (clip)
                excludeClipRect(dc, hole.left, hole.top, hole.right, hole.bottom);
            textOut(dc, 1, 1, "Wgm Wgm", 7);
            selectClipRegion(dc, nullptr);
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 80; ++x)
                    pixels.push_back(s.pixel(x, y));
            return pixels;
        };
        const std::vector<std::uint32_t> unclipped = draw(false);
        // The text starts at (1, 1), so the corner pixel is background. Taking white from there
        // gives its raw value in the format under test.
        const std::uint32_t white = unclipped[0];
        const std::vector<std::uint32_t> clipped = draw(true);
        int inkInHole = 0, wrong = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 80 + x);
                const bool inHole =
                    x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
                // Counts the ink that the clip ought to remove. If the hole missed the glyphs, the
                // comparison would prove nothing, hence the minimum of 20 pixels checked below.
                inkInHole += inHole && unclipped[i] != white;
                wrong += clipped[i] != (inHole ? white : unclipped[i]);
            }
        EXPECT_GT(inkInHole, 20) << bpp << " bits: the hole must cut through ink";
        EXPECT_EQ(wrong, 0) << bpp << " bits";
        // Font and bitmap are taken out of the context before they are deleted.
        selectObject(dc, oldFont);
        selectObject(dc, oldBitmap);
        deleteObject(f);
        deleteDc(dc);
        deleteObject(dib);
    }
}

TEST(Golden, Shapes) {
    Canvas c(96, 64);
    Dc dc = c.dc;
    Gdi red = createSolidBrush(rgb(200, 0, 0));
    Gdi blue = createPen(PenStyle::Solid, 3, rgb(0, 0, 160));
    Gdi dash = createPen(PenStyle::Dash, 1, rgb(0, 120, 0));
    // The previous brush and pen are kept so that they can go back before the created ones are
    // deleted.
    Gdi oldBrush = selectObject(dc, red);
    Gdi oldPen = selectObject(dc, blue);
    rectangle(dc, 2, 2, 30, 22);
    ellipse(dc, 34, 2, 62, 22);
    roundRect(dc, 66, 2, 94, 22, 10, 10);
    selectObject(dc, dash);
    // With no brush, the triangle is an outline in the dashed pen, and the red fill stays with the
    // three shapes above.
    selectObject(dc, stockObject(Stock::NullBrush));
    Point tri[3] = {{4, 60}, {16, 28}, {28, 60}};
    polygon(dc, tri, 3);
    Point zig[5] = {{34, 30}, {44, 58}, {54, 30}, {64, 58}, {74, 30}};
    polyline(dc, zig, 5);
    Rect edge{78, 30, 94, 46};
    drawEdge(dc, edge, Edge::Raised, Edge::All | Edge::Adjust);
    Rect sunk{78, 48, 94, 62};
    drawEdge(dc, sunk, Edge::Sunken, Edge::All | Edge::Middle);
    // Drawn two pixels inside the sunken box, whose middle has just been filled, so the order of
    // the two calls affects the picture.
    drawFocusRect(dc, Rect{80, 50, 92, 60});
    // The square crosses the zigzag, so both the white ground and parts of the dashed lines are
    // inverted.
    invertRect(dc, Rect{40, 40, 50, 50});
    selectObject(dc, oldBrush);
    selectObject(dc, oldPen);
    deleteObject(red);
    deleteObject(blue);
    deleteObject(dash);
    expectGolden(c.s(), "shapes.png");
}

TEST(Golden, Text) {
    Canvas c(160, 64);
    Dc dc = c.dc;
    Gdi sans = font("MS Sans Serif", -11);
    Gdi serif = font("", -14, true, FontFamily::Roman);
    Gdi old = selectObject(dc, sans);
    setBkMode(dc, BkMode::Transparent);
    textOut(dc, 2, 2, "Bet Max  Spin", 13);
    // The box is 78 pixels wide, too narrow for the sentence on one line, so wrapping and centring
    // both enter the picture, as does the mark under the C.
    Rect r{2, 18, 80, 62};
    drawText(dc, "&Cash out and collect your winnings", -1, r,
             DrawText::Center | DrawText::WordBreak | DrawText::EndEllipsis);
    selectObject(dc, serif);
    setTextColor(dc, rgb(160, 0, 0));
    // Turned on only now, so the earlier texts stay on plain white and "Jackpot" alone gets a
    // filled cell.
    setBkMode(dc, BkMode::Opaque);
    setBkColor(dc, rgb(255, 240, 160));
    textOut(dc, 84, 20, "Jackpot", 7);
    selectObject(dc, old);
    deleteObject(sans);
    deleteObject(serif);
    expectGolden(c.s(), "text.png");
}
