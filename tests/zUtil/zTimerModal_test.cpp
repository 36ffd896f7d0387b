// A modal loop opened from inside a timer listener (a message box, a dialog): the other
// timers keep popping inside it, idle listeners (the animators) keep running in a dialog
// with an owner, and the listener that opened the loop is not called again until it returns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zAppListener.h"
#include "zMainFrame.h"
#include "zMsgBox.h"
#include "zTimer.h"
#include "zTimerManager.h"

namespace {

constexpr plat::Ticks kStart = 5000;

class TimerModal : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 440}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        zTimerManager::instance().shutdown();
        plat::resetDialogs();
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    // Runs the loop until the clock reaches t.
    void runUntil(plat::Ticks t) {
        while (backend.now() < t) {
            plat::Message m;
            if (plat::peekMessage(m, plat::Peek::Remove)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            } else {
                backend.advance(1);
            }
        }
    }
    void pressReturnAt(plat::Ticks t) {
        backend.injectKeyAt(t, nullptr, plat::Key::Return, true);
        backend.injectKeyAt(t, nullptr, plat::Key::Return, false);
    }

    plat::HeadlessBackend backend{plat::HeadlessBackend::ClockMode::Virtual, kStart};
    zApp app{zString("TimerModal")};
};

struct Counter : zTimerListener {
    std::vector<plat::Ticks> pops;
    void timerPopped(zTimer&) override { pops.push_back(zTimer::getCurTime()); }
};

// Runs a modal loop at its first pop; records every call and how deep they nest.
struct Opener : zTimerListener {
    std::function<void()> modal;
    int calls = 0;
    int depth = 0;
    int deepest = 0;
    void timerPopped(zTimer&) override {
        ++calls;
        ++depth;
        deepest = std::max(deepest, depth);
        if (calls == 1)
            modal();
        --depth;
    }
};

TEST_F(TimerModal, AMessageBoxInATimerListenerKeepsTheOtherTimersPopping) {
    Counter ticker;
    Opener opener;
    zMsgBox::MBRESULT answer = zMsgBox::MBRESULT_CANCEL;
    std::size_t ticksBefore = 0, ticksInside = 0;
    plat::Ticks closed = 0;
    opener.modal = [&] {
        ticksBefore = ticker.pops.size();
        answer = zMsgBox::ok(zString("Keep playing?"), zString("Timer"));
        ticksInside = ticker.pops.size() - ticksBefore;
        closed = backend.now();
    };
    zTimer tick(10, &ticker, 0, true);
    zTimer open(20, &opener, 0, true); // falls due ten times while its box is up
    pressReturnAt(kStart + 220);
    runUntil(kStart + 300);

    EXPECT_EQ(answer, zMsgBox::MBRESULT_OK);
    EXPECT_EQ(closed, kStart + 220);
    // The box was up from 5020 to 5220: the ticker popped every 10 ms inside it.
    EXPECT_GE(ticksInside, 19u);
    EXPECT_LE(ticksInside, 21u);
    EXPECT_EQ(opener.deepest, 1) << "the listener running the box is not called again inside it";
    // Afterwards it pops again: late, it keeps its phase, as any late timer does.
    EXPECT_GT(opener.calls, 1);
    EXPECT_NE(zTimerManager::instance().platformTimer(), 0u);
}

// Counts the idle passes of the current state (the sprite animators run from one).
struct IdleCounter : zAppListener {
    int passes = 0;
    void onIdle(unsigned long) override { ++passes; }
};

std::intptr_t okProc(plat::Window dialog, std::uint32_t m, plat::WParam wp, plat::LParam) {
    if (m == plat::Msg::InitDialog)
        return 1;
    if (m == plat::Msg::Command && (wp & 0xFFFF) == plat::DialogId::Ok) {
        plat::endDialog(dialog, plat::DialogId::Ok);
        return 1;
    }
    return 0;
}

TEST_F(TimerModal, ADialogInATimerListenerKeepsTimersAndIdleListenersRunning) {
    auto* frame = new zMainFrame(&app, nullptr, zRect(20, 20, 420, 320), 0x3F, zString("Main"), 0);
    frame->setVisible(true);
    IdleCounter idle;
    app.registerIdle(&idle);

    static const plat::DialogItemResource items[] = {
        {"BUTTON", "OK", plat::DialogId::Ok,
         plat::Style::Visible | plat::Style::TabStop | plat::ButtonStyle::DefPushButton, 0, 10, 10,
         50, 14},
    };
    const plat::DialogResource dialog{0,
                                      plat::Style::Popup | plat::Style::Caption |
                                          plat::DialogStyle::ModalFrame | plat::Style::Visible,
                                      0,
                                      0,
                                      0,
                                      80,
                                      40,
                                      "Dialog",
                                      nullptr,
                                      0,
                                      {items, items + 1}};

    Counter ticker;
    Opener opener;
    std::intptr_t answer = 0;
    std::size_t ticksInside = 0;
    int idleInside = 0;
    opener.modal = [&] {
        const std::size_t ticks = ticker.pops.size();
        const int passes = idle.passes;
        answer = plat::dialogBox(nullptr, dialog, reinterpret_cast<plat::Window>(frame->getPeer()),
                                 okProc, 0);
        ticksInside = ticker.pops.size() - ticks;
        idleInside = idle.passes - passes;
    };
    zTimer tick(10, &ticker, 0, true);
    zTimer open(20, &opener, 0, false);
    pressReturnAt(kStart + 220);
    runUntil(kStart + 260);

    EXPECT_EQ(answer, plat::DialogId::Ok);
    EXPECT_GE(ticksInside, 19u);
    EXPECT_GT(idleInside, 0) << "the owner's idle processing runs inside the dialog";
    EXPECT_EQ(opener.calls, 1);
    app.unregisterIdle(&idle);
    delete frame;
}

} // namespace
