// Scroll-bar controls: the mouse and the keys on them, and what the parent hears.
#include <cstdlib>

#include "controls_fixture.h"
#include "plat/scrollbar.h"
#include "wm/scrollbar.h"

using namespace wmtest;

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
    // A release of the left button on the bar, ms from now (scripted before the tracking loop
    // that takes it runs).
    void releaseAt(std::uint32_t ms, plat::Point p) {
        plat::InputEvent e;
        e.kind = plat::InputKind::ButtonUp;
        e.button = plat::MouseButton::Left;
        e.point = p;
        e.window = bar;
        backend.inject(e, backend.now() + ms);
    }
    plat::Window bar = nullptr;
};

using Scrolls = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(Bars, ArrowsStepAndRepeatWhileHeld) {
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, 110});
    releaseAt(460, plat::Point{8, 110});
    pump();
    // Once at the press, then after 400 ms and every 50 ms until the release.
    EXPECT_EQ(scrolls(), (Scrolls{{plat::ScrollCode::LineDown, 0},
                                  {plat::ScrollCode::LineDown, 0},
                                  {plat::ScrollCode::LineDown, 0},
                                  {plat::ScrollCode::EndScroll, 0}}));
    EXPECT_EQ(plat::captureWindow(), nullptr);
    // The bar does not move itself: the parent does.
    EXPECT_EQ(plat::sendMessage(bar, plat::ScrollBarMsg::GetPos, 0, 0), 50);
}

TEST_F(Bars, TheTroughPagesAndTheThumbDrags) {
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, 18});
    backend.injectButton(bar, plat::MouseButton::Left, false, plat::Point{8, 18});
    pump();
    EXPECT_EQ(scrolls(),
              (Scrolls{{plat::ScrollCode::PageUp, 0}, {plat::ScrollCode::EndScroll, 0}}));
    // Take the thumb by its middle and drag it past the bottom.
    plat::wm::ScrollBarState state;
    state.info = range(0, 100, 10, 50);
    plat::wm::ScrollLayout l = plat::wm::scrollLayout(plat::Rect{0, 0, 16, 116}, true, state);
    int mid = (l.thumb.top + l.thumb.bottom) / 2;
    backend.injectButton(bar, plat::MouseButton::Left, true, plat::Point{8, mid});
    backend.injectMove(bar, plat::Point{8, mid + 10});
    backend.injectMove(bar, plat::Point{8, 300});
    backend.injectButton(bar, plat::MouseButton::Left, false, plat::Point{8, 300});
    pump();
    Scrolls heard = scrolls();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].first, static_cast<int>(plat::ScrollCode::ThumbTrack));
    EXPECT_GT(heard[0].second, 50);
    EXPECT_LT(heard[0].second, 91);
    EXPECT_EQ(heard[1], (std::pair<int, int>{plat::ScrollCode::ThumbTrack, 91}));
    EXPECT_EQ(heard[2], (std::pair<int, int>{plat::ScrollCode::ThumbPosition, 91}));
    EXPECT_EQ(heard[3], (std::pair<int, int>{plat::ScrollCode::EndScroll, 0}));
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
