// Scroll-bar controls: their arithmetic, and the mouse and keys on them.
#include <cstdlib>

#include "controls_fixture.h"
#include "plat/scrollbar.h"
#include "wm/controls/scroll_arith.h"

using namespace wmtest;
namespace ctl = plat::wm::controls;

namespace {

plat::ScrollInfo range(int min, int max, unsigned page, int pos) {
    return plat::ScrollInfo{plat::ScrollMask::All, min, max, page, pos, pos};
}

class Bars : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        bar = control("scrollbar", plat::ScrollBarStyle::Vert, plat::Rect{20, 20, 16, 116}, 3);
        plat::ScrollInfo info = range(0, 100, 10, 50);
        plat::sendMessage(bar, plat::ScrollBarMsg::SetScrollInfo, 1,
                          reinterpret_cast<plat::LParam>(&info));
        pump();
        journal().clear();
    }
    // The parent's VScroll messages as (code, position).
    std::vector<std::pair<int, int>> scrolls() {
        std::vector<std::pair<int, int>> out;
        for (const Entry& e : journal()) {
            if (e.window == parent && e.message == plat::Msg::VScroll) {
                EXPECT_EQ(e.l, reinterpret_cast<plat::LParam>(bar));
                out.emplace_back(static_cast<int>(e.w & 0xFFFF), static_cast<int>(e.w >> 16));
            }
        }
        journal().clear();
        return out;
    }
    plat::Window bar = nullptr;
};

using Scrolls = std::vector<std::pair<int, int>>;

} // namespace

TEST(ScrollArithmetic, TheThumbStandsForThePosition) {
    struct Case {
        plat::ScrollInfo info;
        int thumbTop, thumbBottom; // in a vertical bar 16 wide and 116 tall
    };
    const Case cases[] = {
        {range(0, 100, 10, 0), 16, 24},   // a page of a tenth: the thumb's least length
        {range(0, 100, 10, 91), 92, 100}, // the highest position puts it at the bottom
        {range(0, 99, 50, 0), 16, 58},    // half the range: half the trough
        {range(0, 9, 0, 9), 84, 100},     // no page: a square thumb
        {range(0, 0, 0, 0), 0, 0},        // nothing to scroll: no thumb
        {range(0, 100, 101, 0), 0, 0},
    };
    for (const Case& c : cases) {
        ctl::BarLayout l = ctl::barLayout(plat::Rect{0, 0, 16, 116}, true, c.info);
        EXPECT_EQ(l.up.bottom, 16);
        EXPECT_EQ(l.down.top, 100);
        EXPECT_EQ(l.down.bottom, 116);
        EXPECT_EQ(l.thumb.top, c.thumbTop) << c.info.max << " " << c.info.page << " " << c.info.pos;
        EXPECT_EQ(l.thumb.bottom, c.thumbBottom) << c.info.max << " " << c.info.pos;
    }
}

TEST(ScrollArithmetic, PartsAndDraggedPositions) {
    plat::ScrollInfo info = range(0, 100, 10, 50);
    ctl::BarLayout l = ctl::barLayout(plat::Rect{0, 0, 116, 16}, false, info);
    EXPECT_EQ(ctl::barPartAt(l, {5, 5}), ctl::BarPart::LineUp);
    EXPECT_EQ(ctl::barPartAt(l, {110, 5}), ctl::BarPart::LineDown);
    EXPECT_EQ(ctl::barPartAt(l, {l.thumb.left + 1, 5}), ctl::BarPart::Thumb);
    EXPECT_EQ(ctl::barPartAt(l, {l.thumb.left - 1, 5}), ctl::BarPart::PageUp);
    EXPECT_EQ(ctl::barPartAt(l, {l.thumb.right, 5}), ctl::BarPart::PageDown);
    // Every position's thumb offset leads back to that position.
    for (int pos = 0; pos <= ctl::barMaxPos(info); ++pos) {
        plat::ScrollInfo at = info;
        at.pos = pos;
        ctl::BarLayout here = ctl::barLayout(plat::Rect{0, 0, 116, 16}, false, at);
        int offset = here.thumb.left - here.trough.left;
        int back = ctl::barPosFromThumb(here, info, offset);
        // The trough has fewer pixels than positions: a pixel stands for one or two.
        EXPECT_LE(std::abs(back - pos), 1) << pos;
    }
    EXPECT_EQ(ctl::barPosFromThumb(l, info, -50), 0);
    EXPECT_EQ(ctl::barPosFromThumb(l, info, 5000), 91);
}

TEST(ScrollArithmetic, SettingsAreKeptInRange) {
    plat::ScrollInfo info = range(0, 100, 0, 0);
    plat::ScrollInfo next{plat::ScrollMask::Page | plat::ScrollMask::Pos, 0, 0, 20, 95, 0};
    ctl::barApply(info, next);
    EXPECT_EQ(info.page, 20u);
    EXPECT_EQ(info.pos, 81);
    next = plat::ScrollInfo{plat::ScrollMask::Range, 10, 5, 0, 0, 0};
    ctl::barApply(info, next);
    EXPECT_EQ(info.max, 10); // a reversed range is empty
    EXPECT_EQ(info.page, 1u);
    EXPECT_EQ(info.pos, 10);
}

TEST_F(Bars, ArrowsStepAndRepeatWhileHeld) {
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, 110});
    pump();
    EXPECT_EQ(scrolls(), (Scrolls{{plat::ScrollCode::LineDown, 0}}));
    backend.advance(400);
    pump();
    backend.advance(50);
    pump();
    EXPECT_EQ(scrolls(), (Scrolls{{1, 0}, {1, 0}}));
    backend.injectButton(bar, plat::MouseButton::Left, false, plat::Point{8, 110});
    pump();
    EXPECT_EQ(scrolls(), (Scrolls{{plat::ScrollCode::EndScroll, 0}}));
    backend.advance(500);
    pump();
    EXPECT_TRUE(scrolls().empty());
    EXPECT_EQ(plat::captureWindow(), nullptr);
    // The bar does not move itself: the parent does.
    EXPECT_EQ(plat::sendMessage(bar, plat::ScrollBarMsg::GetPos, 0, 0), 50);
}

TEST_F(Bars, TheTroughPagesAndTheThumbDrags) {
    plat::ScrollInfo info{plat::ScrollMask::All};
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, 18});
    backend.injectButton(bar, plat::MouseButton::Left, false, plat::Point{8, 18});
    pump();
    EXPECT_EQ(scrolls(),
              (Scrolls{{plat::ScrollCode::PageUp, 0}, {plat::ScrollCode::EndScroll, 0}}));
    // Take the thumb by its middle and drag it to the bottom.
    ctl::BarLayout l = ctl::barLayout(plat::Rect{0, 0, 16, 116}, true, range(0, 100, 10, 50));
    int mid = (l.thumb.top + l.thumb.bottom) / 2;
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, mid});
    backend.injectMove(bar, plat::Point{8, mid + 10});
    pump();
    info.mask = plat::ScrollMask::TrackPos;
    plat::sendMessage(bar, plat::ScrollBarMsg::GetScrollInfo, 0,
                      reinterpret_cast<plat::LParam>(&info));
    Scrolls dragging = scrolls();
    ASSERT_EQ(dragging.size(), 1u);
    EXPECT_EQ(dragging[0].first, static_cast<int>(plat::ScrollCode::ThumbTrack));
    EXPECT_GT(dragging[0].second, 50);
    EXPECT_EQ(info.trackPos, dragging[0].second);
    backend.injectMove(bar, plat::Point{8, 300});
    backend.injectButton(bar, plat::MouseButton::Left, false, plat::Point{8, 300});
    pump();
    EXPECT_EQ(scrolls(), (Scrolls{{plat::ScrollCode::ThumbTrack, 91},
                                  {plat::ScrollCode::ThumbPosition, 91},
                                  {plat::ScrollCode::EndScroll, 0}}));
}

TEST_F(Bars, KeysWorkAFocusedBar) {
    plat::setFocus(bar);
    journal().clear();
    key(plat::Key::Down);
    key(plat::Key::Next);
    key(plat::Key::Home);
    key(plat::Key::Left); // across a vertical bar: nothing
    EXPECT_EQ(scrolls(), (Scrolls{{plat::ScrollCode::LineDown, 0},
                                  {plat::ScrollCode::EndScroll, 0},
                                  {plat::ScrollCode::PageDown, 0},
                                  {plat::ScrollCode::EndScroll, 0},
                                  {plat::ScrollCode::Top, 0},
                                  {plat::ScrollCode::EndScroll, 0},
                                  {plat::ScrollCode::EndScroll, 0}}));
}

TEST_F(Bars, DisabledArrowsAndAFlatBar) {
    plat::sendMessage(bar, plat::ScrollBarMsg::EnableArrows, plat::ScrollArrows::DisableRightDown,
                      0);
    click(bar, plat::Point{8, 110});
    EXPECT_TRUE(scrolls().empty());
    click(bar, plat::Point{8, 5});
    EXPECT_EQ(scrolls().front(), (std::pair<int, int>{plat::ScrollCode::LineUp, 0}));
    // A bar made with no thickness takes the standard one along the edge its style names.
    plat::Window flat =
        control("scrollbar", plat::ScrollBarStyle::BottomAlign, plat::Rect{10, 200, 150, 0}, 4);
    plat::Rect r = plat::windowRect(flat);
    plat::Point parentOrigin = plat::clientToScreen(parent, {0, 0});
    EXPECT_EQ(r.height(), plat::Metric::ScrollBar);
    EXPECT_EQ(r.bottom - parentOrigin.y, 200);
}
