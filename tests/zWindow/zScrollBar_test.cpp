// The scroll-bar wrapper: it moves itself on the user's steps, then the parent hears of them.
#include "plat/controls.h"
#include "plat/scrollbar.h"
#include "WindowFixture.h"
#include "zScrollBar.h"

namespace {

class ScrollBar : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
        bar = new zScrollBar(parent, zRect(10, 10, 26, 150), false, 7, true, false, false);
        bar->setMinMax(0, 100, false);
        bar->setPage(10, false);
    }
    // The parent's notification of the bar as the window procedure delivers it.
    void notify(plat::WParam code, int position = 0) {
        parent->record.clear();
        send(parent, plat::Msg::VScroll, code | static_cast<plat::WParam>(position) << 16,
             reinterpret_cast<plat::LParam>(nativeOf(bar)));
    }
    Probe* parent = nullptr;
    zScrollBar* bar = nullptr;
};

} // namespace

TEST_F(ScrollBar, BothWaysRoundABarIsAControl) {
    auto* across = new zScrollBar(parent, zRect(40, 10, 200, 26), true, 8, true, false, true);
    across->setMinMax(0, 50, true);
    across->setScrollPos(20, true);
    bar->setScrollPos(20, true);
    EXPECT_EQ(across->getScrollPos(), 20);
    EXPECT_EQ(bar->getScrollPos(), 20);
    EXPECT_TRUE(across->isHorizontal());
    EXPECT_FALSE(bar->isHorizontal());
    EXPECT_TRUE(across->isControl());
    EXPECT_TRUE(plat::windowExStyle(nativeOf(across)) & plat::ExStyle::ClientEdge);
    EXPECT_EQ(across->getMax(), 50);
    EXPECT_EQ(bar->getPage(), 10);
    // A wrapped dialog item reads its direction from its style.
    for (auto [style, horizontal] : {std::pair{plat::ScrollBarStyle::Vert, false},
                                     std::pair{plat::ScrollBarStyle::Horz, true}}) {
        plat::CreateParams p;
        p.className = "scrollbar";
        p.style = style | plat::Style::Child | plat::Style::Visible;
        p.x = 250;
        p.y = 10;
        p.width = 16;
        p.height = 100;
        p.parent = nativeOf(parent);
        p.id = 9;
        plat::Window item = plat::createWindow(p);
        auto* wrapped = new zScrollBar(parent, 9);
        EXPECT_EQ(wrapped->isHorizontal(), horizontal);
        EXPECT_TRUE(wrapped->isControl());
        plat::destroyWindow(item); // the wrapper goes with it
    }
}

TEST_F(ScrollBar, TheBarMovesBeforeTheParentHears) {
    struct Case {
        int startPos;
        plat::WParam code;
        int endPos;
        std::string heard;
    };
    const Case cases[] = {
        {50, plat::ScrollCode::LineUp, 49, "vscroll 640 0"},
        {0, plat::ScrollCode::LineUp, 0, "vscroll 640 0"},
        {50, plat::ScrollCode::LineDown, 51, "vscroll 641 0"},
        {50, plat::ScrollCode::PageUp, 40, "vscroll 642 0"},
        {5, plat::ScrollCode::PageUp, 0, "vscroll 642 0"},
        {50, plat::ScrollCode::PageDown, 60, "vscroll 643 0"},
        // Near the end a page stops at the highest position; there it stays, and the parent
        // is still told.
        {85, plat::ScrollCode::PageDown, 91, "vscroll 643 0"},
        {91, plat::ScrollCode::PageDown, 91, "vscroll 643 0"},
        {50, plat::ScrollCode::EndScroll, 50, "vscroll 646 0"},
    };
    for (const Case& c : cases) {
        bar->setScrollPos(c.startPos, false);
        notify(c.code);
        EXPECT_EQ(bar->getScrollPos(), c.endPos) << c.startPos << " " << c.code;
        EXPECT_EQ(parent->record, std::vector<std::string>{c.heard}) << c.code;
        EXPECT_EQ(parent->scrolledWith, bar);
    }
    // Top and bottom are dropped.
    notify(plat::ScrollCode::Top);
    EXPECT_TRUE(parent->record.empty());
}

TEST_F(ScrollBar, ADroppedThumbTakesTheTrackedPosition) {
    plat::Window h = nativeOf(bar);
    plat::Rect r = plat::clientRect(h);
    // Drag the thumb to the bottom with the mouse; the bar follows when it is let go.
    parent->record.clear();
    backend.injectButton(h, plat::MouseButton::Left, true, plat::Point{8, 20});
    backend.injectMove(h, plat::Point{8, r.bottom + 200});
    backend.injectButton(h, plat::MouseButton::Left, false, plat::Point{8, r.bottom + 200});
    pump();
    EXPECT_EQ(bar->getScrollPos(), 91);
    // While the thumb was tracked the bar stayed where it was; it moved when the thumb was let
    // go, before the parent heard of it.
    EXPECT_EQ(parent->record,
              (std::vector<std::string>{"vscroll 645 91", "vscroll 644 91", "vscroll 646 0"}));
}

TEST_F(ScrollBar, AWindowsOwnBarIsWrappedToo) {
    auto* framed =
        new Probe(nullptr, plat::Style::Visible | plat::Style::VScroll, 0, zRect(0, 0, 200, 150));
    auto* own = new zScrollBar(framed, false);
    EXPECT_EQ(framed->getVScroll(), own);
    EXPECT_FALSE(own->isControl());
    own->setMinMax(0, 20, false);
    own->setPage(5, false);
    own->setScrollPos(3, true);
    EXPECT_EQ(own->getScrollPos(), 3);
    // The window's own bar reports with no control; the wrapper moves the bar first.
    framed->record.clear();
    send(framed, plat::Msg::VScroll, plat::ScrollCode::LineDown, 0);
    EXPECT_EQ(own->getScrollPos(), 4);
    EXPECT_EQ(framed->record, std::vector<std::string>{"vscroll 641 0"});
    EXPECT_EQ(framed->scrolledWith, own);
    // Its replacement deletes it (the sanitizer sees to it that nothing leaks).
    framed->setScroller(new zScrollBar(framed, false));
    EXPECT_NE(framed->getVScroll(), own);
}

TEST_F(ScrollBar, ArrowsAreEnabledInPairs) {
    struct Case {
        bool first, second;
        plat::WParam expectedCode; // what a click on the lower arrow says, if anything
    };
    bar->setScrollPos(50, false);
    plat::Window h = nativeOf(bar);
    plat::Rect r = plat::clientRect(h);
    for (auto [first, second] :
         {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        bar->enableArrows(first, second);
        parent->record.clear();
        backend.advance(600);
        backend.injectButton(h, plat::MouseButton::Left, true, plat::Point{8, r.bottom - 4});
        backend.injectButton(h, plat::MouseButton::Left, false, plat::Point{8, r.bottom - 4});
        backend.injectButton(h, plat::MouseButton::Left, true, plat::Point{8, 4});
        backend.injectButton(h, plat::MouseButton::Left, false, plat::Point{8, 4});
        pump();
        bool sawDown = std::find(parent->record.begin(), parent->record.end(), "vscroll 641 0") !=
                       parent->record.end();
        bool sawUp = std::find(parent->record.begin(), parent->record.end(), "vscroll 640 0") !=
                     parent->record.end();
        EXPECT_EQ(sawUp, first) << first << second;
        EXPECT_EQ(sawDown, second) << first << second;
    }
    bar->setVisible(false);
    EXPECT_FALSE(plat::isWindowVisible(h));
}
