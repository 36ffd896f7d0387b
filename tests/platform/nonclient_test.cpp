// The non-client area: its parts where the frame metrics put them, the caption buttons, and
// the window's own scroll bars.
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/scrollbar.h"
#include "wm_fixture.h"

using namespace wmtest;

namespace {

// SysMenu brings both the system menu at the caption's left and the close box at its right; the
// other two bits add the boxes beside the close box.
constexpr std::uint32_t boxes =
    plat::Style::SysMenu | plat::Style::MinimizeBox | plat::Style::MaximizeBox;

// Tests here aim at parts of a window by screen coordinates computed from its rectangle and the
// frame metrics. The screen has a fixed size, so the positions do not depend on a default.
class NonClient : public Wm {
protected:
    void SetUp() override {
        Wm::SetUp();
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 460}, 32});
    }
    // Asks the window what lies at a screen point. The point is packed with y in the high 16 bits
    // and x in the low 16, so {101, 110} becomes 0x6E0065. Masking x keeps a negative value from
    // spilling its sign bits into y.
    plat::LResult hit(plat::Window w, plat::Point screen) {
        return plat::sendMessage(w, plat::Msg::NcHitTest, 0,
                                 static_cast<plat::LParam>((screen.y << 16) | (screen.x & 0xFFFF)));
    }
    // Both halves of the click are injected before pumping, so whatever handles the press already
    // has the release waiting behind it.
    void click(plat::Point screen) {
        backend.injectScreenButton(plat::MouseButton::Left, true, screen);
        backend.injectScreenButton(plat::MouseButton::Left, false, screen);
        pump();
    }
    // Picks the wParam of each SysCommand the journal holds for w, in order. Tests clear the
    // journal before the action, so that commands from earlier steps are not counted.
    std::vector<plat::WParam> sysCommands(plat::Window w) {
        std::vector<plat::WParam> out;
        for (const Entry& e : journal()) {
            if (e.window == w && e.message == plat::Msg::SysCommand)
                out.push_back(e.w);
        }
        return out;
    }
};

} // namespace

TEST_F(NonClient, EachPartIsFoundWhereTheMetricsPutIt) {
    plat::Window w = make(
        "w", plat::Style::Visible | frame | boxes | plat::Style::VScroll | plat::Style::HScroll,
        {100, 50, 300, 200});
    plat::Menu bar = plat::createMenu();
    plat::MenuItemInfo item;
    item.mask = plat::MenuMask::All;
    item.text = "&Game";
    item.id = 1;
    plat::appendMenuItem(bar, item);
    // The bar takes a row away from the client area, so the rectangles below are read after it is
    // attached.
    plat::setMenu(w, bar);
    const int b = plat::Metric::ThickFrame;
    const int cap = plat::Metric::Caption;
    plat::Rect wr = plat::windowRect(w);
    plat::Point client = plat::clientToScreen(w, {0, 0});
    // Client coordinates start at 0,0, so cr.right and cr.bottom serve below as the client area's
    // width and height.
    plat::Rect cr = plat::clientRect(w);
    // The client starts below the frame, the caption and the menu bar.
    EXPECT_EQ(client.x, wr.left + b);
    EXPECT_EQ(client.y, wr.top + b + cap + plat::Metric::MenuBar);
    // Right and bottom edges are exclusive, hence the -1 for the last pixel inside. The caption
    // boxes are counted inwards from the right frame: a gap of 2, a close box 16 wide, another gap
    // of 2, then the maximise and minimise boxes side by side, 16 wide each. The probe for
    // maximise is therefore 2 + 16 + 2 + 6 = 26 pixels in from the frame, and the one for minimise
    // 42.
    const struct {
        plat::Point at;
        plat::LResult expect;
    } cases[] = {
        {{wr.left + 1, wr.top + 60}, plat::Hit::Left},
        {{wr.left + 1, wr.top + 1}, plat::Hit::TopLeft},
        {{wr.right - 1, wr.bottom - 1}, plat::Hit::BottomRight},
        {{wr.left + 100, wr.top + b + cap / 2}, plat::Hit::Caption},
        {{wr.left + b + 6, wr.top + b + cap / 2}, plat::Hit::SysMenu},
        {{wr.right - b - 6, wr.top + b + cap / 2}, plat::Hit::Close},
        {{wr.right - b - 2 - 16 - 2 - 6, wr.top + b + cap / 2}, plat::Hit::MaxButton},
        {{wr.right - b - 2 - 16 - 2 - 16 - 6, wr.top + b + cap / 2}, plat::Hit::MinButton},
        {{wr.left + 20, client.y - 5}, plat::Hit::Menu},
        {{client.x + 10, client.y + 10}, plat::Hit::Client},
        {{client.x + cr.right + 5, client.y + 10}, plat::Hit::VScroll},
        {{client.x + 10, client.y + cr.bottom + 5}, plat::Hit::HScroll},
        {{wr.right + 5, wr.top + 5}, plat::Hit::Nowhere},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit(w, c.at), c.expect) << c.at.x << "," << c.at.y;
    pump();
    const plat::Framebuffer& fb = plat::composeDesktop();
    // The picture is for looking at by eye; no check below depends on it.
    plat::writePng("nonclient_parts.png", fb.pixels.data(), fb.width, fb.height, fb.width);
    // Client area, scroll bar and frame must add up to the window's edge exactly, with no gap or
    // overlap on either axis.
    EXPECT_EQ(client.x + cr.right + plat::Metric::ScrollBar + b, wr.right);
    EXPECT_EQ(client.y + cr.bottom + plat::Metric::ScrollBar + b, wr.bottom);
}

TEST_F(NonClient, CaptionButtonsActWhenReleasedOverThem) {
    plat::Window w =
        make("w", plat::Style::Visible | frame | boxes, {100, 50, 300, 200}, nullptr, "Plain");
    pump();
    plat::Rect wr = plat::windowRect(w);
    const int y = wr.top + plat::Metric::ThickFrame + plat::Metric::Caption / 2;
    // 26 pixels in from the right frame, which is 6 pixels inside the maximise box.
    plat::Point maxBox{wr.right - plat::Metric::ThickFrame - 2 - 16 - 2 - 6, y};
    journal().clear();
    click(maxBox);
    EXPECT_TRUE(plat::isZoomed(w));
    // Exactly one command shows that the click acts through SysCommand, and that press and release
    // do not each send one.
    EXPECT_EQ(sysCommands(w), std::vector<plat::WParam>{plat::SysCmd::Maximize});
    // Maximised, the same box restores.
    wr = plat::windowRect(w);
    // Maximising moved the window's edges, so the caption's height on screen is worked out afresh.
    const int my = wr.top + plat::Metric::ThickFrame + plat::Metric::Caption / 2;
    click({wr.right - plat::Metric::ThickFrame - 2 - 16 - 2 - 6, my});
    EXPECT_FALSE(plat::isZoomed(w));
    // A press that is let go elsewhere does nothing.
    journal().clear();
    wr = plat::windowRect(w);
    // The y from before maximising is used again, which relies on restoring having put the window
    // back where it was.
    plat::Point closeBox{wr.right - plat::Metric::ThickFrame - 6, y};
    backend.injectScreenButton(plat::MouseButton::Left, true, closeBox);
    // The release lands on the caption, outside the close box, so the press must be forgotten
    // without a command.
    backend.injectScreenButton(plat::MouseButton::Left, false, {wr.left + 100, y});
    pump();
    EXPECT_TRUE(sysCommands(w).empty());
    EXPECT_TRUE(plat::isWindow(w));
    click(closeBox);
    EXPECT_FALSE(plat::isWindow(w));
}

TEST_F(NonClient, AClassWithoutCloseHasNoCloseBox) {
    plat::Window w = make("w", plat::Style::Visible | frame | plat::Style::SysMenu,
                          {100, 50, 300, 200}, nullptr, "NoClose");
    plat::Rect wr = plat::windowRect(w);
    // The style asks for SysMenu just as in the other tests, but the class takes the close box
    // away. The spot where it would be must answer as plain caption, so hit testing has to look at
    // the class as well as the style.
    EXPECT_EQ(hit(w, {wr.right - plat::Metric::ThickFrame - 6,
                      wr.top + plat::Metric::ThickFrame + plat::Metric::Caption / 2}),
              plat::Hit::Caption);
}

TEST_F(NonClient, TheCaptionShowsWhetherItsWindowIsActive) {
    plat::Window a = make("a", plat::Style::Visible | frame, {10, 10, 200, 100});
    plat::Window b = make("b", plat::Style::Visible | frame, {300, 10, 200, 100});
    pump();
    // Samples one pixel 2 below the frame and 150 from the left edge, well past the one-letter
    // title. The desktop is composed anew for each sample, so the colour is current.
    auto captionAt = [&](plat::Window w) {
        plat::Rect r = plat::windowRect(w);
        return plat::composeDesktop().at(r.left + 150, r.top + plat::Metric::ThickFrame + 2);
    };
    // A ColorRef and a framebuffer pixel order their channels differently, so the colour is taken
    // apart and repacked with red on top: red 1, green 2, blue 3 gives 0x010203.
    auto xrgb = [](int index) {
        plat::ColorRef c = plat::sysColorBgr(index);
        return (plat::redOf(c) << 16) | (plat::greenOf(c) << 8) | plat::blueOf(c);
    };
    // The window made last is the active one.
    EXPECT_EQ(captionAt(b), xrgb(plat::SysColorIndex::ActiveCaption));
    EXPECT_EQ(captionAt(a), xrgb(plat::SysColorIndex::InactiveCaption));
    plat::setActiveWindow(a);
    // There is no pump after the activation, so the new colours must not depend on a queued
    // message being dispatched first.
    EXPECT_EQ(captionAt(a), xrgb(plat::SysColorIndex::ActiveCaption));
    EXPECT_EQ(captionAt(b), xrgb(plat::SysColorIndex::InactiveCaption));
}

// ---- The window's own scroll bars ----

TEST_F(NonClient, ScrollSettingsAreKeptWithinTheirRange) {
    plat::Window w =
        make("w", plat::Style::Visible | frame | plat::Style::VScroll, {0, 0, 200, 200});
    // The rows build on each other: a row changes the fields its mask names and the rest stay as
    // the row before left them. With range 0 to 99 and page 10 the last position is 99 - 10 + 1 =
    // 90, so 95 becomes 90. A page of 500 is cut to the 100 units of the range, which leaves 0 as
    // the one possible position. With page 0 the limit is the maximum itself, so 30 in a range of
    // 10 to 20 becomes 20.
    struct Case {
        plat::ScrollInfo set;
        int pos; // answered
        unsigned page;
    } cases[] = {
        {{plat::ScrollMask::All, 0, 99, 10, 50, 0}, 50, 10},
        {{plat::ScrollMask::Pos, 0, 0, 0, 95, 0}, 90, 10}, // max - page + 1
        {{plat::ScrollMask::Pos, 0, 0, 0, -4, 0}, 0, 10},
        {{plat::ScrollMask::Page, 0, 0, 500, 0, 0}, 0, 100}, // the page fits the range
        {{plat::ScrollMask::Range | plat::ScrollMask::Page | plat::ScrollMask::Pos, 10, 20, 0, 30,
          0},
         20,
         0},
    };
    for (const Case& c : cases) {
        // The call answers the position after clamping, and reading it back must give the same.
        EXPECT_EQ(plat::setScrollInfo(w, plat::ScrollBarKind::Vert, c.set, true), c.pos);
        plat::ScrollInfo got;
        got.mask = plat::ScrollMask::All;
        ASSERT_TRUE(plat::scrollInfo(w, plat::ScrollBarKind::Vert, got));
        EXPECT_EQ(got.pos, c.pos);
        EXPECT_EQ(got.page, c.page);
    }
    // 7 is no kind of bar. The answer 0 marks the refusal, as the vertical bar stands at 20 and
    // this setting would have given 50.
    EXPECT_EQ(plat::setScrollInfo(w, 7, cases[0].set, true), 0);
    // Showing a bar takes its room from the client area.
    int width = plat::clientRect(w).right;
    // Cleared so that the one Size expected below can come from hiding the bar alone.
    journal().clear();
    ASSERT_TRUE(plat::showScrollBar(w, plat::ScrollBarKind::Vert, false));
    EXPECT_EQ(plat::clientRect(w).right, width + plat::Metric::ScrollBar);
    EXPECT_EQ(lines({plat::Msg::Size}), std::vector<std::string>{"w Size"});
    EXPECT_FALSE(plat::windowStyle(w) & plat::Style::VScroll);
}

TEST_F(NonClient, ArrowsAndTheThumbTellTheWindowWithoutAControl) {
    plat::Window w =
        make("w", plat::Style::Visible | frame | plat::Style::VScroll, {0, 0, 200, 240});
    plat::ScrollInfo si{plat::ScrollMask::All, 0, 99, 20, 0, 0};
    plat::setScrollInfo(w, plat::ScrollBarKind::Vert, si, true);
    std::vector<std::pair<unsigned, unsigned>> got;
    // This hook just watches. It returns false so that the normal handling still runs, since that
    // is what turns mouse input on the bar into VScroll messages.
    override_() = [&](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam lp,
                      plat::LResult&) {
        if (m == plat::Msg::VScroll) {
            // A scroll bar control would put its handle in lParam; a window's own bar has none.
            // The low word of wParam is the scroll code, the high word the thumb position.
            EXPECT_EQ(lp, 0);
            got.emplace_back(static_cast<unsigned>(wp & 0xFFFF), static_cast<unsigned>(wp >> 16));
        }
        return false;
    };
    plat::Point client = plat::clientToScreen(w, {0, 0});
    plat::Rect cr = plat::clientRect(w);
    const int x = client.x + cr.right + plat::Metric::ScrollBar / 2;
    // The down arrow at the bar's foot.
    click({x, client.y + cr.bottom - 4});
    using C = std::pair<unsigned, unsigned>;
    EXPECT_EQ(got,
              (std::vector<C>{{plat::ScrollCode::LineDown, 0}, {plat::ScrollCode::EndScroll, 0}}));
    // The thumb, dragged down the trough, reports its track and final position.
    got.clear();
    // At position 0 the thumb sits right under the up arrow, which is one ScrollBar metric high; 2
    // more pixels land inside it.
    const int thumbTop = client.y + plat::Metric::ScrollBar + 2;
    backend.injectScreenButton(plat::MouseButton::Left, true, {x, thumbTop});
    backend.injectScreenMove({x, thumbTop + 40});
    backend.injectScreenMove({x, thumbTop + 80});
    backend.injectScreenButton(plat::MouseButton::Left, false, {x, thumbTop + 80});
    pump();
    override_() = nullptr;
    // Two moves give at least two tracks, then come ThumbPosition and EndScroll. The bound allows
    // for further tracks and keeps the indexing from the end valid.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].first, plat::ScrollCode::ThumbTrack);
    EXPECT_GT(got[1].second, got[0].second);
    EXPECT_EQ(got[got.size() - 2].first, plat::ScrollCode::ThumbPosition);
    // The final position must be the last one tracked, so a window that follows the tracks does
    // not jump on release.
    EXPECT_EQ(got[got.size() - 2].second, got[got.size() - 3].second);
    EXPECT_EQ(got.back().first, plat::ScrollCode::EndScroll);
    // A disabled arrow does nothing.
    got.clear();
    override_() = [&](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam,
                      plat::LResult&) {
        if (m == plat::Msg::VScroll)
            got.emplace_back(static_cast<unsigned>(wp & 0xFFFF), 0);
        return false;
    };
    // The flag covers the right or the down arrow; on a vertical bar it is the down arrow. The
    // click below must not even produce an EndScroll.
    plat::enableScrollBar(w, plat::ScrollBarKind::Vert, plat::ScrollArrows::DisableRightDown);
    click({x, client.y + cr.bottom - 4});
    EXPECT_TRUE(got.empty());
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns.
    override_() = nullptr;
}

TEST_F(NonClient, AHeldArrowRepeatsUntilLetGo) {
    plat::Window w =
        make("w", plat::Style::Visible | frame | plat::Style::VScroll, {0, 0, 200, 240});
    plat::ScrollInfo si{plat::ScrollMask::All, 0, 99, 20, 50, 0};
    plat::setScrollInfo(w, plat::ScrollBarKind::Vert, si, true);
    int ups = 0;
    override_() = [&](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam,
                      plat::LResult&) {
        if (m == plat::Msg::VScroll && (wp & 0xFFFF) == plat::ScrollCode::LineUp)
            ++ups;
        return false;
    };
    plat::Point client = plat::clientToScreen(w, {0, 0});
    plat::Rect cr = plat::clientRect(w);
    plat::Point up{client.x + cr.right + plat::Metric::ScrollBar / 2, client.y + 4};
    backend.injectScreenButton(plat::MouseButton::Left, true, up);
    // Let go after 400 ms to the first repeat and 50 ms for each after it.
    plat::InputEvent release;
    release.kind = plat::InputKind::ButtonUp;
    release.button = plat::MouseButton::Left;
    release.point = up;
    // The release comes 660 ms after the press on the backend's clock. Steps fall at 0, 400, 450,
    // 500, 550, 600 and 650 ms, seven in all. The extra 10 ms puts the release clearly between two
    // repeats, so the count does not hang on which is handled first at a tie.
    backend.inject(release, backend.now() + 400 + 5 * 50 + 10);
    pump();
    override_() = nullptr;
    EXPECT_EQ(ups, 1 + 1 + 5);
}

TEST_F(NonClient, AChildsOwnScrollBarIsDrawnAndWorksInsideItsParent) {
    plat::Window top = make("top", plat::Style::Visible | frame, {0, 0, 300, 260});
    plat::Window list =
        make("list",
             plat::Style::Child | plat::Style::Visible | plat::Style::Border | plat::Style::VScroll,
             {20, 20, 150, 120}, top);
    plat::ScrollInfo si{plat::ScrollMask::All, 0, 49, 10, 0, 0};
    plat::setScrollInfo(list, plat::ScrollBarKind::Vert, si, true);
    pump();
    plat::Point client = plat::clientToScreen(list, {0, 0});
    plat::Rect cr = plat::clientRect(list);
    const int x = client.x + cr.right + plat::Metric::ScrollBar / 2;
    // The bar's arrow is drawn in the button face over the parent's client area.
    auto xrgb = [](int index) {
        plat::ColorRef c = plat::sysColorBgr(index);
        return (plat::redOf(c) << 16) | (plat::greenOf(c) << 8) | plat::blueOf(c);
    };
    // The sample is 5 pixels left of the bar's middle and near its top, to stay clear of the
    // arrow's glyph.
    EXPECT_EQ(plat::composeDesktop().at(x - 5, client.y + 3), xrgb(plat::SysColorIndex::BtnFace));
    EXPECT_EQ(hit(list, {x, client.y + 40}), plat::Hit::VScroll);
    std::vector<unsigned> codes;
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam wp, plat::LParam,
                      plat::LResult&) {
        // The hook is shared by all windows of the test, so messages are filtered to the child.
        if (w == list && m == plat::Msg::VScroll)
            codes.push_back(static_cast<unsigned>(wp & 0xFFFF));
        return false;
    };
    // A page of 10 in a range of 50 makes the thumb about a fifth of the trough, and position 0
    // keeps it at the top. A point 30 pixels above the foot is therefore below the thumb yet above
    // the down arrow.
    click({x, client.y + cr.bottom - 30}); // the trough below the thumb
    override_() = nullptr;
    EXPECT_EQ(codes,
              (std::vector<unsigned>{plat::ScrollCode::PageDown, plat::ScrollCode::EndScroll}));
}
