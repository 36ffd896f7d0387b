// Brushes, pens and fonts over the shared handle list.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "zBrush.h"
#include "zFont.h"
#include "zPen.h"

namespace {

// The base class is built before g and destroyed after it, so the headless screen is there for the
// whole life of the context. The fill makes all pixels white, the background the tests compare
// with.
struct Canvas : HeadlessScreen {
    zGraphics g{nullptr, zSize(8, 4)};
    Canvas() { g.fillRect(zRect(0, 0, 8, 4), zColor::SC_WINDOW); }
};

} // namespace

// Follows one native handle through two owners: it must outlive the first and go with the second.
TEST(zBrush, CopiesShareOneNativeBrushDeletedWithTheLastOne) {
    Canvas c;
    auto* a = new zBrush(zColor(255, 0, 0));
    SYSTEM_INFO_STRUCT* h = a->getPeer(&c.g);
    ASSERT_NE(h, nullptr);
    auto* b = new zBrush(*a);
    EXPECT_EQ(b->getPeer(&c.g), h) << "a copy makes no second brush";
    delete a;
    // b still uses the handle, so deleting a may only drop a's share in it.
    EXPECT_EQ(plat::objectType(gdiOf(h)), plat::ObjType::Brush);
    c.g.setBrush(b);
    c.g.fillRect(zRect(0, 0, 2, 2));
    EXPECT_EQ(pixmapOf(c.g).rgbAt(1, 1), 0xFF0000u);
    // The context has to let go of the brush before it is deleted, or it would still refer to b.
    c.g.setBrush(nullptr);
    delete b;
    EXPECT_EQ(plat::objectType(gdiOf(h)), plat::ObjType::None) << "deleted with the last user";
}

TEST(zBrush, AWrappedForeignBrushIsNeverDeleted) {
    Canvas c;
    plat::Gdi foreign = plat::createSolidBrush(plat::rgb(0, 0, 255));
    // selectObject() returns the brush that was selected before. It is kept so that it can be put
    // back at the end, since an object should not be deleted while a context uses it.
    plat::Gdi old = plat::selectObject(dcOf(c.g), foreign);
    zBrush* first = c.g.getBrush(); // no brush held: wraps the context's own
    // Two wrappers for one foreign handle: deleting both must leave the brush alone, as neither of
    // them created it.
    zBrush* second = c.g.getBrush();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPeer(&c.g), reinterpret_cast<SYSTEM_INFO_STRUCT*>(foreign));
    delete first;
    delete second;
    EXPECT_EQ(plat::objectType(foreign), plat::ObjType::Brush);
    plat::selectObject(dcOf(c.g), old);
    EXPECT_TRUE(plat::deleteObject(foreign));
}

TEST(zBrush, MatchingTakesTheColourTheDeviceShows) {
    HeadlessScreen screen(16);
    zGraphics g(nullptr, zSize(2, 2));
    zBrush b(zColor(201, 99, 51));
    plat::LogBrush lb;
    ASSERT_TRUE(plat::brushInfo(gdiOf(b.getPeer(&g)), lb));
    // Each channel keeps its top 5 bits and is scaled back to 0..255: 201 becomes 25 and then 206,
    // 99 becomes 12 and then 99, 51 becomes 6 and then 49.
    EXPECT_EQ(lb.color, plat::rgb(206, 99, 49)) << "RGB555 on a 16-bit display";
    zBrush clear{zColor(true)};
    // A transparent colour maps to the stock null brush, which fills nothing and needs no
    // deleting.
    EXPECT_EQ(gdiOf(clear.getPeer(&g)), plat::stockObject(plat::Stock::NullBrush));
}

TEST(zPen, StylesWidthAndColourReadBack) {
    Canvas c;
    struct Case {
        bool dashed, dotted;
        int style;
    };
    const Case cases[] = {
        {false, false, plat::PenStyle::Solid},
        {true, false, plat::PenStyle::Dash},
        {false, true, plat::PenStyle::Dot},
        {true, true, plat::PenStyle::DashDot},
    };
    for (const Case& k : cases) {
        // Width 1 is used because the dashed and dotted styles apply only to thin pens.
        zPen p(zColor(10, 20, 30), 1, k.dashed, k.dotted);
        plat::LogPen lp;
        ASSERT_TRUE(plat::penInfo(gdiOf(p.getPeer(&c.g)), lp));
        EXPECT_EQ(lp.style, k.style);
    }
    zPen wide(zColor(10, 20, 30), 3);
    EXPECT_EQ(wide.getWidth(), 3);
    // Creating the native pen must not alter the width that the object reports.
    wide.getPeer(&c.g);
    EXPECT_EQ(wide.getWidth(), 3);
    EXPECT_EQ(wide.getColor().getRGB(), 0x0A141Eu);
}

TEST(zPen, ATransparentPenDrawsNothing) {
    Canvas c;
    zPen clear(zColor(true), 1);
    c.g.setPen(&clear);
    c.g.moveTo(zPoint(0, 1));
    c.g.lineTo(zPoint(8, 1));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixmapOf(c.g).rgbAt(x, 1), 0xFFFFFFu);
    EXPECT_TRUE(clear.getColor().isTransparent());
    // The pen is destroyed before the canvas, which was declared earlier, so it must be deselected
    // first.
    c.g.setPen(nullptr);
}

TEST(zFont, FamiliesSizesAndTheSystemFont) {
    Canvas c;
    for (zFont::FONTS code : {zFont::SYSTEM, zFont::SYSTEM_FIXED}) {
        auto* f = new zFont(code, 12, false, false);
        // Both codes give the stock font whatever size is asked for. The wrapper must not delete
        // it, which is checked after the loop.
        EXPECT_EQ(gdiOf(f->getPeer()), plat::stockObject(plat::Stock::SystemFont));
        delete f;
    }
    EXPECT_EQ(plat::objectType(plat::stockObject(plat::Stock::SystemFont)), plat::ObjType::Font);

    zFont swiss(zFont::SWISS, 11, false, false);
    zFont bold(zFont::SWISS, 11, true, false);
    zFont roman(zFont::ROMAN, 11, false, true);
    plat::LogFont lf;
    ASSERT_TRUE(plat::fontInfo(gdiOf(roman.getPeer()), lf));
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell.
    EXPECT_EQ(lf.height, -11);
    EXPECT_TRUE(lf.italic);
    EXPECT_EQ(lf.pitchAndFamily, plat::FontFamily::Roman);
    c.g.setFont(&swiss);
    EXPECT_EQ(c.g.getFontName(), zString("DejaVu Sans Condensed"));
    const int plain = c.g.getWidth("Collect");
    c.g.setFont(&bold);
    EXPECT_GT(c.g.getWidth("Collect"), plain);
    c.g.setFont(&roman);
    EXPECT_EQ(c.g.getFontName(), zString("DejaVu Serif"));
    c.g.setFont(nullptr);
    {
        zFont copy(swiss);
        EXPECT_EQ(copy.getPeer(), swiss.getPeer());
    }
    // The copy has gone out of scope by now, but swiss still holds the shared font.
    EXPECT_EQ(plat::objectType(gdiOf(swiss.getPeer())), plat::ObjType::Font);
}
