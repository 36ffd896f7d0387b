// The drawing layer: objects and selection, the rasterizer's edges and clipping, blits from
// device-independent bits, palettes and the nearest-colour rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plat/desktop.h"
#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/window.h"

using namespace plat;

namespace {

// A screen of the given depth for the test's duration.
struct Screen {
    // The installed backend is used by pointer, so it lives here for as long as the screen does.
    HeadlessBackend backend;
    explicit Screen(int depth) {
        backend.setScreen(ScreenInfo{64, 48, Rect{0, 0, 64, 48}, depth});
        installBackend(&backend);
        // The system palette is global; resetting it here and in the destructor keeps one test's
        // colours out of the next.
        resetSystemPalette();
    }
    ~Screen() {
        // Windows go while the backend is still installed, and the backend is uninstalled before
        // the member itself is destroyed.
        resetWindows();
        installBackend(nullptr);
        resetSystemPalette();
    }
};

// Global because a window procedure has no other place to count in; the palette test sets it to 0
// before each depth.
int g_paletteChanged = 0;
LResult countingProc(Window w, std::uint32_t message, WParam wp, LParam lp) {
    if (message == Msg::PaletteChanged)
        ++g_paletteChanged;
    return defWindowProc(w, message, wp, lp);
}

// A visible top-level window without a frame: its client area is its rectangle.
Window popup(int x, int y, int w, int h, std::uint32_t style = 0, Window parent = nullptr) {
    // The class is registered on first use, so a test can make several windows. Existence is asked
    // of the library and not kept in a flag, since a test's teardown may have changed it.
    if (!classInfo("DrawTest")) {
        WindowClass cls;
        cls.name = "DrawTest";
        cls.proc = defWindowProc;
        registerClass(cls);
    }
    CreateParams p;
    p.className = "DrawTest";
    p.style = (parent ? Style::Child : Style::Popup) | Style::Visible | style;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.parent = parent;
    return createWindow(p);
}

// Reads the composed desktop as 0xRRGGBB, with the top byte masked off so that it cannot disturb
// comparisons.
std::uint32_t screenAt(int x, int y) {
    return composeDesktop().at(x, y) & 0xFFFFFF;
}

// A memory context drawing on a bitmap of w x h, white to start with, on a 32-bit display
// (so that colours are kept exactly).
struct Canvas {
    // Declared first, so the display exists before the constructor body makes its context and is
    // taken down after the destructor body has freed it.
    Screen screen{32};
    Dc dc = nullptr;
    Gdi bitmap = nullptr;
    Gdi old = nullptr;
    Canvas(int w, int h) {
        dc = createCompatibleDc(nullptr);
        bitmap = createCompatibleBitmap(dc, w, h);
        // The bitmap the context began with is kept, to be selected again before the context and
        // the canvas bitmap are deleted.
        old = selectObject(dc, bitmap);
        fillRect(dc, Rect{0, 0, w, h}, stockObject(Stock::WhiteBrush));
    }
    ~Canvas() {
        selectObject(dc, old);
        deleteDc(dc);
        deleteObject(bitmap);
    }
    Pixmap& s() { return *bitmapSurface(bitmap); }
    std::uint32_t at(int x, int y) { return s().rgbAt(x, y); }
    // The rows of the canvas as text: '#' for black, '.' for white, '?' otherwise.
    std::string picture() {
        // Each row adds a newline, so the pixel (x, y) is at y * (width + 1) + x; tests that cut
        // out part of a row rely on this.
        std::string out;
        for (int y = 0; y < s().height(); ++y) {
            for (int x = 0; x < s().width(); ++x) {
                std::uint32_t c = at(x, y);
                out += c == 0 ? '#' : c == 0xFFFFFF ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
};

} // namespace

TEST(NearestIndex, SquaredDistanceAndLowestIndexOnTies) {
    // The table stores blue first while rgb is 0xRRGGBB, so the entry {0x56, 0x34, 0x12} is the
    // exact match for 0x123456.
    struct Case {
        std::vector<RgbQuad> table;
        std::uint32_t rgb;
        int expected;
    };
    // RgbQuad is blue, green, red.
    const Case cases[] = {
        {{{0, 0, 0, 0}, {10, 10, 10, 0}}, 0x050505, 0},                // tie: lowest index
        {{{10, 10, 10, 0}, {0, 0, 0, 0}}, 0x050505, 0},                // tie, other order
        {{{0, 0, 6, 0}, {0, 4, 4, 0}}, 0x000000, 1},                   // 36 > 32, though 6 < 8
        {{{1, 2, 3, 0}, {0x56, 0x34, 0x12, 0}}, 0x123456, 1},          // exact match
        {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, 0x0, 0}, // duplicates
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestIndex(c.table.data(), static_cast<int>(c.table.size()), c.rgb),
                  c.expected);
    // An empty table has no nearest entry, and the null pointer is not read.
    EXPECT_EQ(nearestIndex(nullptr, 0, 0), -1);
}

TEST(GdiObjects, SelectionAnswersThePreviousObjectAndStockObjectsStay) {
    Dc dc = createCompatibleDc(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(currentObject(dc, ObjType::Brush), stockObject(Stock::WhiteBrush));
    EXPECT_EQ(currentObject(dc, ObjType::Pen), stockObject(Stock::BlackPen));
    EXPECT_EQ(currentObject(dc, ObjType::Font), stockObject(Stock::SystemFont));
    Gdi red = createSolidBrush(rgb(255, 0, 0));
    // selectObject answers the object it displaced, which is how callers learn what to select
    // again later.
    EXPECT_EQ(selectObject(dc, red), stockObject(Stock::WhiteBrush));
    EXPECT_FALSE(deleteObject(red)) << "a selected brush is not deleted";
    // Selecting another brush releases red, and that is what lets the next deletion succeed.
    EXPECT_EQ(selectObject(dc, stockObject(Stock::WhiteBrush)), red);
    EXPECT_TRUE(deleteObject(red));
    EXPECT_FALSE(deleteObject(red)) << "a stale handle is refused";
    EXPECT_EQ(objectType(red), ObjType::None);
    // Made straight after a deletion, so that the old handle would be mistaken for the new brush
    // if handles were simply reused.
    Gdi other = createSolidBrush(0);
    EXPECT_NE(other, red) << "a reused slot gets a new handle";
    // Stock objects, and the system colour brushes further down, are shared: deleting them is
    // refused and they stay usable.
    EXPECT_FALSE(deleteObject(stockObject(Stock::NullBrush)));
    EXPECT_EQ(objectType(stockObject(Stock::NullBrush)), ObjType::Brush);
    EXPECT_FALSE(deleteObject(sysColorBrush(SysColorIndex::BtnFace)));
    EXPECT_TRUE(deleteObject(other));
    EXPECT_TRUE(deleteDc(dc));
    EXPECT_FALSE(deleteDc(dc));
}

TEST(GdiObjects, PensReadBack) {
    Gdi pen = createPen(PenStyle::Dash, 3, rgb(1, 2, 3));
    LogPen lp;
    ASSERT_TRUE(penInfo(pen, lp));
    EXPECT_EQ(lp.style, PenStyle::Dash);
    EXPECT_EQ(lp.width, 3);
    EXPECT_EQ(lp.color, rgb(1, 2, 3));
    // The same structure is filled again, so the style must change from Dash to Null.
    ASSERT_TRUE(penInfo(stockObject(Stock::NullPen), lp));
    EXPECT_EQ(lp.style, PenStyle::Null);
    EXPECT_TRUE(deleteObject(pen));
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneContextAtATime) {
    Dc a = createCompatibleDc(nullptr);
    Dc b = createCompatibleDc(nullptr);
    Gdi bmp = createCompatibleBitmap(a, 4, 4);
    Gdi old = selectObject(a, bmp);
    ASSERT_NE(old, nullptr);
    // The bitmap is still selected into a, so b refuses it with null and keeps its own.
    EXPECT_EQ(selectObject(b, bmp), nullptr);
    selectObject(a, old);
    EXPECT_NE(selectObject(b, bmp), nullptr);
    // b is deleted with the bitmap still selected, on purpose: the last check needs that to
    // release it.
    deleteDc(b);
    deleteDc(a);
    EXPECT_TRUE(deleteObject(bmp)) << "deleting a context lets go of its bitmap";
}

TEST(Raster, RightAndBottomEdgesAreExclusive) {
    Canvas c(6, 5);
    Gdi black = stockObject(Stock::BlackBrush);
    // Columns 1 to 3 and rows 1 to 2 are filled; column 4 and row 3 are already outside.
    fillRect(c.dc, Rect{1, 1, 4, 3}, black);
    EXPECT_EQ(c.picture(), "......\n"
                           ".###..\n"
                           ".###..\n"
                           "......\n"
                           "......\n");
}

TEST(Raster, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c(6, 5);
    selectObject(c.dc, stockObject(Stock::BlackPen));
    selectObject(c.dc, stockObject(Stock::NullBrush));
    // The outline lies inside the excluded edges, on columns 0 to 4 and rows 0 to 3. The null
    // brush leaves the interior as it was.
    rectangle(c.dc, 0, 0, 5, 4);
    EXPECT_EQ(c.picture(), "#####.\n"
                           "#...#.\n"
                           "#...#.\n"
                           "#####.\n"
                           "......\n");
}

TEST(Raster, LinesLeaveOutTheirLastPointAndFollowThePenStyle) {
    Canvas c(30, 3);
    moveTo(c.dc, 0, 0);
    lineTo(c.dc, 5, 0);
    // The position moves to the end point although that pixel is not drawn, so a following lineTo
    // begins by drawing it.
    EXPECT_EQ(currentPosition(c.dc).x, 5);
    EXPECT_EQ(c.picture().substr(0, 7), "#####..");

    Gdi dot = createPen(PenStyle::Dot, 1, 0);
    Gdi old = selectObject(c.dc, dot);
    moveTo(c.dc, 0, 1);
    lineTo(c.dc, 12, 1);
    // Row 1 starts at 31, after 30 pixels and a newline. The dot pen draws three pixels and skips
    // three, so the 12 steps give columns 0 to 2 and 6 to 8.
    EXPECT_EQ(c.picture().substr(31, 13), "###...###....");
    selectObject(c.dc, stockObject(Stock::NullPen));
    moveTo(c.dc, 0, 2);
    lineTo(c.dc, 10, 2);
    // Row 2 starts at 2 * 31 = 62.
    EXPECT_EQ(c.picture().substr(62, 10), "..........") << "the null pen draws nothing";
    selectObject(c.dc, old);
    deleteObject(dot);
}

TEST(Raster, ClippingToARegionAndExcludedRectangles) {
    Canvas c(6, 3);
    Gdi rgn = createRectRegion(Rect{1, 0, 5, 3});
    // The answer tells the kind of clip area: 2 for a single rectangle, 3 for a more complex
    // shape, as after the exclusion below.
    EXPECT_EQ(selectClipRegion(c.dc, rgn), 2);
    deleteObject(rgn); // the context keeps its own copy
    // Cuts columns 2 and 3 of row 1 out of the clip area, which is the hole in the picture.
    EXPECT_EQ(excludeClipRect(c.dc, 2, 1, 4, 2), 3);
    fillRect(c.dc, Rect{0, 0, 6, 3}, stockObject(Stock::BlackBrush));
    EXPECT_EQ(c.picture(), ".####.\n"
                           ".#..#.\n"
                           ".####.\n");
    Rect box;
    // The box is the bounding rectangle of the clip area, so the hole does not show in it.
    ASSERT_TRUE(clipBox(c.dc, box));
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    // A null region removes the clipping, hole included, and the whole bitmap can be drawn on
    // again.
    EXPECT_EQ(selectClipRegion(c.dc, nullptr), 2);
    fillRect(c.dc, Rect{0, 0, 6, 3}, stockObject(Stock::BlackBrush));
    EXPECT_EQ(c.picture(), "######\n######\n######\n");
}

TEST(Raster, InversionAndFocusRectanglesUndoThemselves) {
    Canvas c(5, 4);
    invertRect(c.dc, Rect{0, 0, 2, 2});
    EXPECT_EQ(c.at(1, 1), 0u);
    EXPECT_EQ(c.at(2, 2), 0xFFFFFFu);
    invertRect(c.dc, Rect{0, 0, 2, 2});
    // The frame flips every second pixel of the border, here those where x + y is even: (0, 0) and
    // (1, 3) change, (0, 1) does not. Flipping the same pixels again restores them.
    drawFocusRect(c.dc, Rect{0, 0, 5, 4});
    EXPECT_EQ(c.picture(), "#.#.#\n"
                           ".....\n"
                           "#...#\n"
                           ".#.#.\n");
    drawFocusRect(c.dc, Rect{0, 0, 5, 4});
    EXPECT_EQ(c.picture(), ".....\n.....\n.....\n.....\n");
}

TEST(Raster, EdgesConsumeOnePixelPerBorder) {
    struct Case {
        unsigned edge;
        int inset;
        std::uint32_t topLeft;
    };
    const Case cases[] = {
        {Edge::Raised, 2, 0xC0C0C0},
        {Edge::Sunken, 2, 0x808080},
        {Edge::RaisedOuter, 1, 0xC0C0C0},
        {Edge::SunkenOuter, 1, 0x808080},
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        // A fresh rectangle for each case, because Edge::Adjust makes drawEdge shrink it in place.
        // Raised has two borders, so left goes from 1 to 3 and bottom from 9 to 7.
        Rect r{1, 1, 9, 9};
        ASSERT_TRUE(drawEdge(c.dc, r, k.edge, Edge::All | Edge::Adjust));
        EXPECT_EQ(r.left, 1 + k.inset);
        EXPECT_EQ(r.bottom, 9 - k.inset);
        EXPECT_EQ(c.at(1, 1), k.topLeft);
        EXPECT_EQ(c.at(5, 5), 0xFFFFFFu) << "the inside is left alone";
    }
}

TEST(Raster, EllipsesStayInsideTheirBox) {
    Canvas c(12, 8);
    selectObject(c.dc, stockObject(Stock::BlackBrush));
    // The box covers columns 1 to 10 and rows 1 to 6. The loops check the ring of pixels around
    // it, and the points after them that the shape does reach its left and right sides.
    ellipse(c.dc, 1, 1, 11, 7);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(c.at(x, 0), 0xFFFFFFu);
        EXPECT_EQ(c.at(x, 7), 0xFFFFFFu);
    }
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(c.at(0, y), 0xFFFFFFu);
        EXPECT_EQ(c.at(11, y), 0xFFFFFFu);
    }
    EXPECT_EQ(c.at(1, 4), 0u);
    EXPECT_EQ(c.at(10, 3), 0u);
    EXPECT_EQ(c.at(1, 1), 0xFFFFFFu) << "corners are outside";
}

namespace {

// A bottom-up BITMAPINFO with its colour table.
struct DibInfo {
    // The table must follow the header directly: the functions get a pointer to the header alone
    // and find the colours behind it.
    BitmapInfoHeader header;
    RgbQuad colors[256];
};

} // namespace

TEST(Blits, EightBitBitsGoThroughTheirOwnColourTableAndCountRowsFromTheBottom) {
    DibInfo info{};
    info.header.width = 4;
    info.header.height = 3;
    info.header.bitCount = 8;
    info.header.clrUsed = 3;
    info.colors[0] = RgbQuad{0, 0, 0xFF, 0}; // red
    info.colors[1] = RgbQuad{0, 0xFF, 0, 0}; // green
    info.colors[2] = RgbQuad{0xFF, 0, 0, 0}; // blue
    // Memory rows: bottom first. Row from the top 0 = 2,2,2,2; 1 = 1,1,1,1; 2 = 0,0,0,0.
    std::uint8_t bits[12] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    Canvas c(4, 3);
    // The area (1, 1)-(3, 2) of the image: bottom = 2, so the source row from the bottom is
    // height - bottom = 1.
    ASSERT_EQ(setDibitsToDevice(c.dc, 0, 0, 2, 1, 1, 3 - 2, 0, 3, bits, &info.header, DibRgbColors),
              1);
    // The middle row of the image is index 1, green. Two pixels were copied, so the third keeps
    // the canvas white.
    EXPECT_EQ(c.at(0, 0), 0x00FF00u);
    EXPECT_EQ(c.at(1, 0), 0x00FF00u);
    EXPECT_EQ(c.at(2, 0), 0xFFFFFFu);
    // Two source rows counted from the bottom are red, then green above it. They land upright on
    // canvas rows 1 and 2, so green is on row 1 and red on row 2.
    EXPECT_EQ(setDibitsToDevice(c.dc, 0, 1, 4, 2, 0, 0, 0, 3, bits, &info.header, DibRgbColors), 2);
    EXPECT_EQ(c.at(3, 1), 0x00FF00u);
    EXPECT_EQ(c.at(3, 2), 0xFF0000u);
}

TEST(Blits, SixteenBitBitsAreRgb555) {
    BitmapInfoHeader h{};
    h.width = 2;
    h.height = 1;
    h.bitCount = 16;
    // Five bits per channel: 0x7C00 has red at 31, which widens to 0xFF, and 0x0421 has 1 in each
    // channel, which widens to 8. Two pixels make exactly the 4 bytes to which rows are padded.
    std::uint16_t bits[2] = {0x7C00, 0x0421};
    Canvas c(2, 1);
    ASSERT_EQ(setDibitsToDevice(c.dc, 0, 0, 2, 1, 0, 0, 0, 1, bits, &h, DibRgbColors), 1);
    EXPECT_EQ(c.at(0, 0), 0xFF0000u);
    EXPECT_EQ(c.at(1, 0), 0x080808u);
}

TEST(Blits, DibSectionsHoldTheirBitsAndCopyBetweenContexts) {
    DibInfo info{};
    info.header.width = 3;
    info.header.height = 2;
    info.header.bitCount = 8;
    info.header.clrUsed = 2;
    // Entry 0 stays black, so the zeroed pixels of the section are black rather than the white of
    // the canvas.
    info.colors[1] = RgbQuad{0x10, 0x20, 0x30, 0};
    void* bits = nullptr;
    Gdi dib = createDibSection(nullptr, &info.header, &bits);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    // Writing through the pointer changes the bitmap itself, with no call needed to store the
    // pixels. Memory begins with the bottom row, so the pixel shows at (0, 1).
    static_cast<std::uint8_t*>(bits)[0] = 1; // bottom row, first pixel
    Dc mem = createCompatibleDc(nullptr);
    Gdi old = selectObject(mem, dib);
    Canvas c(3, 2);
    ASSERT_TRUE(bitBlt(c.dc, 0, 0, 3, 2, mem, 0, 0, SrcCopy));
    EXPECT_EQ(c.at(0, 1), 0x302010u);
    EXPECT_EQ(c.at(0, 0), 0u);
    // A source cut at its left edge moves the target.
    fillRect(c.dc, Rect{0, 0, 3, 2}, stockObject(Stock::WhiteBrush));
    // Source column -1 does not exist, so target column 0 stays white and source column 0 arrives
    // at target column 1.
    ASSERT_TRUE(bitBlt(c.dc, 0, 0, 3, 2, mem, -1, 0, SrcCopy));
    EXPECT_EQ(c.at(0, 1), 0xFFFFFFu);
    EXPECT_EQ(c.at(1, 1), 0x302010u);
    // Drawing on an 8-bit section picks the nearest colour of its table.
    EXPECT_EQ(nearestColor(mem, rgb(0x31, 0x21, 0x11)), rgb(0x30, 0x20, 0x10));
    selectObject(mem, old);
    deleteDc(mem);
    EXPECT_TRUE(deleteObject(dib));

    // A depth of 24 is refused for a section. bits still points to the deleted one's memory here,
    // so the last check shows that a failure sets it to null.
    BitmapInfoHeader bad{};
    bad.width = 2;
    bad.height = 2;
    bad.bitCount = 24;
    EXPECT_EQ(createDibSection(nullptr, &bad, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST(Palettes, EntriesAndNearestIndex) {
    PaletteEntry e[3] = {
        {0, 0, 0, PcNoCollapse}, {255, 0, 0, PcNoCollapse}, {255, 0, 0, PcNoCollapse}};
    Gdi pal = createPalette(e, 3);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(paletteEntries(pal, 0, 0, nullptr), 3);
    // Entries 1 and 2 are the same red, and the lower index wins.
    EXPECT_EQ(nearestPaletteIndex(pal, rgb(200, 10, 10)), 1u);
    PaletteEntry green{0, 255, 0, PcNoCollapse};
    EXPECT_EQ(setPaletteEntries(pal, 2, 1, &green), 1);
    PaletteEntry out[3];
    // Asked for 5 entries from index 1, it answers the 2 that exist, so out[1] is entry 2, just
    // made green.
    EXPECT_EQ(paletteEntries(pal, 1, 5, out), 2);
    EXPECT_EQ(out[1].green, 255);
    // Index 3 is just past the end, so nothing is stored.
    EXPECT_EQ(setPaletteEntries(pal, 3, 1, &green), 0);
    EXPECT_TRUE(deleteObject(pal));
    EXPECT_EQ(nearestPaletteIndex(pal, 0), InvalidColor);
}

TEST(Palettes, RealisingChangesTheSystemPaletteOnlyOnAnEightBitDisplay) {
    PaletteEntry e[2] = {{1, 2, 3, PcNoCollapse}, {200, 100, 50, PcNoCollapse}};
    for (int depth : {16, 8}) {
        // Made anew for each depth, so that windows and system palette do not carry over from the
        // 16-bit round into the 8-bit one.
        Screen screen(depth);
        WindowClass cls;
        cls.name = "Listening";
        cls.proc = countingProc;
        ASSERT_TRUE(registerClass(cls));
        g_paletteChanged = 0;
        CreateParams p;
        p.className = "Listening";
        p.style = Style::Popup | Style::Visible;
        p.x = p.y = 0;
        p.width = p.height = 20;
        Window a = createWindow(p);
        // The second window takes no part in the realising; it is there to hear the notice.
        Window b = createWindow(p);
        ASSERT_NE(b, nullptr);
        Gdi pal = createPalette(e, 2);
        Dc dc = getDc(a);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(selectPalette(dc, pal, false), stockObject(Stock::DefaultPalette));
        const int changed = realizePalette(dc);
        if (depth == 16) {
            EXPECT_EQ(changed, 0);
            EXPECT_EQ(g_paletteChanged, 0);
            // Each channel is cut to 5 bits and widened again: 201 becomes 25 and then 206, 99
            // becomes 12 and then 99, 51 becomes 6 and then 49.
            EXPECT_EQ(nearestColor(dc, rgb(201, 99, 51)), rgb(206, 99, 49)) << "RGB555 on 16 bits";
        } else {
            EXPECT_EQ(changed, 2);
            EXPECT_EQ(g_paletteChanged, 2) << "both top-level windows hear of it";
            EXPECT_EQ(realizePalette(dc), 0) << "a second realisation changes nothing";
            EXPECT_EQ(g_paletteChanged, 2);
            EXPECT_EQ(nearestColor(dc, rgb(201, 99, 51)), rgb(200, 100, 50));
            EXPECT_EQ(deviceCaps(dc, Caps::SizePalette), 256);
        }
        EXPECT_EQ(deviceCaps(dc, Caps::BitsPixel), depth);
        // The default palette is selected again first, so that pal is no longer in use when it is
        // deleted.
        selectPalette(dc, stockObject(Stock::DefaultPalette), false);
        EXPECT_TRUE(releaseDc(a, dc));
        deleteObject(pal);
    }
}

TEST(WindowContexts, ClipToTheVisibleClientAreaWithoutChildrenAndToTheUpdateRegion) {
    Screen screen(32);
    // The parent covers screen columns 10 to 29 and rows 5 to 14; the child at client (5, 0)
    // covers columns 15 to 19 and rows 5 to 9.
    Window parent = popup(10, 5, 20, 10, Style::ClipChildren);
    Window child = popup(5, 0, 5, 5, 0, parent);
    ASSERT_NE(child, nullptr);
    Dc dc = getDc(parent);
    ASSERT_NE(dc, nullptr);
    // Far larger than the window, so what is left undrawn shows the clipping.
    fillRect(dc, Rect{-5, -5, 100, 100}, sysColorBrush(SysColorIndex::Highlight));
    fillRect(dc, Rect{0, 0, 2, 2}, stockObject(Stock::BlackBrush));
    EXPECT_FALSE(releaseDc(child, dc)) << "a context goes back to its own window";
    EXPECT_TRUE(releaseDc(parent, dc));
    // The black square at client (0, 0) to (1, 1) is on screen at (10, 5) to (11, 6), so column 12
    // still has the highlight colour.
    EXPECT_EQ(screenAt(11, 6), 0u) << "the origin is the client area's";
    EXPECT_EQ(screenAt(12, 6), 0x000080u);
    EXPECT_EQ(screenAt(29, 14), 0x000080u);
    EXPECT_NE(screenAt(30, 14), 0x000080u) << "nothing outside the window";
    EXPECT_NE(screenAt(16, 6), 0x000080u) << "nothing on the child";

    // Invalidating and then validating the whole window empties the update region, so that part
    // alone is in it afterwards.
    invalidateRect(parent, nullptr, false);
    validateRect(parent, nullptr);
    // On screen this is columns 10 to 13 and rows 10 to 14, which the checks probe just inside and
    // just outside.
    Rect part{0, 5, 4, 10};
    invalidateRect(parent, &part, false);
    PaintInfo info = beginPaint(parent);
    // A context fetched between beginPaint and endPaint is also held to the update region, even
    // though the fill covers the whole client area.
    dc = getDc(parent);
    fillRect(dc, Rect{0, 0, 20, 10}, stockObject(Stock::WhiteBrush));
    releaseDc(parent, dc);
    endPaint(parent, info);
    EXPECT_EQ(screenAt(10, 14), 0xFFFFFFu);
    EXPECT_EQ(screenAt(13, 10), 0xFFFFFFu);
    EXPECT_EQ(screenAt(14, 10), 0x000080u) << "a paint context draws only the update region";
    EXPECT_EQ(screenAt(10, 9), 0x000080u);
    // A made-up handle that belongs to no window gets no context.
    EXPECT_EQ(getDc(reinterpret_cast<Window>(std::uintptr_t{0x77})), nullptr);
}

TEST(WindowContexts, AnEightBitDisplayShowsColoursThroughTheRealisedPalette) {
    Screen screen(8);
    Window w = popup(0, 0, 10, 10);
    Dc dc = getDc(w);
    Gdi brush = createSolidBrush(rgb(201, 99, 51));
    fillRect(dc, Rect{0, 0, 4, 4}, brush);
    // The squared distance from (201, 99, 51) to (128, 128, 0) is 5329 + 841 + 2601 = 8771; to the
    // grey (192, 192, 192) it would be 28611.
    EXPECT_EQ(screenAt(1, 1), 0x808000u) << "the nearest of the fixed colours";
    PaletteEntry e{201, 99, 51, PcNoCollapse};
    Gdi pal = createPalette(&e, 1);
    selectPalette(dc, pal, false);
    // One entry is new to the system palette. From here on the same brush finds its exact colour,
    // 0xC96333.
    ASSERT_EQ(realizePalette(dc), 1);
    fillRect(dc, Rect{0, 0, 4, 4}, brush);
    EXPECT_EQ(screenAt(1, 1), 0xC96333u);
    // Device-independent bits are mapped the same way.
    BitmapInfoHeader h{};
    h.width = 1;
    h.height = 1;
    h.bitCount = 16;
    std::uint16_t bits[2] = {0x7C00, 0};
    // Pure red is still shown as itself after realising: the new entry was added without driving
    // the fixed red out.
    ASSERT_EQ(setDibitsToDevice(dc, 5, 5, 1, 1, 0, 0, 0, 1, bits, &h, DibRgbColors), 1);
    EXPECT_EQ(screenAt(5, 5), 0xFF0000u);
    // These five-bit values widen to (206, 99, 49), at a squared distance of 25 + 0 + 4 = 29 from
    // the realised entry, which is therefore shown.
    bits[0] = (25 << 10) | (12 << 5) | 6; // close to (201, 99, 51)
    setDibitsToDevice(dc, 5, 5, 1, 1, 0, 0, 0, 1, bits, &h, DibRgbColors);
    EXPECT_EQ(screenAt(5, 5), 0xC96333u);
    selectPalette(dc, stockObject(Stock::DefaultPalette), false);
    releaseDc(w, dc);
    deleteObject(pal);
    deleteObject(brush);
}

TEST(Dibs, DecodingEachDepthAndRefusingShortData) {
    // Builds a 40-byte header by hand, low byte first: size at 0, width at 4, height at 8, planes
    // at 12, bits at 14 and colours used at 32. A negative height keeps its two's complement bits
    // through the cast.
    auto header = [](int w, int h, int bits, std::uint32_t used) {
        std::vector<std::uint8_t> v(40, 0);
        auto put = [&](int at, std::uint32_t x) {
            for (int i = 0; i < 4; ++i)
                v[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(x >> (8 * i));
        };
        put(0, 40);
        put(4, static_cast<std::uint32_t>(w));
        put(8, static_cast<std::uint32_t>(h));
        v[12] = 1;
        v[14] = static_cast<std::uint8_t>(bits);
        put(32, used);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t first; // the upper-left pixel
    };
    auto with = [](std::vector<std::uint8_t> v, std::initializer_list<std::uint8_t> more) {
        v.insert(v.end(), more);
        return v;
    };
    // Colours are stored blue first, so the bytes 3, 2, 1 read as 0x010203. In the 4-bit row the
    // byte 0x10 holds the left pixel in its high half: index 1, whose entry is 0x102030. A
    // negative height means that the first stored row is the top one.
    const Case cases[] = {
        // 4 bits, two colours, one row of 2 pixels (index 1 then 0), padded to 4 bytes.
        {"4-bit", with(header(2, 1, 4, 2), {0, 0, 0, 0, 0x30, 0x20, 0x10, 0, 0x10, 0, 0, 0}),
         0x102030},
        {"16-bit", with(header(1, 1, 16, 0), {0x00, 0x7C, 0, 0}), 0xFF0000},
        {"24-bit", with(header(1, 1, 24, 0), {0x03, 0x02, 0x01, 0}), 0x010203},
        // Two rows stored bottom first: the upper-left pixel is the second row's.
        {"32-bit bottom-up", with(header(1, 2, 32, 0), {1, 0, 0, 0, 2, 0, 0, 0}), 0x000002},
        {"32-bit top-down", with(header(1, -2, 32, 0), {1, 0, 0, 0, 2, 0, 0, 0}), 0x000001},
    };
    for (const Case& k : cases) {
        auto p = decodeDib(k.bytes.data(), k.bytes.size());
        ASSERT_NE(p, nullptr) << k.name;
        EXPECT_EQ(p->rgbAt(0, 0), k.first) << k.name;
        // Every byte matters: one fewer is refused.
        EXPECT_EQ(decodeDib(k.bytes.data(), k.bytes.size() - 1), nullptr) << k.name;
    }
    auto rle = header(1, 1, 8, 0);
    // Offset 16 holds the compression field.
    rle[16] = 1; // compressed: not read here
    // Room for 256 colours of 4 bytes and one padded row, so the data is long enough and the
    // refusal must come from the compression.
    rle.resize(40 + 1024 + 4);
    EXPECT_EQ(decodeDib(rle.data(), rle.size()), nullptr);
    EXPECT_EQ(decodeDib(nullptr, 0), nullptr);
}
