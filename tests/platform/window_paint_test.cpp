// Update regions, painting, clipping of children, and the composed desktop.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "plat/gdi.h"
#include "wm_fixture.h"

using namespace wmtest;
using Strings = std::vector<std::string>;

namespace {

// Tests that need overlapping windows call makeLayers first; until then the three handles are
// null. The other tests make windows of their own and leave these alone.
class Paint : public Wm {
protected:
    // On a 320 x 240 screen of depth bits: two framed windows, mid over back, and a child
    // inside mid.
    void makeLayers(int depth) {
        // The screen is set before any window is made, so the windows are created for this size
        // and depth.
        backend.setScreen(plat::ScreenInfo{320, 240, plat::Rect{0, 0, 320, 220}, depth});
        // Window rectangles are x, y, width and height. So back covers x 20 to 180 and y 20 to
        // 140, mid covers x 90 to 250 and y 60 to 180, and the two overlap from (90, 60) to (180,
        // 140). Created later, mid lies on top.
        back = make("back", plat::Style::Visible | frame, {20, 20, 160, 120}, nullptr, "Redraw");
        mid = make("mid", plat::Style::Visible | frame, {90, 60, 160, 120}, nullptr, "Dbl");
        child = make("child", plat::Style::Child | plat::Style::Visible, {10, 10, 60, 30}, mid,
                     "NoClose");
    }
    plat::Window back = nullptr;
    plat::Window mid = nullptr;
    plat::Window child = nullptr;
};

// Adds up the rectangles one by one, so a pixel covered by two of them counts twice. The sum
// equals the covered pixels only when the list is disjoint, which is how the tests notice
// overlaps. An empty region gives 0.
int area(const std::vector<plat::Rect>& region) {
    int a = 0;
    for (const plat::Rect& r : region)
        a += (r.right - r.left) * (r.bottom - r.top);
    return a;
}

TEST_F(Paint, TheUpdateRegionIsAListOfDisjointRectangles) {
    plat::Window w = make("w", plat::Style::Visible, {0, 0, 100, 100});
    // A new visible window already waits to be painted in full. Without this call the region would
    // start as the whole client area and the additions below would not show.
    plat::validateWindow(w);
    plat::Rect a{0, 0, 20, 20}, b{10, 10, 30, 30}, outside{90, 90, 200, 200};
    plat::invalidateRect(w, &a, false);
    plat::invalidateRect(w, &b, false);
    plat::invalidateRect(w, &a, false); // already covered
    // a and b share the square from (10, 10) to (20, 20), which is 100 pixels, so the union is
    // 700. Overlapping entries, or a added a second time, would give 800 or more.
    EXPECT_EQ(area(plat::updateRegion(w)), 400 + 400 - 100);
    // updateRect is the bounding box of the region: a gives the left edge 0 and b the bottom 30.
    plat::Rect u = plat::updateRect(w);
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.bottom, 30);
    // Invalidation is cut to the client area.
    plat::invalidateRect(w, &outside, false);
    EXPECT_EQ(plat::updateRect(w).right, 100);
    // Validating a part leaves the rest.
    plat::Rect cut{0, 0, 100, 15};
    // Removes the full width of rows 0 to 14. What is left of a starts at row 15, and so does the
    // new bounding box.
    plat::validateRect(w, &cut);
    EXPECT_EQ(plat::updateRect(w).top, 15);
    // A null rectangle stands for the whole client area, so nothing is left to paint.
    plat::validateRect(w, nullptr);
    EXPECT_FALSE(plat::needsPaint(w));
}

TEST_F(Paint, OnlyAShownWindowIsPaintedAndParentsComeFirst) {
    // P is made without the Visible style while its child has it, so neither can be on the screen
    // until P is shown.
    plat::Window p = make("P", 0, {0, 0, 100, 100});
    make("C", plat::Style::Child | plat::Style::Visible, {10, 10, 20, 20}, p);
    plat::invalidateWindow(p);
    plat::Message m;
    EXPECT_FALSE(plat::peekMessage(m)); // hidden: the region waits
    EXPECT_TRUE(plat::needsPaint(p));
    plat::showWindow(p, true);
    // Drops what showing P has logged, so that the lines compared below come from the pump alone.
    journal().clear();
    pump();
    EXPECT_EQ(lines({plat::Msg::Paint}), (Strings{"P Paint", "C Paint"}));
}

TEST_F(Paint, BeginPaintReportsTheRectangleAndWhetherErasingIsStillToDo) {
    struct Case {
        const char* cls;
        bool erase;
        bool expectEraseMessage;
        bool expectStillToErase;
    };
    // Each row gives the class, the erase flag passed to invalidateRect, whether EraseBkgnd must
    // be sent, and what PaintInfo::erase must then say. A true in the last column means the
    // message was sent but nobody erased.
    const Case cases[] = {
        {"Plain", false, false, false}, // no erase asked
        {"Plain", true, true, false},   // the default erased with the class background
        {"Bare", true, true, true},     // nothing to erase with: the painter must
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " " << c.erase);
        plat::Window w = make("w", plat::Style::Visible, {0, 0, 100, 100}, nullptr, c.cls);
        // Clears the region left by creation, so that r alone decides the paint rectangle checked
        // below.
        plat::validateWindow(w);
        plat::Rect r{5, 6, 50, 60};
        plat::invalidateRect(w, &r, c.erase);
        journal().clear();
        plat::PaintInfo info = plat::beginPaint(w);
        // The journal was emptied just before beginPaint and no message loop ran in between, so an
        // EraseBkgnd found here was sent from inside beginPaint.
        EXPECT_EQ(!lines({plat::Msg::EraseBkgnd}).empty(), c.expectEraseMessage);
        EXPECT_EQ(info.erase, c.expectStillToErase);
        EXPECT_EQ(info.paint.left, 5);
        EXPECT_EQ(info.paint.bottom, 60);
        EXPECT_FALSE(plat::needsPaint(w)); // begun painting validates
        // While painting, the window draws only into the update region.
        plat::Surface s = plat::windowSurface(w);
        // The update region is the single rectangle r, so one clip rectangle is expected. The
        // assertion stops the test before clip[0] is read from an empty list.
        ASSERT_EQ(s.clip.size(), 1u);
        // Clip rectangles are in surface coordinates: r.left, which is 5 in the client area,
        // appears shifted by the surface's origin.
        EXPECT_EQ(s.clip[0].left, s.origin.x + 5);
        plat::endPaint(w, info);
        // After endPaint the clip is the whole client area again: its right edge is 100 from the
        // origin, where the update region ended at 50.
        EXPECT_EQ(plat::windowSurface(w).clip[0].right, s.origin.x + 100);
        plat::destroyWindow(w);
    }
}

TEST_F(Paint, ErasingFillsOnlyTheUpdateRegionWithTheClassBackground) {
    plat::Window w = make("w", plat::Style::Visible, {0, 0, 40, 40}, nullptr, "Redraw");
    plat::validateWindow(w);
    // Colours the whole client area by direct drawing, so a pixel that the erase leaves alone can
    // be told from one it fills.
    plat::fillClientRect(w, {0, 0, 40, 40}, 0x112233);
    plat::Rect r{0, 0, 10, 10};
    plat::invalidateRect(w, &r, true);
    pump(); // the default Paint: begin (erase), end
    plat::Surface s = plat::windowSurface(w);
    // Turns client coordinates into an index into the surface: rows are stride pixels apart and
    // the client area starts at origin, not at pixel 0.
    auto at = [&](int x, int y) { return s.pixels[(s.origin.y + y) * s.stride + s.origin.x + x]; };
    // (5, 5) lies inside the invalidated 10 x 10 square and takes the class background, while (15,
    // 15) lies outside and keeps the colour filled in earlier.
    EXPECT_EQ(at(5, 5), 0x00FF00u);
    EXPECT_EQ(at(15, 15), 0x112233u);
}

TEST_F(Paint, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
    plat::Window w = make("w", plat::Style::Visible, {0, 0, 40, 40});
    journal().clear();
    // No pump is needed: the region left by creation makes updateWindow send Paint before it
    // returns. That paint validates the window, so the second call finds nothing to do.
    plat::updateWindow(w);
    EXPECT_EQ(lines({plat::Msg::Paint}), (Strings{"w Paint"}));
    journal().clear();
    plat::updateWindow(w);
    EXPECT_TRUE(lines({plat::Msg::Paint}).empty());
}

TEST_F(Paint, ClipChildrenKeepsChildrenOutOfTheParentsRegionAndSurface) {
    for (bool clip : {false, true}) {
        SCOPED_TRACE(clip);
        std::uint32_t style = plat::Style::Visible | (clip ? plat::Style::ClipChildren : 0u);
        plat::Window p = make("P", style, {0, 0, 100, 100});
        plat::Window c = make("C", plat::Style::Child | plat::Style::Visible, {10, 10, 20, 20}, p);
        // Paints both windows first, so that whether c needs painting afterwards depends only on
        // the invalidation of p.
        pump();
        plat::invalidateRect(p, nullptr, true);
        EXPECT_EQ(area(plat::updateRegion(p)), clip ? 10000 - 400 : 10000);
        // Without clipping, the parent paints over the child, so the child paints again.
        EXPECT_EQ(plat::needsPaint(c), !clip);
        // The surface used outside painting follows the same rule as the update region: the
        // child's 20 x 20 square is left out only with ClipChildren.
        EXPECT_EQ(area(plat::windowSurface(p).clip), clip ? 10000 - 400 : 10000);
        plat::destroyWindow(p);
    }
}

TEST_F(Paint, AChildIsClippedToItsParentAndBySiblingsAboveIt) {
    plat::Window p = make("P", plat::Style::Visible, {0, 0, 100, 100});
    plat::Window a = make("A", plat::Style::Child | plat::Style::Visible, {0, 0, 50, 50}, p);
    plat::Window b = make("B", plat::Style::Child | plat::Style::Visible, {40, 40, 80, 80}, p);
    // A overlaps B between (40, 40) and (50, 50) but is above it, so A keeps its full 50 x 50.
    EXPECT_EQ(area(plat::windowSurface(a).clip), 2500);
    // B is below A (created later) and reaches out of P: both cut it.
    EXPECT_EQ(area(plat::windowSurface(b).clip), 60 * 60 - 100);
}

TEST_F(Paint, TheDesktopComposesWindowsByZOrder) {
    makeLayers(16);
    plat::Window hidden = make("hidden", 0, {0, 0, 320, 240}, nullptr, "NoClose");
    // mid paints a red bar itself; the others show their class backgrounds.
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam, plat::LResult&) {
        // Returning false passes the message on to the usual handling, so only mid's Paint is
        // replaced.
        if (w != mid || m != plat::Msg::Paint)
            return false;
        // beginPaint erases with the class background before the bar is drawn, which is why mid is
        // still blue above row 60.
        plat::PaintInfo info = plat::beginPaint(w);
        plat::fillClientRect(w, {0, 60, 200, 80}, 0xFF0000);
        plat::endPaint(w, info);
        return true;
    };
    pump();
    const plat::Framebuffer& fb = plat::composeDesktop();
    ASSERT_EQ(fb.width, 320);
    // Sample points are taken from each client origin, so the checks do not depend on how wide the
    // frames are.
    plat::Point backClient = plat::clientToScreen(back, {0, 0});
    plat::Point midClient = plat::clientToScreen(mid, {0, 0});
    plat::Point childClient = plat::clientToScreen(child, {0, 0});
    EXPECT_EQ(fb.at(backClient.x + 5, backClient.y + 5), 0x00FF00u);
    EXPECT_EQ(fb.at(midClient.x + 5, midClient.y + 5), 0x0000FFu); // mid is on top of back
    EXPECT_EQ(fb.at(midClient.x + 5, midClient.y + 65), 0xFF0000u);
    EXPECT_EQ(fb.at(childClient.x + 5, childClient.y + 5), 0xFFFF00u);
    EXPECT_EQ(fb.at(5, 5), plat::sysColorXrgb(plat::SysColor::Desktop)); // hidden shows nothing
    // back's frame, drawn in the button face as the 16-bit screen shows it.
    plat::Dc dc = plat::getDc(back);
    plat::ColorRef face = plat::nearestColor(dc, plat::sysColorBgr(plat::SysColorIndex::BtnFace));
    plat::releaseDc(back, dc);
    // Column 22 is two pixels inside back's left edge at 20, and mid starts only at 90, so this is
    // back's frame. The ColorRef is repacked with red in the high byte to match the framebuffer.
    EXPECT_EQ(fb.at(22, 60),
              (plat::redOf(face) << 16) | (plat::greenOf(face) << 8) | plat::blueOf(face));

    const char* path = "desktop_windows.png";
    ASSERT_TRUE(plat::writePng(path, fb.pixels.data(), fb.width, fb.height, fb.width));
    // Raising back puts it over mid.
    plat::setActiveWindow(back);
    // The same screen point was blue while mid was on top; it lies in the overlap, so back's green
    // now shows.
    EXPECT_EQ(plat::composeDesktop().at(midClient.x + 5, midClient.y + 5), 0x00FF00u);
    (void)hidden;

    // The picture is a PNG of the screen's size.
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A PNG begins with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Longer
    // than that means picture data follows, and the reads up to bytes[23] stay in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[1], 'P');
    // Width and height are stored with the high byte first, at offsets 16 and 20.
    EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], 320);
    EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], 240);
    EXPECT_FALSE(plat::writePng("/nonexistent-dir/x.png", fb.pixels.data(), 1, 1, 1));
}

TEST_F(Paint, TheScreenIsPresentedOnceAfterChangesWhenTheLoopWaits) {
    plat::Window w = make("w", plat::Style::Visible, {0, 0, 40, 40});
    pump();
    // Flushes whatever creation and painting changed, so the count taken next is a settled
    // starting point. How many rectangles that takes is left open.
    plat::presentIfChanged();
    std::size_t presented = backend.presented().size();
    EXPECT_GE(presented, 1u);
    plat::presentIfChanged(); // nothing changed since
    EXPECT_EQ(backend.presented().size(), presented);
    plat::invalidateWindow(w);
    pump();
    plat::presentIfChanged();
    EXPECT_EQ(backend.presented().size(), presented + 1);
}

// Composing only what changed must give the screen that composing all of it gives, whatever
// changed: a window painted, moved, sized, hidden, shown, raised or destroyed.
TEST_F(Paint, ComposingWhatChangedGivesTheScreenComposedWhole) {
    makeLayers(32);
    // The handler captures bar by reference, so a later step can change the colour and invalidate
    // the child without installing another handler.
    std::uint32_t bar = 0xFF0000;
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam, plat::LResult&) {
        if (w != child || m != plat::Msg::Paint)
            return false;
        plat::PaintInfo info = plat::beginPaint(w);
        plat::fillClientRect(w, {0, 5, 60, 15}, bar);
        plat::endPaint(w, info);
        return true;
    };
    pump();
    // Composes everything once. From here on, each step leaves only its own changes for the next
    // composition.
    plat::composeDesktop();
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on each other and must run in this order: each starts from the positions,
    // z-order and visibility that the ones before it left.
    const Step steps[] = {
        {"child painted",
         [&] {
             bar = 0x00FFFF;
             plat::invalidateWindow(child);
         }},
        {"mid moved", [&] { plat::moveWindow(mid, 150, 100, 160, 120, true); }},
        {"mid sized", [&] { plat::moveWindow(mid, 150, 100, 100, 90, true); }},
        {"back raised", [&] { plat::setActiveWindow(back); }},
        {"back hidden", [&] { plat::showWindow(back, false); }},
        {"back shown", [&] { plat::showWindow(back, true); }},
        {"child moved", [&] { plat::moveWindow(child, 30, 40, 40, 20, true); }},
        {"lines drawn in two windows in turn",
         [&] {
             // Drawing outside painting, pixel by pixel along each line, and the windows
             // taking turns: every run of pixels must reach the screen.
             plat::Dc a = plat::getDc(child);
             plat::Dc b = plat::getDc(back);
             plat::Gdi pen = plat::createPen(plat::PenStyle::Solid, 3, plat::rgb(0, 0, 255));
             // The one pen is selected into both DCs, and the old pens are kept so they can be put
             // back before the DCs are released and the pen is deleted.
             plat::Gdi oldA = plat::selectObject(a, pen);
             plat::Gdi oldB = plat::selectObject(b, pen);
             for (int i = 0; i < 4; ++i) {
                 plat::moveTo(a, 2 + 10 * i, 0);
                 // The child is only 40 x 20 by now, so lines ending at row 28 also run past its
                 // edge and must be clipped.
                 plat::lineTo(a, 50 - 10 * i, 28);
                 plat::moveTo(b, 5, 5 + 25 * i);
                 plat::lineTo(b, 150 - 30 * i, 110);
             }
             plat::selectObject(a, oldA);
             plat::selectObject(b, oldB);
             plat::releaseDc(child, a);
             plat::releaseDc(back, b);
             plat::deleteObject(pen);
         }},
        {"a window's DC kept while the screen is composed",
         [&] {
             plat::Dc dc = plat::getDc(mid);
             plat::Gdi brush = plat::createSolidBrush(plat::rgb(0, 200, 0));
             plat::fillRect(dc, plat::Rect{100, 5, 140, 25}, brush);
             plat::composeDesktop();
             plat::fillRect(dc, plat::Rect{100, 60, 150, 80}, brush);
             plat::releaseDc(mid, dc);
             plat::deleteObject(brush);
         }},
        {"mid destroyed", [&] { plat::destroyWindow(mid); }},
        {"back off the screen's edge", [&] { plat::moveWindow(back, 250, 200, 160, 120, true); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        pump();
        // Copies the pixels, because composeDesktop returns a reference and the second composition
        // could overwrite them.
        std::vector<std::uint32_t> changed = plat::composeDesktop().pixels;
        // Marks the whole screen as changed, so the next composition starts from nothing. Any
        // pixel the partial one missed shows up as a difference.
        plat::screenChanged();
        EXPECT_EQ(changed, plat::composeDesktop().pixels);
    }
}

TEST_F(Paint, OnlyWhatChangedIsPresented) {
    plat::ScreenInfo screen{320, 240, plat::Rect{0, 0, 320, 220}, 32};
    backend.setScreen(screen);
    plat::Window w = make("w", plat::Style::Visible, {0, 0, 200, 200});
    plat::Window c = make("c", plat::Style::Child | plat::Style::Visible, {50, 60, 70, 90}, w);
    pump();
    plat::presentIfChanged();
    std::size_t before = backend.presented().size();
    plat::invalidateWindow(c);
    pump();
    plat::presentIfChanged();
    std::vector<plat::Rect> shown = backend.presented();
    // At least one new rectangle is needed, or the loop below would have nothing to unite.
    ASSERT_GT(shown.size(), before);
    plat::Point at = plat::clientToScreen(c, {0, 0});
    plat::Rect child{at.x, at.y, at.x + 70, at.y + 90};
    plat::Rect bounds;
    // Unites only the rectangles presented since before. The empty starting rectangle must count
    // as nothing: stretching the result to (0, 0) would break the size limit below.
    for (std::size_t i = before; i < shown.size(); ++i)
        bounds = bounds.unite(shown[i]);
    EXPECT_TRUE(bounds.contains(child));
    // The child's frame may come along; the rest of the window does not.
    EXPECT_LE(bounds.width() * bounds.height(), 74 * 94);
}

} // namespace
