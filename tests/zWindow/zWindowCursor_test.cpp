// Cursors of the client area, cursor tracking and the click on a window behind a modal one.
#include <gtest/gtest.h>

#include "plat/input.h"
#include "WindowFixture.h"

namespace {

using Cursor = WindowTest;

plat::LParam setCursorParam(plat::LResult hit, std::uint32_t mouseMessage) {
    return static_cast<plat::LParam>((mouseMessage << 16) |
                                     (static_cast<std::uint32_t>(hit) & 0xFFFF));
}

TEST_F(Cursor, SystemCursorsAreShownAndCodesOutsideTheRangeRefused) {
    struct Case {
        int code;
        plat::Cursor shown;
    } cases[] = {
        {zWindow::CUR_WAIT, plat::Cursor::Wait},   {zWindow::CUR_IBEAM, plat::Cursor::IBeam},
        {zWindow::CUR_ARROW, plat::Cursor::Arrow}, {zWindow::CUR_CROSS, plat::Cursor::Cross},
        {zWindow::CUR_NO, plat::Cursor::No},       {zWindow::CUR_NONE, plat::Cursor::None},
    };
    auto* w = new Probe;
    for (const Case& c : cases) {
        backend.setCursor(plat::Cursor::Hand);
        EXPECT_TRUE(w->setSysCursor(static_cast<zWindow::SYSCURSOR>(c.code)));
        EXPECT_EQ(backend.cursor(), c.shown) << c.code;
        bool system = false;
        EXPECT_EQ(w->getCursor(system), c.code);
        EXPECT_TRUE(system);
    }
    EXPECT_FALSE(w->setSysCursor(static_cast<zWindow::SYSCURSOR>(6)));
    bool system = false;
    EXPECT_EQ(w->getCursor(system), zWindow::CUR_NONE);
}

TEST_F(Cursor, TheClientAreaShowsTheWindowsOwnCursor) {
    auto* w = new Probe;
    bool system = false;
    EXPECT_EQ(w->getCursor(system), zWindow::CUR_ARROW); // the default: the system arrow
    EXPECT_TRUE(system);
    w->setSysCursor(zWindow::CUR_CROSS);
    backend.setCursor(plat::Cursor::Arrow);
    EXPECT_EQ(send(w, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(w)),
                   setCursorParam(plat::Hit::Client, plat::Msg::MouseMove)),
              1);
    EXPECT_EQ(backend.cursor(), plat::Cursor::Cross);

    // A resource cursor from the window's module.
    w->setCursor(42);
    EXPECT_EQ(w->getCursor(system), 42);
    EXPECT_FALSE(system);
    backend.setCursor(plat::Cursor::Arrow);
    send(w, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(w)),
         setCursorParam(plat::Hit::Client, plat::Msg::MouseMove));
    EXPECT_EQ(backend.cursorId(), 42);

    // Outside the client area the default handling decides.
    w->setSysCursor(zWindow::CUR_WAIT);
    backend.setCursor(plat::Cursor::Hand);
    send(w, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(w)),
         setCursorParam(plat::Hit::Caption, plat::Msg::MouseMove));
    EXPECT_EQ(backend.cursor(), plat::Cursor::Arrow);
}

TEST_F(Cursor, AWindowWithoutACursorOfItsOwnLeavesItToTheDefault) {
    auto* w = new Probe;
    w->setCursor(0); // resource id 0: no cursor of its own
    backend.setCursor(plat::Cursor::Hand);
    // The class cursor, the arrow, comes from the default handling.
    EXPECT_EQ(send(w, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(w)),
                   setCursorParam(plat::Hit::Client, plat::Msg::MouseMove)),
              1);
    EXPECT_EQ(backend.cursor(), plat::Cursor::Arrow);
}

TEST_F(Cursor, TrackersHearOfEveryCursorUpdateUntilTheyGo) {
    auto* under = new Probe;
    auto* first = new Probe;
    auto* second = new Probe;
    EXPECT_TRUE(first->setTrackCursor(true));
    EXPECT_FALSE(first->setTrackCursor(true));
    EXPECT_TRUE(second->setTrackCursor(true));
    auto update = [&] {
        send(under, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(under)),
             setCursorParam(plat::Hit::Client, plat::Msg::MouseMove));
    };
    update();
    EXPECT_EQ(first->trackedUnder, (std::vector<zWindow*>{under}));
    EXPECT_EQ(second->trackedUnder, (std::vector<zWindow*>{under}));
    EXPECT_TRUE(second->setTrackCursor(false));
    EXPECT_FALSE(second->setTrackCursor(false));
    update();
    EXPECT_EQ(second->trackedUnder.size(), 1u);
    EXPECT_EQ(first->trackedUnder.size(), 2u);

    // A tracker whose window is destroyed leaves the list with it: the next update calls
    // only live windows (a stale entry would be a call on a deleted object).
    EXPECT_TRUE(second->setTrackCursor(true));
    first->destroy();
    pump();
    update();
    EXPECT_EQ(second->trackedUnder.size(), 2u);
    delete second;
    update();
}

TEST_F(Cursor, AClickBehindAModalWindowBringsItForward) {
    auto* owner = new Probe(nullptr, plat::Style::Visible);
    auto* plain = new Probe(nullptr, plat::Style::Visible | plat::Style::DlgFrame);
    auto* modal =
        new Probe(nullptr, plat::Style::Visible | plat::Style::DlgFrame | plat::Style::ModalFrame);
    plat::setActiveWindow(nativeOf(plain));
    auto click = [&](std::uint32_t message) {
        return send(owner, plat::Msg::SetCursor, reinterpret_cast<plat::WParam>(nativeOf(owner)),
                    setCursorParam(plat::Hit::Error, message));
    };
    EXPECT_EQ(click(plat::Msg::MouseMove), 0);
    EXPECT_EQ(plat::activeWindow(), nativeOf(plain));
    EXPECT_EQ(click(plat::Msg::LButtonDown), 1);
    EXPECT_EQ(plat::activeWindow(), nativeOf(modal));
    // Already active: nothing more to do, and the default handling answers.
    EXPECT_EQ(click(plat::Msg::LButtonDown), 0);
    EXPECT_EQ(plat::activeWindow(), nativeOf(modal));
}

} // namespace
