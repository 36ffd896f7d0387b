// Window and client rectangles, moving and sizing, show states, placement, enabling.
#include "wm_fixture.h"

using namespace wmtest;
using Strings = std::vector<std::string>;

namespace {

class Geometry : public Wm {};

// Gives the width as x and the height as y.
plat::Point sizeOf(const plat::Rect& r) {
    return {r.right - r.left, r.bottom - r.top};
}

TEST_F(Geometry, TheClientAreaIsWhatAdjustWindowRectGrows) {
    namespace S = plat::Style;
    namespace X = plat::ExStyle;
    struct Case {
        std::uint32_t style;
        std::uint32_t exStyle;
        plat::Insets expect;
    };
    const int cap = plat::Metric::Caption;
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {S::Border, 0, {1, 1, 1, 1}},
        {S::Caption, 0, {3, 3 + cap, 3, 3}},
        {S::Caption | S::ThickFrame, 0, {4, 4 + cap, 4, 4}},
        {S::DlgFrame, 0, {3, 3, 3, 3}},
        {S::ModalFrame, 0, {3, 3, 3, 3}},
        {S::Border, X::ClientEdge, {3, 3, 3, 3}},
        {0, X::StaticEdge, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.exStyle);
        plat::Rect want{0, 0, 120, 80};
        plat::Rect outer = want;
        // Grows the rectangle in place by the frame. For Caption alone, 120 by 80 becomes left -3,
        // top -(3 + cap), right 123 and bottom 83.
        plat::adjustWindowRect(outer, c.style, false, c.exStyle);
        EXPECT_EQ(outer.left, -c.expect.left);
        EXPECT_EQ(outer.top, -c.expect.top);
        EXPECT_EQ(outer.right, 120 + c.expect.right);
        EXPECT_EQ(outer.bottom, 80 + c.expect.bottom);
        plat::Point size = sizeOf(outer);
        // A window of that outer size must have exactly the client area asked for, so
        // adjustWindowRect and the window's own layout have to agree on the insets.
        plat::Window w = make("w", c.style, {0, 0, size.x, size.y}, nullptr, "Plain", 0, c.exStyle);
        plat::Rect client = plat::clientRect(w);
        EXPECT_EQ(client.right, 120);
        EXPECT_EQ(client.bottom, 80);
        plat::destroyWindow(w);
    }
    // A menu bar adds its line; scroll bars come out of the client area.
    plat::Rect r{0, 0, 10, 10};
    plat::adjustWindowRect(r, 0, true);
    EXPECT_EQ(r.top, -plat::Metric::MenuBar);
    // There is no border here, so what the client loses from 100 is the thickness of the bars
    // alone.
    plat::Window scrolled =
        make("s", plat::Style::HScroll | plat::Style::VScroll, {0, 0, 100, 100});
    EXPECT_EQ(plat::clientRect(scrolled).right, 100 - plat::Metric::ScrollBar);
    EXPECT_EQ(plat::clientRect(scrolled).bottom, 100 - plat::Metric::ScrollBar);
}

TEST_F(Geometry, DefaultPlacesCascadeTopLevelWindowsAndPutChildrenAtTheOrigin) {
    plat::ScreenInfo screen{800, 600, plat::Rect{0, 0, 800, 560}, 16};
    // Set before the first make, since default places are taken from this screen. The work area is
    // 40 shorter than the screen, which tells the two apart below.
    backend.setScreen(screen);
    const int d = plat::useDefault;
    plat::Window a = make("a", 0, {d, d, d, d});
    plat::Window b = make("b", 0, {d, d, 300, 200});
    plat::Rect ra = plat::windowRect(a), rb = plat::windowRect(b);
    // A default size is three quarters of the work area: 800 * 3 / 4 = 600 and 560 * 3 / 4 = 420.
    // The full screen height of 600 would give 450.
    EXPECT_EQ(sizeOf(ra).x, 600);
    EXPECT_EQ(sizeOf(ra).y, 420);
    EXPECT_GT(rb.left, ra.left); // the second steps down and right
    EXPECT_GT(rb.top, ra.top);
    EXPECT_EQ(sizeOf(rb).x, 300);
    // a has no frame, so the origin of its client area is its window corner, and the child's left
    // and top can be compared with that directly.
    plat::Window c = make("c", plat::Style::Child, {d, d, 20, 20}, a);
    plat::Rect rc = plat::windowRect(c);
    EXPECT_EQ(rc.left, ra.left);
    EXPECT_EQ(rc.top, ra.top);
}

TEST_F(Geometry, ScreenAndClientCoordinatesThroughNestedChildren) {
    plat::Window p = make("P", plat::Style::Caption, {100, 50, 300, 300});
    plat::Window c = make("C", plat::Style::Child | plat::Style::Border, {10, 20, 100, 100}, p);
    plat::Point origin = plat::clientToScreen(c, {0, 0});
    // Each level adds its offset and its own frame: 100 for P, 3 for its frame, 10 for the child's
    // place in P's client area and 1 for the child's border, 114 in all.
    EXPECT_EQ(origin.x, 100 + 3 + 10 + 1);
    EXPECT_EQ(origin.y, 50 + 3 + plat::Metric::Caption + 20 + 1);
    plat::Point back = plat::screenToClient(c, {origin.x + 5, origin.y + 6});
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 6);
    plat::Rect wr = plat::windowRect(c);
    // The window rectangle takes in the border, so it starts one pixel before the client origin
    // and keeps the full 100 given to make.
    EXPECT_EQ(wr.left, origin.x - 1);
    EXPECT_EQ(sizeOf(wr).x, 100);
}

TEST_F(Geometry, MovingAndSizingReportThroughMoveAndSize) {
    plat::Window w = make("w", 0, {0, 0, 100, 100});
    struct Case {
        int x, y, cx, cy;
        std::uint32_t flags;
        Strings expect;
    };
    // The cases run in order on one window and each really changes what it reports: the place goes
    // from (0, 0) to (10, 20) to (-5, -7) and the size from 100 by 100 to 50 by 60 to 40 by 40.
    // The zeros under NoMove and NoSize are ignored.
    const Case cases[] = {
        {10,
         20,
         0,
         0,
         plat::Swp::NoSize | plat::Swp::NoZOrder,
         {"w PosChanging", "w PosChanged", "w Move"}},
        {0,
         0,
         50,
         60,
         plat::Swp::NoMove | plat::Swp::NoZOrder,
         {"w PosChanging", "w PosChanged", "w Size"}},
        {-5,
         -7,
         40,
         40,
         plat::Swp::NoZOrder,
         {"w PosChanging", "w PosChanged", "w Move", "w Size"}},
    };
    for (const Case& c : cases) {
        journal().clear();
        plat::setWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, c.flags);
        EXPECT_EQ(lines(), c.expect);
    }
    // The last move went to negative coordinates: Move carries them as signed halves.
    plat::LParam move = 0, size = 0;
    // The journal still holds the last case, since it is cleared at the start of each round.
    for (const Entry& e : journal()) {
        if (e.message == plat::Msg::Move)
            move = e.l;
        if (e.message == plat::Msg::Size)
            size = e.l;
    }
    // The low half is 0xFFFB, which reads as -5 only once it is cast to a signed 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(move & 0xFFFF), -5);
    EXPECT_EQ(static_cast<std::int16_t>(move >> 16), -7);
    EXPECT_EQ(size, (40 << 16) | 40);
    EXPECT_EQ(plat::windowRect(w).left, -5);

    // moveWindow without repainting leaves the update region alone.
    plat::validateWindow(w);
    plat::moveWindow(w, 0, 0, 80, 80, false);
    EXPECT_FALSE(plat::needsPaint(w));
    EXPECT_EQ(sizeOf(plat::windowRect(w)).x, 80);
}

TEST_F(Geometry, AWindowCanChangeItsPlaceWhileItIsBeingPlaced) {
    plat::Window w = make("w", 0, {0, 0, 100, 100});
    // Returning false lets the message go on to its usual handling. The handler writes to the
    // structure the placing itself uses, so 33 replaces the 70 that was asked for.
    override_() = [](plat::Window, std::uint32_t m, plat::WParam, plat::LParam lp, plat::LResult&) {
        if (m == plat::Msg::WindowPosChanging)
            reinterpret_cast<plat::WindowPos*>(lp)->cx = 33;
        return false;
    };
    plat::setWindowPos(w, nullptr, 0, 0, 70, 70, plat::Swp::NoMove | plat::Swp::NoZOrder);
    EXPECT_EQ(sizeOf(plat::windowRect(w)).x, 33);
}

TEST_F(Geometry, ResizingRepaintsTheWholeClientOnlyForRedrawClasses) {
    for (const char* cls : {"Plain", "Redraw"}) {
        SCOPED_TRACE(cls);
        plat::Window w = make("w", plat::Style::Visible, {0, 0, 100, 100}, nullptr, cls);
        // Empties the update region, so that what updateRect gives afterwards comes from the
        // sizing alone.
        plat::validateWindow(w);
        plat::setWindowPos(w, nullptr, 0, 0, 150, 100, plat::Swp::NoMove | plat::Swp::NoZOrder);
        plat::Rect u = plat::updateRect(w);
        bool redraw = std::string(cls) == "Redraw";
        EXPECT_EQ(u.left, redraw ? 0 : 100); // a plain class repaints only the new strip
        EXPECT_EQ(u.right, 150);
        plat::destroyWindow(w);
    }
}

TEST_F(Geometry, MaximiseMinimiseAndRestoreKeepTheNormalRectangle) {
    plat::ScreenInfo screen = backend.screen();
    screen.workArea = plat::Rect{0, 0, 1280, 920};
    backend.setScreen(screen);
    plat::Window w = make("w", plat::Style::Visible | frame, {50, 60, 300, 200});
    const plat::Rect normal = plat::windowRect(w);

    journal().clear();
    plat::showWindow(w, plat::Show::Maximize);
    EXPECT_TRUE(plat::isZoomed(w));
    plat::Rect max = plat::windowRect(w);
    EXPECT_EQ(max.left, 0);
    EXPECT_EQ(max.right, 1280);
    EXPECT_EQ(max.bottom, 920); // the work area, not the screen
    EXPECT_EQ(lines({plat::Msg::GetMinMaxInfo, plat::Msg::Size}),
              (Strings{"w GetMinMaxInfo", "w Size"}));
    EXPECT_EQ(journal().back().w, plat::SizeKind::Maximized);
    // The placement still tells the normal rectangle while the window fills the work area; that is
    // the one Restore goes back to.
    plat::Placement pl = plat::windowPlacement(w);
    EXPECT_EQ(pl.showCmd, plat::Show::Maximize);
    EXPECT_EQ(pl.normal.left, normal.left);
    EXPECT_EQ(pl.normal.right, normal.right);

    journal().clear();
    plat::showWindow(w, plat::Show::Minimize);
    EXPECT_TRUE(plat::isIconic(w));
    EXPECT_EQ(plat::windowPlacement(w).showCmd, plat::Show::ShowMinimized);
    EXPECT_EQ(plat::clientRect(w).right, 0);
    auto sizes = lines({plat::Msg::Size});
    ASSERT_EQ(sizes.size(), 1u);
    for (const Entry& e : journal()) {
        if (e.message == plat::Msg::Size) {
            EXPECT_EQ(e.w, plat::SizeKind::Minimized);
            EXPECT_EQ(e.l, 0);
        }
    }
    EXPECT_NE(plat::activeWindow(), w); // minimising gives activation away

    // The window was maximised before it was minimised, yet one Restore goes straight to the
    // normal rectangle and not back to maximised.
    plat::showWindow(w, plat::Show::Restore);
    EXPECT_FALSE(plat::isIconic(w));
    EXPECT_FALSE(plat::isZoomed(w));
    plat::Rect back = plat::windowRect(w);
    EXPECT_EQ(back.left, normal.left);
    EXPECT_EQ(back.bottom, normal.bottom);
    EXPECT_EQ(plat::activeWindow(), w);

    // The result is whether the window was visible before the call, so hiding it a second time
    // gives false.
    EXPECT_TRUE(plat::showWindow(w, plat::Show::Hide));
    EXPECT_EQ(plat::windowPlacement(w).showCmd, plat::Show::Hide);
    EXPECT_FALSE(plat::showWindow(w, plat::Show::Hide));
}

TEST_F(Geometry, TheWindowMayChooseItsMaximisedSize) {
    plat::Window w = make("w", plat::Style::Visible | frame, {0, 0, 100, 100});
    override_() = [](plat::Window, std::uint32_t m, plat::WParam, plat::LParam lp, plat::LResult&) {
        if (m == plat::Msg::GetMinMaxInfo)
            reinterpret_cast<plat::MinMaxInfo*>(lp)->maxSize = plat::Point{640, 480};
        return false;
    };
    // GetMinMaxInfo goes out before the window grows, so the size written by the handler is used
    // in place of the work area.
    plat::showWindow(w, plat::Show::Maximize);
    EXPECT_EQ(sizeOf(plat::windowRect(w)).x, 640);
    EXPECT_EQ(sizeOf(plat::windowRect(w)).y, 480);
}

TEST_F(Geometry, EnablingReportsThePreviousStateAndDisablingTakesTheFocus) {
    plat::Window p = make("P", plat::Style::Visible, {0, 0, 100, 100});
    plat::Window c = make("C", plat::Style::Child | plat::Style::Visible, {0, 0, 10, 10}, p);
    // The child needs the focus first, or disabling it would have no focus to take away.
    plat::setFocus(c);
    journal().clear();
    // The result is whether the window was disabled before the call, so enabling it at the end
    // gives true.
    EXPECT_FALSE(plat::enableWindow(c, false)); // was enabled
    EXPECT_TRUE(plat::enableWindow(c, false));  // already disabled: nothing sent
    EXPECT_FALSE(plat::isWindowEnabled(c));
    EXPECT_EQ(plat::focusWindow(), nullptr);
    EXPECT_EQ(lines({plat::Msg::KillFocus, plat::Msg::Enable}),
              (Strings{"C KillFocus", "C Enable"}));
    EXPECT_TRUE(plat::enableWindow(c, true));
    EXPECT_TRUE(plat::isWindowEnabled(c));
}

TEST_F(Geometry, HidingAndShowingAChildRepaintsWhereItWas) {
    plat::Window p = make("P", plat::Style::Visible, {0, 0, 100, 100});
    plat::Window c = make("C", plat::Style::Child | plat::Style::Visible, {10, 10, 20, 20}, p);
    // Takes the paints left from creation, so that the update rectangle below is only what the
    // hidden child uncovered: 10 to 10 + 20 = 30.
    pump();
    plat::showWindow(c, false);
    plat::Rect u = plat::updateRect(p);
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.right, 30);
    EXPECT_FALSE(plat::isWindowVisible(c));
    plat::showWindow(c, true);
    EXPECT_TRUE(plat::needsPaint(c));
    // A child of a hidden parent is not visible even with its own bit set.
    plat::showWindow(p, false);
    EXPECT_FALSE(plat::isWindowVisible(c));
}

} // namespace
