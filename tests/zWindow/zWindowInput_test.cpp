// Mouse, keys, commands, focus, sizes and the system commands as event handler calls.
#include <gtest/gtest.h>

#include "plat/input.h"
#include "WindowFixture.h"

namespace {

using Input = WindowTest;

TEST_F(Input, EachMessageArrivesAsItsEventHandlerCall) {
    using plat::MouseKey::Control;
    using plat::MouseKey::LButton;
    using plat::MouseKey::RButton;
    using plat::MouseKey::Shift;
    // One message and the handler calls it must cause, in order; an empty list means that no
    // handler is called. In the recorded mouse calls the left button counts 1, the right 4, Shift
    // 8 and Control 16, so the first row's 9 is the left button with Shift and 20 is the right
    // button with Control.
    struct Case {
        std::uint32_t msg;
        plat::WParam w;
        plat::LParam l;
        std::vector<std::string> calls;
    } cases[] = {
        {plat::Msg::LButtonDown, LButton | Shift, point(3, -4), {"down 1 9 3,-4"}},
        // A double click is by default a press of the same button.
        {plat::Msg::LButtonDblClk, LButton, point(1, 2), {"double 1 1 1,2", "down 1 1 1,2"}},
        {plat::Msg::RButtonDown, RButton | Control, point(5, 6), {"down 4 20 5,6"}},
        {plat::Msg::RButtonDblClk, RButton, point(0, 0), {"double 4 4 0,0", "down 4 4 0,0"}},
        {plat::Msg::LButtonUp, 0, point(7, 8), {"up 1 0 7,8"}},
        {plat::Msg::RButtonUp, Shift | Control, point(-7, 8), {"up 4 24 -7,8"}},
        {plat::Msg::MouseMove, LButton | RButton, point(9, 10), {"mousemove 5 9,10"}},
        // Characters are signed bytes.
        {plat::Msg::Char, 'A', 1, {"char 0 65"}},
        {plat::Msg::Char, 0xE9, 1, {"char 0 -23"}},
        {plat::Msg::SysChar, 'x', 1, {"char 4 120"}},
        // Keys without a character come as library codes; others give no call.
        {plat::Msg::KeyDown, plat::Key::F1 + 4, 1, {"char 0 4101"}},
        {plat::Msg::KeyUp, plat::Key::Home, 1, {"charUp 0 4111"}},
        {plat::Msg::KeyDown, 'A', 1, {}},
        {plat::Msg::SysKeyDown, plat::Key::Left, 1, {"char 4 4117"}},
        {plat::Msg::SysKeyUp, plat::Key::NumLock, 1, {"charUp 4 4120"}},
        {plat::Msg::Command, 7 | (3 << 16), 0, {"command 7 3"}},
        // System commands: the known ones by their masked code, small values unchanged, the
        // rest left to the default handling.
        {plat::Msg::SysCommand, plat::SysCmd::Close, 0, {"command 32769 1"}},
        {plat::Msg::SysCommand, plat::SysCmd::Minimize | 3, 0, {"command 32772 1"}},
        {plat::Msg::SysCommand, plat::SysCmd::Default, 0, {"command 32770 1"}},
        {plat::Msg::SysCommand, plat::SysCmd::Restore, 0, {"command 32775 1"}},
        {plat::Msg::SysCommand, 0x123, 0, {"command 291 1"}},
        {plat::Msg::SysCommand, 0xF200, 0, {}},
        {plat::Msg::Size, plat::SizeKind::Restored, point(30, 40), {"size 0 30x40"}},
        {plat::Msg::Size, plat::SizeKind::Minimized, 0, {"size 1 0x0"}},
        {plat::Msg::Size, plat::SizeKind::Maximized, point(5, 5), {"size 2 5x5"}},
        {plat::Msg::Size, 4, 0, {"size 1 0x0"}},
        {plat::Msg::Size, 3, point(1, 1), {"size 0 1x1"}},
        {plat::Msg::Move, 0, point(-3, 70), {"move -3,70"}},
        {plat::Msg::Activate, plat::ActiveState::Active | (1 << 16), 0, {"activate 11"}},
        {plat::Msg::Activate, plat::ActiveState::Inactive, 0, {"activate 00"}},
        {plat::Msg::ActivateApp, 1, 0, {"activateApp 1"}},
    };
    auto* w = new Probe;
    // Without this the Close row would go on to close the window, as the Alt+F4 test below shows,
    // while later rows still send to it.
    w->commandsHandled = true; // keeps system commands from their default handling
    // Some rows worked through: the character 0xE9 is 233, which as a signed byte is 233 - 256 =
    // -23. F1 is 4097, so the key four after it is 4101. Minimize | 3 gives the same code as plain
    // Minimize because the low bits are masked off. Size kinds 3 and 4 are reported as kinds 0 and
    // 1.
    for (const Case& c : cases) {
        // Earlier rows must not show up in this one's list.
        w->record.clear();
        send(w, c.msg, c.w, c.l);
        EXPECT_EQ(w->record, c.calls) << std::hex << "message 0x" << c.msg << " w 0x" << c.w;
    }
}

TEST_F(Input, ActivatingTheApplicationSetsItsActivationFlag) {
    auto* w = new Probe;
    // The flag is cleared first, so the true that follows can only come from the second message.
    send(w, plat::Msg::ActivateApp, 0);
    EXPECT_FALSE(app.getActivation());
    send(w, plat::Msg::ActivateApp, 1);
    EXPECT_TRUE(app.getActivation());
}

TEST_F(Input, FocusHandlersHearTheObjectsOnTheOtherSide) {
    auto* a = new Probe(nullptr, plat::Style::Visible);
    auto* b = new Probe(nullptr, plat::Style::Visible);
    plat::setFocus(nativeOf(a));
    // Moving the focus makes two calls: a hears which object takes it and b hears which object had
    // it.
    plat::setFocus(nativeOf(b));
    EXPECT_EQ(a->lostFocusTo, b);
    EXPECT_EQ(b->gotFocusFrom, a);
    EXPECT_EQ(zWindow::getFocus(), b);
    zWindow::killFocus();
    EXPECT_EQ(zWindow::getFocus(), nullptr);
}

// Keys typed on the keyboard: the qualifiers are the keys held as the message was taken.
TEST_F(Input, TypedKeysCarryTheirQualifiers) {
    // In the recorded key calls the first number is the sum of the qualifiers: Shift 1, Control 2,
    // Alt 4 and Caps Lock 8. Shift with Control is therefore 3.
    struct Case {
        std::vector<std::uint32_t> held;
        std::uint32_t key;
        std::vector<std::string> calls;
    } cases[] = {
        {{plat::Key::Control}, plat::Key::F1 + 4, {"char 2 4101"}},
        {{plat::Key::Shift}, 'A', {"char 1 65"}},
        {{}, 'A', {"char 0 97"}},
        {{plat::Key::Shift, plat::Key::Control}, plat::Key::Insert, {"char 3 4109"}},
    };
    auto* w = new Probe(nullptr, plat::Style::Visible);
    plat::setFocus(nativeOf(w));
    for (const Case& c : cases) {
        for (std::uint32_t k : c.held)
            backend.injectKey(nullptr, k, true);
        // The held keys are taken from the queue before the record is cleared. They then count as
        // down when the tested key arrives, and any calls of their own stay out of the comparison.
        pump();
        w->record.clear();
        // The letter rows expect a single call: the key press itself gives none, and the character
        // made from it is 65 with Shift and 97 without.
        backend.injectKey(nullptr, c.key, true);
        pump();
        // Copied before the keys are let go, because a release can add charUp calls.
        std::vector<std::string> calls = w->record;
        backend.injectKey(nullptr, c.key, false);
        // A key left down would qualify the keys of the next case.
        for (std::uint32_t k : c.held)
            backend.injectKey(nullptr, k, false);
        pump();
        EXPECT_EQ(calls, c.calls) << c.key;
    }
}

TEST_F(Input, CapsLockToggledOnIsAQualifier) {
    auto* w = new Probe(nullptr, plat::Style::Visible);
    plat::setFocus(nativeOf(w));
    backend.injectKey(nullptr, plat::Key::Capital, true);
    // The key is pressed and let go, so it is no longer held when F1 comes. The 8 in the expected
    // call comes from the toggled state alone.
    backend.injectKey(nullptr, plat::Key::Capital, false);
    pump();
    w->record.clear();
    backend.injectKey(nullptr, plat::Key::F1, true);
    pump();
    EXPECT_EQ(w->record, (std::vector<std::string>{"char 8 4097"}));
}

// Alt+F4 goes through the default handling of the system key to the close command, and from
// there to WM_CLOSE.
TEST_F(Input, AltF4ArrivesAsTheCloseCommandAndThenCloses) {
    auto* w = new Probe(nullptr, plat::Style::Visible);
    plat::setFocus(nativeOf(w));
    // Kept apart so that the loop and the last check can ask about the window without going
    // through w once it is gone.
    plat::Window h = nativeOf(w);
    backend.injectKey(nullptr, plat::Key::Menu, true);
    backend.injectKey(nullptr, plat::Key::F4, true);
    plat::Message m;
    // A loop of its own in place of pump(), to look at the record straight after one particular
    // message. The window is tested first, so no further message is taken after it has gone.
    while (plat::isWindow(h) && plat::peekMessage(m, plat::Peek::Remove)) {
        plat::translateMessage(m);
        plat::dispatchMessage(m);
        // By the time this dispatch returns, all three calls have been made inside it: the key
        // with Alt (4), the close command and the close request. The window has to be looked at
        // here, since later messages may find it destroyed.
        if (m.message == plat::Msg::SysKeyDown && m.wParam == plat::Key::F4) {
            EXPECT_EQ(w->record,
                      (std::vector<std::string>{"char 4 4100", "command 32769 1", "close 0"}));
        }
    }
    EXPECT_FALSE(plat::isWindow(h));
}

TEST_F(Input, AHandledCloseCommandStopsTheDefaultHandling) {
    auto* w = new Probe;
    w->commandsHandled = true;
    send(w, plat::Msg::SysCommand, plat::SysCmd::Close);
    // The list has no close call after the command: a handler that answers that it dealt with the
    // command keeps the default handling from running.
    EXPECT_EQ(w->record, (std::vector<std::string>{"command 32769 1"}));
}

TEST_F(Input, SentCommandsCarryTheControlsWindow) {
    // Static so that the converter below can write to it without a capture, and reset because the
    // value outlasts a run.
    static SYSTEM_INFO_STRUCT* seen;
    seen = nullptr;
    auto& links = zWindowLinks::get();
    // Hands the control pointer back as its window, so the test needs no real control and nothing
    // reads through the pointer.
    links.controlPeer = [](zControl* c) { return reinterpret_cast<SYSTEM_INFO_STRUCT*>(c); };
    // Only notes the window it was given. Returning false lets the command go on to the handler,
    // so both commands are recorded.
    links.convertCommand[zWindowLinks::Button] = [](int&, SYSTEM_INFO_STRUCT* control) {
        seen = control;
        return false;
    };
    auto* w = new Probe;
    w->sendCommand(12, 3, nullptr);
    EXPECT_EQ(seen, nullptr);
    // A stand-in control whose window is the probe's own.
    w->sendCommand(13, 0, reinterpret_cast<zControl*>(w->getPeer()));
    EXPECT_EQ(seen, w->getPeer());
    EXPECT_EQ(w->record, (std::vector<std::string>{"command 12 3", "command 13 0"}));
}

TEST_F(Input, TheCursorIsPlacedByAClientPoint) {
    auto* w = new Probe(nullptr, plat::Style::Visible, 0, zRect(30, 40, 130, 120));
    w->setCursorPos(zPoint(5, 6));
    // 30 + 5 and 40 + 6. The window has no frame style, so its client area starts at its own
    // corner.
    EXPECT_EQ(backend.cursorPos().x, 35);
    EXPECT_EQ(backend.cursorPos().y, 46);
}

TEST_F(Input, CancelModeReleasesOnlyThisWindowsCapture) {
    auto* a = new Probe;
    auto* b = new Probe;
    a->setMouseCapture(true);
    EXPECT_TRUE(a->hasMouseCapture());
    // b does not hold the capture, so giving it up there must leave a's in place. The cancel
    // message sent to b follows the same rule.
    b->setMouseCapture(false);
    EXPECT_TRUE(a->hasMouseCapture());
    send(b, plat::Msg::CancelMode);
    EXPECT_TRUE(a->hasMouseCapture());
    send(a, plat::Msg::CancelMode);
    EXPECT_FALSE(a->hasMouseCapture());
}

// Notification converters of the control classes: one that deals with a notification keeps
// it from the command handler; one that only converts passes the converted code on.
TEST_F(Input, ControlNotificationsPassThroughTheConverters) {
    auto& links = zWindowLinks::get();
    static std::vector<int> asked;
    asked.clear();
    // The code is passed by reference, so the 100 added here is seen by the converter asked next
    // and, if nobody keeps the notification, by the handler.
    links.convertCommand[zWindowLinks::Button] = [](int& code, SYSTEM_INFO_STRUCT*) {
        asked.push_back(0);
        code += 100;
        return false;
    };
    links.convertCommand[zWindowLinks::Edit] = [](int& code, SYSTEM_INFO_STRUCT*) {
        asked.push_back(4);
        // True means dealt with. The test is on the converted code: 105 is a notification 5 that
        // the button converter has already raised by 100.
        return code == 105;
    };
    auto* w = new Probe;
    // The low word is the control's id and the high word the notification code. Code 1 becomes
    // 101, which the edit converter lets pass.
    send(w, plat::Msg::Command, 9 | (1 << 16));
    EXPECT_EQ(w->record, (std::vector<std::string>{"command 9 101"}));
    w->record.clear();
    send(w, plat::Msg::Command, 9 | (5 << 16));
    EXPECT_TRUE(w->record.empty());
    // Both converters are asked for each of the two messages, the button's before the edit's.
    EXPECT_EQ(asked, (std::vector<int>{0, 4, 0, 4}));
}

TEST_F(Input, ScrollNotificationsReachTheScrollerOrTheHandler) {
    auto& links = zWindowLinks::get();
    // Scroll bars are stand-ins here: addresses the links recognise.
    static char horizontal, builtIn, control;
    // Deletions are only noted, because the bars are addresses of single characters and there is
    // no object to destroy.
    static std::vector<void*> deleted;
    deleted.clear();
    auto* hBar = reinterpret_cast<zScrollBar*>(&horizontal);
    auto* builtInBar = reinterpret_cast<zScrollBar*>(&builtIn);
    auto* controlBar = reinterpret_cast<zScrollBar*>(&control);
    // Every bar counts as horizontal, so setScroller puts them all in the place that getHScroll
    // reads.
    links.scrollerIsHorizontal = [](zScrollBar*) { return true; };
    // Having no window of its own is what marks the wrapper of the built-in bar, and so decides
    // whether the window deletes it when another takes its place.
    links.scrollerHasPeer = [](zScrollBar* b) {
        return b != reinterpret_cast<zScrollBar*>(&builtIn);
    };
    links.deleteScroller = [](zScrollBar* b) { deleted.push_back(b); };
    // True for code 8 means that the scroller dealt with the notification, and the window's
    // handler is not called.
    links.scrollerNotify = [](zScrollBar*, int code) { return code == 8; };
    // Without a control window the code and the bar stay as they are, so the window's own scroller
    // is used. With one, the bar is exchanged for the control's and the code goes up by one; a
    // result of 10 counts as dealt with.
    links.convertScrollBar = [](int& code, SYSTEM_INFO_STRUCT* c, zScrollBar*& bar) {
        if (!c)
            return false;
        bar = reinterpret_cast<zScrollBar*>(&control);
        code += 1;
        return code == 10;
    };
    auto* w = new Probe;
    w->setScroller(builtInBar);
    EXPECT_EQ(w->getHScroll(), builtInBar);
    // A replaced wrapper of the built-in bar is deleted; a control of its own is not.
    w->setScroller(hBar);
    EXPECT_EQ(deleted, (std::vector<void*>{&builtIn}));
    // This replaces hBar, which has a window of its own, so the list of deletions does not grow.
    w->setScroller(builtInBar);
    EXPECT_EQ(deleted, (std::vector<void*>{&builtIn}));

    // The low word is the scroll code and the high word the position, which the handler gets as 2
    // and 50.
    send(w, plat::Msg::HScroll, 2 | (50 << 16), 0);
    EXPECT_EQ(w->record, (std::vector<std::string>{"hscroll 2 50"}));
    EXPECT_EQ(w->scrolledWith, builtInBar);
    w->record.clear();
    send(w, plat::Msg::HScroll, 8, 0); // the scroller dealt with it
    EXPECT_TRUE(w->record.empty());
    plat::LParam someControl = reinterpret_cast<plat::LParam>(nativeOf(w));
    send(w, plat::Msg::VScroll, 3 | (7 << 16), someControl);
    // Code 3 was raised to 4 by the converter, while position 7 passes through unchanged.
    EXPECT_EQ(w->record, (std::vector<std::string>{"vscroll 4 7"}));
    EXPECT_EQ(w->scrolledWith, controlBar);
    w->record.clear();
    // 9 becomes 10, the one code the converter keeps for itself.
    send(w, plat::Msg::VScroll, 9, someControl); // the control's wrapper dealt with it
    EXPECT_TRUE(w->record.empty());
    delete w; // the built-in wrapper goes with the window
    // The same address twice: once when hBar replaced it and once with the window, which held it
    // again by then.
    EXPECT_EQ(deleted, (std::vector<void*>{&builtIn, &builtIn}));
}

} // namespace
