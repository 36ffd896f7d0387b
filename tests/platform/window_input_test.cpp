// Mouse and key routing, the keyboard layout, focus, activation, capture and cursors.
#include <algorithm>

#include "wm_fixture.h"

using namespace wmtest;
using Strings = std::vector<std::string>;

namespace {

// Events injected into the backend wait until pump() or a direct peek takes them, so a test queues
// its input, pumps and then reads the journal. SetUp leaves top active, child inside it and the
// journal empty, so the entries a test finds stem from what it did itself.
class Input : public Wm {
protected:
    // A framed top-level window at (100, 100) with a child at (20, 20) of its client area.
    void SetUp() override {
        Wm::SetUp();
        top = make("top", plat::Style::Visible | frame, {100, 100, 300, 200}, nullptr, "Dbl");
        child = make("child", plat::Style::Child | plat::Style::Visible, {20, 20, 50, 40}, top,
                     "Dbl", 7);
        pump();
        journal().clear();
    }
    plat::Point onScreen(plat::Window w, plat::Point client) {
        return plat::clientToScreen(w, client);
    }
    // The client point of the last entry with this message.
    plat::Point lastPoint(std::uint32_t message) {
        // Searches from the end for the newest entry. The halves are cast to signed 16-bit values
        // because a window with the capture also gets points left of or above its client area,
        // which are negative.
        for (auto it = journal().rbegin(); it != journal().rend(); ++it) {
            if (it->message == message)
                return {static_cast<std::int16_t>(it->l & 0xFFFF),
                        static_cast<std::int16_t>((it->l >> 16) & 0xFFFF)};
        }
        ADD_FAILURE() << "no message " << message;
        return {};
    }
    // The result points into the journal and is null when nothing matches; it must not be used
    // after the journal is cleared.
    const Entry* last(std::uint32_t message) {
        for (auto it = journal().rbegin(); it != journal().rend(); ++it) {
            if (it->message == message)
                return &*it;
        }
        return nullptr;
    }
    plat::Window top = nullptr;
    plat::Window child = nullptr;
};

// lines() keeps only the messages in such a set, so a comparison made with it says nothing about
// others, such as hit tests or the right button's release.
const std::set<std::uint32_t> mouse = {
    plat::Msg::SetCursor,   plat::Msg::MouseMove,     plat::Msg::LButtonDown,
    plat::Msg::LButtonUp,   plat::Msg::LButtonDblClk, plat::Msg::RButtonDown,
    plat::Msg::NcMouseMove, plat::Msg::NcLButtonDown,
};

TEST_F(Input, TheMouseGoesToTheDeepestWindowUnderItInClientCoordinates) {
    // child covers (20, 20) to (70, 60) of top's client area, so the second point, (200, 150), is
    // on top alone.
    backend.injectScreenMove(onScreen(child, {5, 6}));
    backend.injectScreenMove(onScreen(top, {200, 150}));
    pump();
    // SetCursor goes to the window under the mouse first, and on up to its parent.
    EXPECT_EQ(lines(mouse), (Strings{"child SetCursor", "top SetCursor", "child MouseMove",
                                     "top SetCursor", "top MouseMove"}));
    // The first SetCursor is the one child got. Its w names the window under the mouse; l packs
    // the hit code in the low half and the message that caused it in the high half.
    const Entry& cursor = *std::find_if(journal().begin(), journal().end(), [](const Entry& e) {
        return e.message == plat::Msg::SetCursor;
    });
    EXPECT_EQ(cursor.w, reinterpret_cast<plat::WParam>(child));
    EXPECT_EQ(cursor.l & 0xFFFF, plat::Hit::Client);
    EXPECT_EQ(cursor.l >> 16, plat::Msg::MouseMove);
    EXPECT_EQ(lastPoint(plat::Msg::MouseMove).x, 200);

    // Over the caption: the non-client message with the hit code and the screen point.
    journal().clear();
    plat::Rect wr = plat::windowRect(top);
    // ThickFrame + 5 skips the sizing border at the top, so the point is on the caption and not on
    // an edge.
    plat::Point caption{wr.left + 50, wr.top + plat::Metric::ThickFrame + 5};
    backend.injectScreenMove(caption);
    pump();
    const Entry* nc = last(plat::Msg::NcMouseMove);
    ASSERT_NE(nc, nullptr);
    EXPECT_EQ(static_cast<plat::LResult>(nc->w), plat::Hit::Caption);
    EXPECT_EQ(nc->l & 0xFFFF, caption.x);
    // One pixel in from the corner is still on the sizing border, so the answer is the corner and
    // not the caption. The point is packed with y in the high half.
    EXPECT_EQ(plat::sendMessage(top, plat::Msg::NcHitTest, 0, (wr.top + 1) << 16 | (wr.left + 1)),
              plat::Hit::TopLeft);
}

TEST_F(Input, CaptureTakesAllMouseInput) {
    plat::setCapture(child);
    EXPECT_EQ(plat::captureWindow(), child);
    backend.injectScreenMove({5, 5}); // far outside, on the desktop
    pump();
    EXPECT_EQ(lines(mouse), (Strings{"child MouseMove"})); // no hit test, no SetCursor
    plat::Point o = onScreen(child, {0, 0});
    // The point is relative to child even out here, so x is negative: child's origin is more than
    // 100 pixels to the right of the mouse.
    EXPECT_EQ(lastPoint(plat::Msg::MouseMove).x, 5 - o.x);

    // Taking it over tells the one that had it; release gives hit testing back.
    journal().clear();
    plat::setCapture(top);
    plat::releaseCapture();
    // Releasing sends CaptureChanged too, so top hears it even though no other window takes over.
    EXPECT_EQ(lines({plat::Msg::CaptureChanged}),
              (Strings{"child CaptureChanged", "top CaptureChanged"}));
    EXPECT_EQ(plat::captureWindow(), nullptr);
    backend.injectScreenMove({5, 5});
    pump();
    EXPECT_TRUE(lines({plat::Msg::MouseMove}).empty()); // over the desktop: nobody hears it
}

TEST_F(Input, DoubleClicksAreMadeOnlyForClassesThatAskAndOnlyCloseInTimeAndPlace) {
    // Stands clear of top, which ends at x = 400, so a press meant for one can't land on the
    // other.
    plat::Window plain = make("plain", plat::Style::Visible, {600, 100, 100, 100});
    pump();
    struct Case {
        plat::Window w;
        std::uint32_t gap; // ms between the presses
        int dx;            // pixels between them
        bool dbl;
    };
    // The limits show in pairs: 4 pixels apart still make a double click and 5 don't, 100 ms do
    // and 600 don't. The last case is quick and exact, so only the window's class can refuse it.
    const Case cases[] = {
        {child, 100, 0, true},  {child, 100, 4, true},  {child, 600, 0, false},
        {child, 100, 5, false}, {plain, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.dx);
        journal().clear();
        backend.advance(1000); // forget earlier presses
        plat::Point p = onScreen(c.w, {10, 10});
        backend.injectScreenButton(plat::MouseButton::Left, true, p);
        backend.injectScreenButton(plat::MouseButton::Left, false, p);
        pump();
        backend.advance(c.gap);
        backend.injectScreenButton(plat::MouseButton::Left, true, {p.x + c.dx, p.y});
        backend.injectScreenButton(plat::MouseButton::Left, false, {p.x + c.dx, p.y});
        pump();
        EXPECT_EQ(last(plat::Msg::LButtonDblClk) != nullptr, c.dbl);
    }
    // A third press after a double click starts afresh.
    journal().clear();
    plat::Point p = onScreen(child, {10, 10});
    // No time passes after the last case, but its presses were on plain, so the first press here
    // has nothing to pair with. The second makes the pair and uses it up, so the third is a plain
    // press again.
    for (int i = 0; i < 3; ++i) {
        backend.injectScreenButton(plat::MouseButton::Left, true, p);
        backend.injectScreenButton(plat::MouseButton::Left, false, p);
    }
    pump();
    EXPECT_EQ(lines({plat::Msg::LButtonDown, plat::Msg::LButtonDblClk}),
              (Strings{"child LButtonDown", "child LButtonDblClk", "child LButtonDown"}));

    // A press in between on another window, or on the frame, breaks the pair.
    plat::Rect wr = plat::windowRect(top);
    for (plat::Point between : {onScreen(plain, {10, 10}), plat::Point{wr.left + 40, wr.top + 8}}) {
        journal().clear();
        backend.advance(1000);
        // All three presses come at the same moment, so the first and third would make a double
        // click if the middle one didn't count.
        for (plat::Point at : {p, between, p}) {
            backend.injectScreenButton(plat::MouseButton::Left, true, at);
            backend.injectScreenButton(plat::MouseButton::Left, false, at);
        }
        pump();
        EXPECT_EQ(last(plat::Msg::LButtonDblClk), nullptr);
    }
}

TEST_F(Input, MouseMessagesCarryTheButtonsAndModifierKeysHeld) {
    plat::Point p = onScreen(child, {10, 10});
    backend.injectKey(nullptr, plat::Key::Shift, true);
    // All input is queued before the pump, yet each message must carry the state at its own place
    // in the order and not the state at the end.
    backend.injectScreenButton(plat::MouseButton::Right, true, p);
    backend.injectScreenButton(plat::MouseButton::Left, true, p);
    backend.injectScreenMove(p);
    backend.injectKey(nullptr, plat::Key::Shift, false);
    backend.injectKey(nullptr, plat::Key::Control, true);
    backend.injectScreenButton(plat::MouseButton::Left, false, p);
    pump();
    namespace K = plat::MouseKey;
    EXPECT_EQ(last(plat::Msg::MouseMove)->w, K::LButton | K::RButton | K::Shift);
    // The left button's own bit is gone from its release, and Shift has given way to Control.
    EXPECT_EQ(last(plat::Msg::LButtonUp)->w, K::RButton | K::Control);
}

TEST_F(Input, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow) {
    const std::set<std::uint32_t> keys = {plat::Msg::KeyDown, plat::Msg::SysKeyDown,
                                          plat::Msg::Char, plat::Msg::SysChar};
    plat::setFocus(child);
    backend.injectKey(nullptr, 'A', true);
    backend.injectKey(nullptr, 'A', false);
    pump();
    EXPECT_EQ(lines(keys), (Strings{"child KeyDown", "child Char"}));

    journal().clear();
    plat::setFocus(nullptr);
    // With no focus window the key goes to the active top level as a system key, though Alt isn't
    // held.
    backend.injectKey(nullptr, plat::Key::Tab, true);
    backend.injectKey(nullptr, plat::Key::Tab, false);
    pump();
    EXPECT_EQ(lines(keys), (Strings{"top SysKeyDown", "top SysChar"}));

    // With Alt held, a key is a system key with the Alt flag.
    journal().clear();
    plat::setFocus(child);
    backend.injectKey(nullptr, plat::Key::Menu, true);
    backend.injectKey(nullptr, 'X', true);
    pump();
    // Alt itself is the first system key down and makes no character; X is the second and brings
    // the SysChar.
    EXPECT_EQ(lines(keys), (Strings{"child SysKeyDown", "child SysKeyDown", "child SysChar"}));
    EXPECT_TRUE(last(plat::Msg::SysKeyDown)->l & plat::KeyFlag::AltDown);
    EXPECT_EQ(last(plat::Msg::SysChar)->w, static_cast<plat::WParam>('x'));
    EXPECT_TRUE(plat::isKeyDown(plat::Key::Menu));

    // F10 is a system key by itself, without the Alt flag.
    backend.injectKey(nullptr, plat::Key::Menu, false);
    pump();
    journal().clear();
    backend.injectKey(nullptr, plat::Key::F10, true);
    pump();
    EXPECT_EQ(lines(keys), (Strings{"child SysKeyDown"}));
    EXPECT_FALSE(last(plat::Msg::SysKeyDown)->l & plat::KeyFlag::AltDown);

    // Text typed with no key of its own goes to the focus as a character.
    journal().clear();
    plat::InputEvent text;
    text.kind = plat::InputKind::Text;
    text.character = 0xE9;
    backend.inject(text, backend.now());
    pump();
    EXPECT_EQ(lines(keys), (Strings{"child Char"}));
    EXPECT_EQ(last(plat::Msg::Char)->w, 0xE9u);
}

TEST_F(Input, TheCloseButtonAsksTheActiveWindowAndAQuitRequestEndsTheLoop) {
    auto request = [&](plat::InputKind kind) {
        plat::InputEvent e;
        e.kind = kind;
        backend.inject(e, backend.now());
    };
    plat::Window other = make("other", plat::Style::Visible | frame, {500, 100, 200, 100});
    plat::setActiveWindow(other);
    journal().clear();
    request(plat::InputKind::Close);
    pump();
    EXPECT_EQ(lines({plat::Msg::Close}), (Strings{"other Close"}));
    EXPECT_FALSE(plat::isWindow(other)); // the default closes it; a window may refuse
    EXPECT_TRUE(plat::isWindow(top));

    // With nothing active nobody is asked, and closing is no quit.
    plat::setActiveWindow(nullptr);
    ASSERT_EQ(plat::activeWindow(), nullptr);
    journal().clear();
    request(plat::InputKind::Close);
    pump();
    EXPECT_EQ(lines({plat::Msg::Close}), Strings{});
    plat::Message m;
    // The filter lets only Quit through and NoRemove leaves it in place, so this look takes
    // nothing from the queue.
    EXPECT_FALSE(
        plat::peekMessage(m, plat::Peek::NoRemove, {nullptr, plat::Msg::Quit, plat::Msg::Quit}));

    // A quit request comes out after the input before it.
    plat::setFocus(child);
    backend.injectKey(nullptr, 'A', true);
    request(plat::InputKind::Quit);
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::KeyDown);
    // getMessage gives false for Quit but still fills in m, so a loop ends on the result and can
    // read the exit code afterwards.
    EXPECT_FALSE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::Quit);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(Input, TheLayoutTurnsKeyDownsIntoCharacters) {
    namespace K = plat::Key;
    struct Case {
        std::vector<std::uint32_t> held;
        std::uint32_t vk;
        std::uint32_t expect; // 0: no character
    };
    // Control with a letter gives its place in the alphabet: C is 3 and X is 24. Shift makes no
    // difference to that, as the A case shows by giving 1. Control with a digit gives nothing, and
    // neither do F1 and Left.
    const Case cases[] = {
        {{}, 'Q', 'q'},
        {{K::Shift}, 'Q', 'Q'},
        {{K::Control}, 'C', 3},
        {{K::Control}, 'X', 24},
        {{K::Control, K::Shift}, 'A', 1},
        {{}, K::Escape, 27},
        {{}, K::Return, 13},
        {{}, K::Tab, 9},
        {{}, K::Back, 8},
        {{K::Shift}, '1', '!'},
        {{}, K::Numpad0 + 1, '1'},
        {{K::Shift}, K::Quote, '"'},
        {{}, K::Minus, '-'},
        {{K::Control}, '1', 0},
        {{}, K::F1, 0},
        {{}, K::Left, 0},
    };
    plat::setFocus(child);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk);
        journal().clear();
        // Held keys go down before the key and up after it, so no modifier leaks into the next
        // case.
        for (auto h : c.held)
            backend.injectKey(nullptr, h, true);
        backend.injectKey(nullptr, c.vk, true);
        backend.injectKey(nullptr, c.vk, false);
        for (auto h : c.held)
            backend.injectKey(nullptr, h, false);
        pump();
        const Entry* ch = last(plat::Msg::Char);
        if (c.expect == 0) {
            EXPECT_EQ(ch, nullptr);
        } else {
            ASSERT_NE(ch, nullptr);
            EXPECT_EQ(ch->w, c.expect);
        }
    }
    // Caps Lock toggles, and Shift turns it around.
    journal().clear();
    // Caps Lock is pressed and let go once, so it stays on. The first A then types a capital;
    // Shift is left down for the second, which types a small letter.
    for (std::uint32_t vk : {K::Capital, std::uint32_t{'A'}, K::Shift, std::uint32_t{'A'}}) {
        backend.injectKey(nullptr, vk, true);
        if (vk != K::Shift)
            backend.injectKey(nullptr, vk, false);
    }
    // Shift was held through the loop and has to be let go here for the isKeyDown check below.
    backend.injectKey(nullptr, K::Shift, false);
    pump();
    std::string typed;
    for (const Entry& e : journal()) {
        if (e.message == plat::Msg::Char)
            typed += static_cast<char>(e.w);
    }
    EXPECT_EQ(typed, "Aa");
    EXPECT_TRUE(plat::isKeyToggled(K::Capital));
    EXPECT_FALSE(plat::isKeyDown(K::Shift));
}

TEST_F(Input, TheKeyStateIsThatOfTheMessagesTaken) {
    backend.injectKey(nullptr, plat::Key::Shift, true);
    backend.injectKey(nullptr, plat::Key::Shift, false);
    plat::Message m;
    // Both events are already injected, but the state moves on only as each message is taken.
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_TRUE(plat::isKeyDown(plat::Key::Shift)); // the release is still waiting
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_FALSE(plat::isKeyDown(plat::Key::Shift));

    // A release that no window hears still lets the key go.
    backend.injectKey(nullptr, plat::Key::Control, true);
    pump();
    ASSERT_TRUE(plat::isKeyDown(plat::Key::Control));
    plat::destroyWindow(top);
    backend.injectKey(nullptr, plat::Key::Control, false);
    pump();
    EXPECT_FALSE(plat::isKeyDown(plat::Key::Control));
}

TEST_F(Input, FocusMessagesNameTheOtherWindow) {
    plat::Window other =
        make("other", plat::Style::Child | plat::Style::Visible, {100, 20, 50, 40}, top);
    EXPECT_EQ(plat::setFocus(child), top); // the activated top level had it
    journal().clear();
    EXPECT_EQ(plat::setFocus(other), child);
    EXPECT_EQ(lines({plat::Msg::SetFocus, plat::Msg::KillFocus}),
              (Strings{"child KillFocus", "other SetFocus"}));
    // Indexes 0 and 1 hold only while nothing else is logged between the clear and these two
    // messages. Each names the other window: the loser is told which one gains the focus, the
    // gainer which one lost it.
    EXPECT_EQ(journal()[0].w, reinterpret_cast<plat::WParam>(other));
    EXPECT_EQ(journal()[1].w, reinterpret_cast<plat::WParam>(child));
    journal().clear();
    EXPECT_EQ(plat::setFocus(nullptr), other);
    EXPECT_EQ(lines({plat::Msg::KillFocus}), (Strings{"other KillFocus"}));
    EXPECT_EQ(journal().back().w, 0u);
    // A destroyed window gives the focus up before its Destroy.
    plat::setFocus(other);
    journal().clear();
    plat::destroyWindow(other);
    EXPECT_EQ(lines({plat::Msg::KillFocus, plat::Msg::Destroy}),
              (Strings{"other KillFocus", "other Destroy"}));
    EXPECT_EQ(plat::focusWindow(), nullptr);
}

TEST_F(Input, ActivationTellsBothWindowsAndTheApplicationFollowsTheBackend) {
    // A new visible top level takes the activation, so top isn't the active window when the checks
    // begin.
    plat::Window second = make("second", plat::Style::Visible | frame, {400, 100, 200, 200});
    pump();
    EXPECT_EQ(plat::activeWindow(), second);
    journal().clear();
    EXPECT_EQ(plat::setActiveWindow(child), second); // a child activates its top level
    EXPECT_EQ(plat::activeWindow(), top);
    EXPECT_EQ(lines({plat::Msg::Activate, plat::Msg::SetFocus, plat::Msg::KillFocus}),
              (Strings{"second Activate", "top Activate", "second KillFocus", "top SetFocus"}));
    // Both Activate messages come before the focus moves; in each, l is the other window and w
    // tells whether the receiver gains or loses.
    EXPECT_EQ(journal()[0].w, plat::ActiveState::Inactive);
    EXPECT_EQ(journal()[0].l, reinterpret_cast<plat::LParam>(top));
    EXPECT_EQ(journal()[1].w, plat::ActiveState::Active);
    EXPECT_EQ(journal()[1].l, reinterpret_cast<plat::LParam>(second));
    EXPECT_EQ(plat::relatedWindow(second, plat::Relation::First), top); // raised

    // The backend's window loses the user's focus, then gets it back.
    plat::setFocus(child);
    journal().clear();
    // The focus goes first, then the active window, and then both top-level windows hear
    // ActivateApp, the inactive one too.
    backend.injectAppActivation(false);
    pump();
    EXPECT_FALSE(plat::applicationActive());
    EXPECT_EQ(plat::activeWindow(), nullptr);
    EXPECT_EQ(
        lines({plat::Msg::Activate, plat::Msg::ActivateApp, plat::Msg::KillFocus}),
        (Strings{"child KillFocus", "top Activate", "top ActivateApp", "second ActivateApp"}));
    EXPECT_EQ(last(plat::Msg::ActivateApp)->w, 0u);
    journal().clear();
    backend.injectAppActivation(true);
    pump();
    EXPECT_TRUE(plat::applicationActive());
    // The layer remembers both the active window and the focus within it, so child gets the focus
    // back and not just top.
    EXPECT_EQ(plat::activeWindow(), top);
    EXPECT_EQ(plat::focusWindow(), child);
    EXPECT_EQ(last(plat::Msg::ActivateApp)->w, 1u);

    // Destroying the active window hands activation on.
    plat::destroyWindow(top);
    EXPECT_EQ(plat::activeWindow(), second);
}

// Builds on Wm and not on Input because the activation has to come before the first window.
class Startup : public Wm {};

TEST_F(Startup, TheFirstWindowActivatedHearsOfTheApplicationEvenIfTheBackendHadFocusFirst) {
    backend.injectAppActivation(true); // before any window exists
    pump();
    plat::Window w = make("w", plat::Style::Visible | frame, {100, 100, 100, 100});
    pump();
    EXPECT_EQ(plat::activeWindow(), w);
    // Exactly one line: the window is told once, although the activation arrived before it
    // existed.
    EXPECT_EQ(lines({plat::Msg::ActivateApp}), (Strings{"w ActivateApp"}));
    for (const Entry& e : journal()) {
        if (e.message == plat::Msg::ActivateApp) {
            EXPECT_EQ(e.w, 1u);
        }
    }
    EXPECT_TRUE(plat::applicationActive());
}

TEST_F(Input, AClickOnAWindowDisabledByAModalOneIsAnError) {
    // Placed so that it leaves the click point free: the point is one pixel into child, near the
    // left edge of top, and modal begins only at x = 150.
    plat::Window modal =
        make("modal", plat::Style::Visible | plat::Style::Caption | plat::Style::ModalFrame,
             {150, 150, 100, 80}, top, "Plain");
    // Only top is disabled by this call; a click on child inside it still counts as one on a
    // disabled window.
    plat::enableWindow(top, false);
    pump();
    journal().clear();
    plat::Point p = onScreen(child, {1, 1});
    backend.injectScreenButton(plat::MouseButton::Left, true, p);
    backend.injectScreenButton(plat::MouseButton::Left, false, p);
    pump();
    // The disabled top level hears SetCursor with the error code and the press; nothing else.
    EXPECT_EQ(lines(mouse), (Strings{"top SetCursor", "top SetCursor"}));
    // This is the first of the two, so it belongs to the press. The error code is negative, which
    // is why the half is cast to a signed value.
    const Entry& e = *std::find_if(journal().begin(), journal().end(), [](const Entry& x) {
        return x.message == plat::Msg::SetCursor;
    });
    EXPECT_EQ(static_cast<std::int16_t>(e.l & 0xFFFF), plat::Hit::Error);
    EXPECT_EQ(e.l >> 16, plat::Msg::LButtonDown);
    EXPECT_EQ(plat::activeWindow(), modal);
    // The press beeps and the release doesn't.
    EXPECT_EQ(backend.beeps().size(), 1u);
}

TEST_F(Input, AClickActivatesTheWindowItLandsOn) {
    plat::Window second = make("second", plat::Style::Visible | frame, {500, 100, 200, 200});
    pump();
    ASSERT_EQ(plat::activeWindow(), second);
    journal().clear();
    backend.injectScreenButton(plat::MouseButton::Left, true, onScreen(child, {3, 3}));
    pump();
    EXPECT_EQ(plat::activeWindow(), top);
    const Entry* a = nullptr;
    for (const Entry& e : journal()) {
        if (e.window == top && e.message == plat::Msg::Activate)
            a = &e;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->w, plat::ActiveState::ClickActive);
    // The click that activates is also delivered as a press; it isn't swallowed.
    EXPECT_NE(last(plat::Msg::LButtonDown), nullptr);
}

TEST_F(Input, TheDefaultProcedureClosesMinimisesAndMaximisesOnSystemCommands) {
    // Alt+F4 closes, through the system command and Close.
    plat::setFocus(child);
    backend.injectKey(nullptr, plat::Key::Menu, true);
    backend.injectKey(nullptr, plat::Key::F4, true);
    pump();
    // The command goes to top though child has the focus, and on destruction the parent hears
    // Destroy before its child.
    EXPECT_EQ(lines({plat::Msg::SysCommand, plat::Msg::Close, plat::Msg::Destroy}),
              (Strings{"top SysCommand", "top Close", "top Destroy", "child Destroy"}));
    EXPECT_FALSE(plat::isWindow(top));
    // Lets both keys go again after the window is gone, so Alt isn't still held for the rest of
    // the test.
    backend.injectKey(nullptr, plat::Key::F4, false);
    backend.injectKey(nullptr, plat::Key::Menu, false);
    pump();

    // A class without a close box ignores the close command.
    plat::Window nc =
        make("nc", plat::Style::Visible | frame, {0, 0, 100, 100}, nullptr, "NoClose");
    plat::sendMessage(nc, plat::Msg::SysCommand, plat::SysCmd::Close, 0);
    EXPECT_TRUE(plat::isWindow(nc));
    // These three commands run from one state straight to the next, so Maximize is tried on a
    // minimised window.
    plat::sendMessage(nc, plat::Msg::SysCommand, plat::SysCmd::Minimize, 0);
    EXPECT_TRUE(plat::isIconic(nc));
    plat::sendMessage(nc, plat::Msg::SysCommand, plat::SysCmd::Maximize, 0);
    EXPECT_TRUE(plat::isZoomed(nc));
    plat::sendMessage(nc, plat::Msg::SysCommand, plat::SysCmd::Restore, 0);
    EXPECT_FALSE(plat::isZoomed(nc) || plat::isIconic(nc));
    plat::sendMessage(nc, plat::Msg::Close, 0, 0); // Close itself still destroys
    EXPECT_FALSE(plat::isWindow(nc));
}

TEST_F(Input, CancelModeReleasesTheCapture) {
    plat::setCapture(child);
    plat::sendMessage(child, plat::Msg::CancelMode, 0, 0);
    EXPECT_EQ(plat::captureWindow(), nullptr);
}

TEST_F(Input, CursorsComeFromTheParentFirstThenTheClassAndAreShownByTheBackend) {
    // Only the address matters: it stands for the module, and the same address and id give the
    // same handle.
    int module = 0;
    plat::CursorHandle hand = plat::loadCursor(&module, 105);
    EXPECT_EQ(plat::loadCursor(&module, 105), hand);
    EXPECT_NE(plat::loadCursor(&module, 106), hand);
    plat::setClassLong(child, plat::ClassLong::Cursor, reinterpret_cast<std::intptr_t>(hand));

    plat::Point p = onScreen(child, {2, 2});
    backend.injectScreenMove(p);
    pump();
    EXPECT_EQ(plat::currentCursor(), hand);
    EXPECT_EQ(backend.cursorModule(), &module);
    EXPECT_EQ(backend.cursorId(), 105);

    // A parent that sets the cursor itself wins.
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam,
                      plat::LResult& r) {
        if (w != top || m != plat::Msg::SetCursor)
            return false;
        // Setting r to 1 and returning true ends the handling at the parent, so child's class
        // cursor isn't put in its place.
        plat::setCursor(plat::loadCursor(plat::SystemCursor::Wait));
        r = 1;
        return true;
    };
    backend.injectScreenMove(p);
    pump();
    EXPECT_TRUE(plat::isSystemCursor(plat::currentCursor(), plat::SystemCursor::Wait));
    EXPECT_EQ(backend.cursor(), plat::Cursor::Wait);

    // Outside the client area the default is the arrow; a null cursor hides it.
    override_() = nullptr;
    plat::Rect wr = plat::windowRect(top);
    backend.injectScreenMove({wr.left + 40, wr.top + 8});
    pump();
    EXPECT_EQ(backend.cursor(), plat::Cursor::Arrow);
    plat::setCursor(nullptr);
    EXPECT_EQ(backend.cursor(), plat::Cursor::None);
    plat::setCursorPos({7, 8});
    EXPECT_EQ(backend.cursorPos().x, 7);
}

TEST_F(Input, DraggingTheCaptionMovesTheWindowAndEscapePutsItBack) {
    plat::Rect start = plat::windowRect(top);
    plat::Point grab{start.left + 60, start.top + plat::Metric::ThickFrame + 4};
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        plat::Rect before = plat::windowRect(top);
        journal().clear();
        // The whole drag is queued before the pump, so the move and the ending are already waiting
        // once the press has started it. In the cancelled round Escape ends the drag and the
        // button is never released.
        backend.injectScreenButton(plat::MouseButton::Left, true, grab);
        backend.injectScreenMove({grab.x + 30, grab.y + 20});
        if (cancel)
            backend.injectKey(nullptr, plat::Key::Escape, true);
        else
            backend.injectScreenButton(plat::MouseButton::Left, false, {grab.x + 30, grab.y + 20});
        pump();
        plat::Rect after = plat::windowRect(top);
        EXPECT_EQ(after.left, before.left + (cancel ? 0 : 30));
        EXPECT_EQ(after.top, before.top + (cancel ? 0 : 20));
        EXPECT_EQ(lines({plat::Msg::EnterSizeMove, plat::Msg::Moving, plat::Msg::ExitSizeMove}),
                  (Strings{"top EnterSizeMove", "top Moving", "top ExitSizeMove"}));
        EXPECT_EQ(plat::captureWindow(), nullptr);
        // The first round leaves the window 30 to the right and 20 down, so the next grab point is
        // worked out from where it now is.
        grab = {after.left + 60, after.top + plat::Metric::ThickFrame + 4};
    }
}

TEST_F(Input, SizingFromAnEdgeLetsTheWindowAdjustTheRectangle) {
    plat::Rect start = plat::windowRect(top);
    // The window keeps its width a multiple of 50 while it is sized from the left.
    override_() = [](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam lp,
                     plat::LResult&) {
        if (m == plat::Msg::Sizing && wp == plat::SizeEdge::Left) {
            auto* r = reinterpret_cast<plat::Rect*>(lp);
            // The right edge stays put and the width is rounded down: 370 becomes 350, so left
            // moves from 30 to 50.
            r->left = r->right - (r->right - r->left) / 50 * 50;
        }
        return false;
    };
    plat::Point edge{start.left + 1, start.top + 100};
    backend.injectScreenButton(plat::MouseButton::Left, true, edge);
    // Moves 70 left, which offers a width of 300 + 70 = 370. The 30 down must have no effect on a
    // left-edge drag.
    backend.injectScreenMove({edge.x - 70, edge.y + 30});
    backend.injectScreenButton(plat::MouseButton::Left, false, {edge.x - 70, edge.y + 30});
    pump();
    plat::Rect after = plat::windowRect(top);
    EXPECT_EQ(after.right, start.right);
    EXPECT_EQ(after.right - after.left, 350);
    EXPECT_EQ(after.top, start.top); // sizing from the left leaves the height
    EXPECT_EQ(after.bottom, start.bottom);
}

} // namespace
