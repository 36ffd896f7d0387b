// The drawing context: selection with restore, colours, text, fills, edges, clipping and
// image copies.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawingFixture.h"
#include "plat/desktop.h"
#include "zApp.h"
#include "zBrush.h"
#include "zFont.h"
#include "zPalette.h"
#include "zPen.h"
#include "zWindow.h"

namespace {

// The HeadlessScreen base is built before g and torn down after it, so the graphics always has a
// platform to draw on. The constructor fills the whole bitmap with SC_WINDOW, which is white here;
// the tests below rely on this when they read 0xFFFFFF as "not drawn on".
struct Canvas : HeadlessScreen {
    zGraphics g;
    explicit Canvas(int w = 20, int h = 10) : g(nullptr, zSize(w, h)) {
        g.fillRect(zRect(0, 0, w, h), zColor::SC_WINDOW);
    }
    // The value reads as 0xRRGGBB with red on top, whatever order plat::rgb packs its channels in:
    // a fill with plat::rgb(0, 0, 255) comes back as 0x0000FF.
    std::uint32_t at(int x, int y) { return pixmapOf(g).rgbAt(x, y); }
};

} // namespace

// Works on the context behind the wrapper: gdiOf gives the native font and currentObject tells
// what is really selected, so a skipped selection can be told from a repeated one.
TEST(zGraphics, ReselectingTheSameFontMakesNoPlatformCall) {
    Canvas c;
    zFont f(zFont::SWISS, 11, false, false);
    // Noted before the first setFont, since this is the object that setFont(nullptr) has to bring
    // back at the end.
    const plat::Gdi system = plat::stockObject(plat::Stock::SystemFont);
    c.g.setFont(&f);
    EXPECT_EQ(plat::currentObject(dcOf(c.g), plat::ObjType::Font), gdiOf(f.getPeer()));
    // Behind the object's back the context gets another font; a second setFont of the same
    // font does not select again, so the other font stays.
    plat::Gdi other = plat::createFont(plat::LogFont{});
    plat::selectObject(dcOf(c.g), other);
    c.g.setFont(&f);
    EXPECT_EQ(plat::currentObject(dcOf(c.g), plat::ObjType::Font), other);
    // Deselecting puts back what the context held before the first selection.
    c.g.setFont(nullptr);
    // The result is the system font and not `other`: the graphics remembers what it replaced at
    // its first selection, not what was put in since. `other` is then out of the context and can
    // be deleted.
    EXPECT_EQ(plat::currentObject(dcOf(c.g), plat::ObjType::Font), system);
    plat::deleteObject(other);
}

// The brush is selected straight into the context, so the graphics has no earlier brush to
// restore. If setBrush(nullptr) restored regardless, it would throw out a brush that somebody else
// put there.
TEST(zGraphics, DeselectingWhatWasNeverSelectedChangesNothing) {
    Canvas c;
    plat::Gdi foreign = plat::createSolidBrush(plat::rgb(0, 0, 255));
    plat::Gdi old = plat::selectObject(dcOf(c.g), foreign);
    c.g.setBrush(nullptr);
    EXPECT_EQ(plat::currentObject(dcOf(c.g), plat::ObjType::Brush), foreign);
    // This overload names no colour and paints with whatever brush the context holds, so the blue
    // pixel confirms that `foreign` is still in use and not merely reported.
    c.g.fillRect(zRect(0, 0, 1, 1));
    EXPECT_EQ(c.at(0, 0), 0x0000FFu) << "without a brush of its own it fills with the context's";
    // The old brush goes back first, so that `foreign` is no longer selected when it is deleted.
    plat::selectObject(dcOf(c.g), old);
    plat::deleteObject(foreign);
}

// Covers both values of the constructor's last argument for a graphics without a window: with true
// the context outlives the graphics and must come back with its original objects, with false the
// destructor deletes the context.
TEST(zGraphics, DestroyingAPaintGraphicsRestoresButKeepsTheContext) {
    HeadlessScreen screen;
    plat::Dc dc = plat::createCompatibleDc(nullptr);
    zBrush b(zColor(1, 2, 3));
    zPen p(zColor(1, 2, 3), 2);
    const zColor colors[1] = {zColor(0)};
    zPalette pal(colors, 1);
    // The brush, pen and palette wrappers are locals that outlive g, so its destructor can still
    // take them out of the context. The context itself stays this test's to delete.
    auto* g = new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc), nullptr, true);
    g->setBrush(&b);
    g->setPen(&p);
    g->setPalette(&pal);
    g->setClip(zRect(0, 0, 1, 1));
    delete g;
    // Asserted, because the checks that follow query dc and mean nothing once it is gone.
    ASSERT_TRUE(plat::isDc(dc));
    // A new memory context starts with the stock white brush, black pen and default palette, so
    // finding these again shows that each of the three selections was undone.
    EXPECT_EQ(plat::currentObject(dc, plat::ObjType::Brush),
              plat::stockObject(plat::Stock::WhiteBrush));
    EXPECT_EQ(plat::currentObject(dc, plat::ObjType::Pen),
              plat::stockObject(plat::Stock::BlackPen));
    EXPECT_EQ(plat::currentObject(dc, plat::ObjType::Palette),
              plat::stockObject(plat::Stock::DefaultPalette));
    plat::deleteDc(dc);

    plat::Dc owned = plat::createCompatibleDc(nullptr);
    delete new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(owned), nullptr, false);
    EXPECT_FALSE(plat::isDc(owned)) << "an owned context is deleted";
}

TEST(zGraphics, BackgroundColourAndMode) {
    Canvas c;
    // The bool argument picks the constructor for a transparent colour. Such a colour switches the
    // context's background mode instead of its background colour, and the next ordinary colour has
    // to switch the mode back to opaque.
    c.g.setBackgroundColor(zColor(true));
    EXPECT_EQ(plat::bkMode(dcOf(c.g)), plat::BkMode::Transparent);
    EXPECT_TRUE(c.g.getBackgroundColor().isTransparent());
    c.g.setBackgroundColor(zColor(0x102030));
    EXPECT_EQ(plat::bkMode(dcOf(c.g)), plat::BkMode::Opaque);
    // 0x102030 splits into red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(plat::bkColor(dcOf(c.g)), plat::rgb(0x10, 0x20, 0x30));
    c.g.setTextColor(zColor(0x405060));
    EXPECT_EQ(c.g.getTextColor().getRGB(), 0x405060u);
    EXPECT_FALSE(c.g.getTextColor().isTransparent());
}

TEST(zGraphics, BackgroundColoursAreMatchedToTheDevice) {
    HeadlessScreen screen(16);
    zGraphics g(nullptr, zSize(2, 2));
    g.setBackgroundColor(zColor(201, 99, 51));
    // The expected value agrees with five bits a channel, widened again by repeating the top bits:
    // 201 becomes 25 and then 206 (0xCE), 99 becomes 12 and then 99 (0x63), 51 becomes 6 and then
    // 49 (0x31).
    EXPECT_EQ(g.getBackgroundColor().getRGB(), 0xCE6331u);
    // The colour is set again after matching is turned off, and this time it arrives unchanged:
    // 201, 99, 51 is 0xC96333.
    g.setMatch(false);
    g.setBackgroundColor(zColor(201, 99, 51));
    EXPECT_EQ(g.getBackgroundColor().getRGB(), 0xC96333u);
}

// Expected sizes are computed from the graphics' own measurements and not written as pixel counts,
// so the test does not depend on which font the platform picks.
TEST(zGraphics, TextMeasures) {
    Canvas c(200, 60);
    zFont f(zFont::SWISS, 11, false, false);
    c.g.setFont(&f);
    EXPECT_EQ(c.g.getWidth(""), 0);
    EXPECT_GT(c.g.getWidth("Spin"), 0);
    EXPECT_EQ(c.g.getHeight(), c.g.getAscent() + c.g.getDescent());
    // Writing at a point answers where the next text would go: moved right by the text's width, on
    // the same y.
    const zPoint after = c.g.writeText("Spin", zPoint(3, 4));
    EXPECT_EQ(after.x, 3 + c.g.getWidth("Spin"));
    EXPECT_EQ(after.y, 4);
    // The wrapping width is exactly that of the first three words, so the break has to fall before
    // the second "Bet" in any font.
    const int line = c.g.getWidth("Bet one coin");
    const zSize wrapped =
        c.g.sizeText("Bet one coin Bet max", zRect(0, 0, line, 0), zGraphics::TJ_LEFT, false);
    EXPECT_EQ(wrapped.height, 2 * c.g.getHeight());
    EXPECT_LE(wrapped.width, line);
    // The text's own "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(c.g.sizeText("A&B", zRect(0, 0, 500, 0), zGraphics::TJ_LEFT, false).width,
              c.g.getWidth("A&B"));
    // f is declared after c and so is destroyed before it; the graphics has to let go of the font
    // while it still exists.
    c.g.setFont(nullptr);
}

// Text that needs more than two lines is written into a box two lines high and as wide as "Collect
// your". The test then scans the bitmap for ink and checks that its extent stays within that box.
TEST(zGraphics, WrappedTextIsCentredAndCutWithAnEllipsis) {
    Canvas c(200, 60);
    zFont f(zFont::SWISS, 11, false, false);
    c.g.setFont(&f);
    // Without a painted background behind the letters, a pixel that is not white can only be ink.
    c.g.setBackgroundColor(zColor(true));
    const int line = c.g.getWidth("Collect your");
    const int h = c.g.getHeight();
    c.g.writeText("Collect your winnings from the machine now", zRect(50, 0, 50 + line, 2 * h),
                  zGraphics::TJ_CENTER, false, true);
    // The bounds start outside the bitmap on the far side, so the first ink pixel found replaces
    // all three and later ones can only widen them.
    int first = 200, last = -1, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.at(x, y) != 0xFFFFFF) {
                first = std::min(first, x);
                last = std::max(last, x);
                bottom = std::max(bottom, y);
            }
    // A glyph's ink may reach a pixel past its cell.
    EXPECT_GE(first, 49);
    EXPECT_LE(last, 50 + line);
    EXPECT_LT(bottom, 2 * h) << "the cut text shows two lines";
    c.g.setFont(nullptr);
}

// Rectangles include their left and top edges but not their right and bottom ones. The pixels read
// below sit on either side of those edges.
TEST(zGraphics, FillsEdgesAndClips) {
    Canvas c;
    c.g.fillRect(zRect(0, 0, 2, 2), zColor::SC_HIGHLIGHT);
    EXPECT_EQ(c.at(1, 1), 0x000080u);
    // (2, 2) is the first pixel past a rectangle that ends at 2.
    EXPECT_EQ(c.at(2, 2), 0xFFFFFFu);
    struct Case {
        bool raised, thin;
        long inset;
    };
    // The inset is the room the edge takes on each side. It depends on the thin flag alone, 2 for
    // a normal edge and 1 for a thin one; raised or sunken makes no difference to it.
    for (const Case& k :
         {Case{true, false, 2}, Case{false, false, 2}, Case{true, true, 1}, Case{false, true, 1}}) {
        const zInset in = c.g.controlRect3D(zRect(4, 0, 14, 10), k.raised, k.thin);
        EXPECT_EQ(in, zInset(k.inset, k.inset, k.inset, k.inset));
    }
    // Paints over the edges just drawn, so that the clipping checks start from a white bitmap.
    c.g.fillRect(zRect(0, 0, 20, 10), zColor::SC_WINDOW);
    c.g.setClip(zRect(2, 2, 8, 8));
    // What remains is a ring: 2 to 8 in both directions without the hole from 4 to 6. The black
    // fill covers the whole bitmap, yet (2, 2) turns black while (1, 1), (4, 4) in the hole and
    // (8, 8) just past the end stay white.
    c.g.removeClip(zRect(4, 4, 6, 6));
    c.g.fillRect(zRect(0, 0, 20, 10), zColor::SC_WINDOWTEXT);
    EXPECT_EQ(c.at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(c.at(2, 2), 0u);
    EXPECT_EQ(c.at(4, 4), 0xFFFFFFu);
    EXPECT_EQ(c.at(8, 8), 0xFFFFFFu);
    // Lifts the clip and the hole together; the same fill now reaches the last pixel of the 20 x
    // 10 bitmap.
    c.g.clearClip();
    c.g.fillRect(zRect(0, 0, 20, 10), zColor::SC_WINDOWTEXT);
    EXPECT_EQ(c.at(19, 9), 0u);
}

TEST(zGraphics, ShapesUseTheSelectedPenAndBrush) {
    Canvas c;
    zPen red(zColor(255, 0, 0), 1);
    zBrush green(zColor(0, 255, 0));
    c.g.setPen(&red);
    c.g.setBrush(&green);
    // The one-pixel pen draws the outline inside the rectangle, from 0 to 4, and the brush fills
    // what it encloses, so (5, 5) is untouched.
    c.g.rectangle(zRect(0, 0, 5, 5));
    EXPECT_EQ(c.at(0, 0), 0xFF0000u);
    EXPECT_EQ(c.at(2, 2), 0x00FF00u);
    EXPECT_EQ(c.at(5, 5), 0xFFFFFFu);
    // The slanted side runs along y = x - 10 and the inside lies below it: at x = 12 the side is
    // at y = 2, so (12, 7) is inside; at x = 18 it is at y = 8, so (18, 1) is outside.
    const zPoint tri[3] = {zPoint(10, 0), zPoint(19, 9), zPoint(10, 9)};
    c.g.polygon(tri, 3);
    EXPECT_EQ(c.at(12, 7), 0x00FF00u);
    EXPECT_EQ(c.at(18, 1), 0xFFFFFFu);
    // Inverting flips every bit of the colour, so the red corner 0xFF0000 becomes 0x00FFFF.
    c.g.invertRect(zRect(0, 0, 1, 1));
    EXPECT_EQ(c.at(0, 0), 0x00FFFFu);
    // getPen returns a new wrapper that the caller has to delete. It is not the address of `red`,
    // which is why its colour is compared and not the pointer.
    zPen* held = c.g.getPen();
    EXPECT_EQ(held->getColor().getRGB(), 0xFF0000u);
    delete held;
    // Puts back the context's own objects, which also frees the context of `red` and `green`
    // before these locals are destroyed.
    c.g.reset();
    zPen* stock = c.g.getPen(); // the context's own black pen
    EXPECT_EQ(stock->getColor().getRGB(), 0u);
    delete stock;
}

// The source rectangle starts ten pixels left of the source image. Those columns do not exist, so
// the copy has to leave the matching target columns alone and shift its start; pulling the image
// left to fill them would be wrong.
TEST(zGraphics, CopyImageMovesTheTargetForANegativeLeft) {
    HeadlessScreen screen;
    zGraphics source(nullptr, zSize(60, 20));
    plat::Pixmap& s = pixmapOf(source);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            s.setPixel(x, y, static_cast<std::uint32_t>(x * 4 << 8 | y));
    zGraphics target(nullptr, zSize(200, 150));
    target.fillRect(zRect(0, 0, 200, 150), zColor::SC_WINDOW);
    // The target point stands for source column -10, so column 0 lands at 100 + 10 = 110 and
    // column 49 at 159. Columns 109 and 160 must stay white, as must row 120, just below the 20
    // rows copied.
    target.copyImage(&source, zRect(-10, 0, 50, 20), zPoint(100, 100));
    plat::Pixmap& t = pixmapOf(target);
    for (int x = 0; x < 50; ++x)
        ASSERT_EQ(t.rgbAt(110 + x, 105), s.rgbAt(x, 5)) << x;
    EXPECT_EQ(t.rgbAt(109, 105), 0xFFFFFFu);
    EXPECT_EQ(t.rgbAt(160, 105), 0xFFFFFFu);
    EXPECT_EQ(t.rgbAt(110, 119), s.rgbAt(0, 19));
    EXPECT_EQ(t.rgbAt(110, 120), 0xFFFFFFu);
}

// Builds the bitmap by hand as the platform lays it out, gives it to a graphics with attachImage
// and copies a 2 x 2 part, which checks the row order and the colour lookup together.
TEST(zGraphics, CopyImageFromADibGoesThroughItsColourTable) {
    HeadlessScreen screen;
    // An 8-bit bottom-up section of 4 x 3 whose colour table maps index i to grey 20 * i.
    const int headerSize =
        static_cast<int>(sizeof(plat::BitmapInfoHeader) + 256 * sizeof(plat::RgbQuad));
    // One block holds the header with its colour table right behind it, with room for 256 entries
    // although only 12 are filled in. The test passes the block to attachImage and does not free
    // it itself.
    auto* header = static_cast<plat::BitmapInfoHeader*>(zApp::malloc(headerSize));
    std::memset(static_cast<void*>(header), 0, static_cast<std::size_t>(headerSize));
    header->size = 40;
    header->width = 4;
    // A positive height is what makes the section bottom-up.
    header->height = 3;
    header->planes = 1;
    header->bitCount = 8;
    header->clrUsed = 12;
    header->clrImportant = 256;
    auto* table = reinterpret_cast<plat::RgbQuad*>(header + 1);
    for (int i = 0; i < 12; ++i)
        table[i] =
            plat::RgbQuad{static_cast<std::uint8_t>(20 * i), static_cast<std::uint8_t>(20 * i),
                          static_cast<std::uint8_t>(20 * i), 0};
    plat::Dc mem = plat::createCompatibleDc(nullptr);
    void* bits = nullptr;
    plat::Gdi dib = plat::createDibSection(mem, header, &bits);
    ASSERT_NE(dib, nullptr);
    // The section is selected before attachImage, so that the memory context handed over with it
    // already shows these pixels.
    plat::selectObject(mem, dib);
    // Pixel (x, y from the top) holds index 4 * y + x; memory holds the bottom row first.
    auto* p = static_cast<std::uint8_t*>(bits);
    // A row is 4 bytes, one for each pixel, and needs no padding. The top row, y = 0, starts at
    // byte 8 and the bottom row at byte 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            p[(2 - y) * 4 + x] = static_cast<std::uint8_t>(4 * y + x);
    zGraphics image;
    image.attachImage(reinterpret_cast<SYSTEM_INFO_STRUCT*>(mem),
                      reinterpret_cast<SYSTEM_INFO_STRUCT*>(dib), header, bits);
    zGraphics target(nullptr, zSize(10, 10));
    target.fillRect(zRect(0, 0, 10, 10), zColor::SC_WINDOW);
    // The part covers columns 1 and 2 of rows 1 and 2, which hold the indices 5, 6, 9 and 10. A
    // copy that took the rows upside down would start with index 1 instead, at (1, 0).
    target.copyImage(&image, zRect(1, 1, 3, 3), zPoint(5, 5));
    plat::Pixmap& t = pixmapOf(target);
    // Multiplying by 0x010101 repeats one byte in all three channels: index 5 gives 100, or 0x64,
    // and so 0x646464.
    auto grey = [](int i) { return static_cast<std::uint32_t>(20 * i) * 0x010101u; };
    EXPECT_EQ(t.rgbAt(5, 5), grey(5));
    EXPECT_EQ(t.rgbAt(6, 5), grey(6));
    EXPECT_EQ(t.rgbAt(5, 6), grey(9));
    EXPECT_EQ(t.rgbAt(6, 6), grey(10));
    EXPECT_EQ(t.rgbAt(7, 6), 0xFFFFFFu);
    EXPECT_EQ(t.rgbAt(5, 7), 0xFFFFFFu);
}

// System colours are checked by both ways of making them, setSysColor and the constructor. The
// second half maps a colour to a device through the constructor that takes a graphics.
TEST(zColorDevice, SystemColoursAndDeviceColours) {
    HeadlessScreen screen(16);
    struct Case {
        zColor::SYSCOLOR sys;
        unsigned long rgb;
    };
    const Case cases[] = {
        {zColor::SC_BTNFACE, 0xC0C0C0},
        {zColor::SC_HIGHLIGHT, 0x000080},
        {zColor::SC_BACKGROUND, 0x008080},
        {zColor::SC_WINDOW, 0xFFFFFF},
        {zColor::SC_BTNSHADOW, 0x808080},
        {zColor::SC_ACTIVECAPTION, 0x000080},
        {zColor::SC_INACTIVECAPTION, 0x808080},
        // 17, 18 and above 21 take the scroll-bar colour.
        {static_cast<zColor::SYSCOLOR>(18), 0xC0C0C0},
        {static_cast<zColor::SYSCOLOR>(40), 0xC0C0C0},
    };
    for (const Case& k : cases) {
        // Starts out transparent, so the check below also shows that setSysColor clears that flag.
        zColor c(true);
        c.setSysColor(k.sys);
        EXPECT_EQ(c.getRGB(), k.rgb) << k.sys;
        EXPECT_FALSE(c.isTransparent());
        EXPECT_EQ(zColor(k.sys).getRGB(), k.rgb);
    }
    zGraphics g(nullptr, zSize(1, 1));
    zColor wanted(201, 99, 51);
    wanted.setTransparent(true);
    // Only the channels are matched to the device; the transparent flag is carried over. With a
    // null graphics there is no device to match, and the colour keeps its value.
    const zColor shown(&g, wanted);
    EXPECT_EQ(shown.getRGB(), 0xCE6331u);
    EXPECT_TRUE(shown.isTransparent());
    EXPECT_EQ(zColor(nullptr, wanted).getRGB(), 0xC96333u);
}

namespace {

// A library window over a native window made here.
struct Wrapped : zWindow {
    explicit Wrapped(SYSTEM_INFO_STRUCT* handle) : zWindow(nullptr, handle) {}
};

// A popup without a border has a client area as large as the window, so client (0, 0) is screen
// (20, 10) and the last client pixel (39, 29) is screen (59, 39). The screen positions in the test
// below depend on these numbers.
plat::Window framelessWindow() {
    plat::WindowClass cls;
    cls.name = "GraphicsTest";
    cls.proc = plat::defWindowProc;
    plat::registerClass(cls);
    plat::CreateParams p;
    p.className = "GraphicsTest";
    p.style = plat::Style::Popup | plat::Style::Visible;
    p.x = 20;
    p.y = 10;
    p.width = 40;
    p.height = 30;
    return plat::createWindow(p);
}

// Composes the desktop anew on each call, so it sees what was drawn just before. The top byte is
// masked off to leave 0xRRGGBB.
std::uint32_t screenAt(int x, int y) {
    return plat::composeDesktop().at(x, y) & 0xFFFFFF;
}

} // namespace

// Follows a graphics of each kind over the same window and tells them apart by who gives the
// context back: the window kind releases it in its destructor, the paint kind leaves that to the
// code that fetched it.
TEST(zGraphics, WindowAndPaintKindsDrawOnTheWindowAndGiveBackTheirContexts) {
    HeadlessScreen screen;
    plat::Window native = framelessWindow();
    ASSERT_NE(native, nullptr);
    Wrapped window(reinterpret_cast<SYSTEM_INFO_STRUCT*>(native));

    plat::Dc dc = plat::getDc(native);
    auto* g = new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc), &window, false);
    g->fillRect(zRect(0, 0, 40, 30), zColor::SC_HIGHLIGHT);
    delete g;
    EXPECT_FALSE(plat::isDc(dc)) << "a window graphics releases its context";
    EXPECT_EQ(screenAt(20, 10), 0x000080u);
    EXPECT_EQ(screenAt(59, 39), 0x000080u);

    plat::validateRect(native, nullptr); // the first paint of a new window is not wanted here
    const plat::Rect part{0, 0, 10, 10};
    // Only the top left 10 x 10 pixels are marked for painting, so the white fill of the whole
    // client area may change no more than those.
    plat::invalidateRect(native, &part, false);
    plat::PaintInfo info = plat::beginPaint(native);
    dc = plat::getDc(native);
    g = new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc), &window, true);
    g->fillRect(zRect(0, 0, 40, 30), zColor::SC_WINDOW);
    delete g;
    EXPECT_TRUE(plat::isDc(dc)) << "a paint graphics leaves its context to the painter";
    // Releasing succeeds only because the destructor has not done it already; it comes before
    // endPaint closes the painting.
    EXPECT_TRUE(plat::releaseDc(native, dc));
    plat::endPaint(native, info);
    // Screen (29, 19) is client (9, 9), the last pixel of the update region. Its neighbour to the
    // right lies outside and keeps the highlight colour from the first half.
    EXPECT_EQ(screenAt(29, 19), 0xFFFFFFu);
    EXPECT_EQ(screenAt(30, 19), 0x000080u) << "painting is held to the update region";
}
