// The modal loop: what entering takes, what the loop runs, and that every way out gives it
// back; and the move loop that runs on it.
#include <algorithm>
#include <stdexcept>

#include "wm/modal_loop.h"
#include "wm_fixture.h"

using namespace wmtest;
using plat::wm::ModalEnd;
using plat::wm::ModalLoop;
using plat::wm::ModalOptions;
using plat::wm::ModalStep;
using Strings = std::vector<std::string>;

namespace {

constexpr std::uint32_t act = plat::Msg::App + 1;

// A loop that fails to end would wait for ever on the virtual clock; this ends it (as a quit
// with its own code) so that the test fails instead.
void watchdog(plat::TimerId, plat::Ticks) {
    plat::postQuitMessage(99);
}

class Modal : public Wm {
protected:
    void SetUp() override {
        Wm::SetUp();
        plat::setTimer(60000, &watchdog);
    }

    // An owner with a dialog of its own, the dialog active.
    void makeDialog() {
        owner = make("owner", plat::Style::Visible | frame, {50, 50, 400, 300});
        dialog = make("dialog", plat::Style::Visible | frame, {100, 100, 200, 120}, owner);
        ASSERT_TRUE(owner && dialog);
        plat::setActiveWindow(dialog);
        pump();
        journal().clear();
    }
    ModalOptions dialogLoop() const {
        ModalOptions o;
        o.window = dialog;
        o.owner = owner;
        o.capture = true;
        o.disableOwner = true;
        return o;
    }
    plat::Window owner = nullptr;
    plat::Window dialog = nullptr;
};

TEST_F(Modal, EveryWayOutReleasesTheCaptureAndGivesTheOwnerBack) {
    enum class Out { End, Quit, Throw, OwnerDestroyed, WindowDestroyed };
    struct Case {
        const char* name;
        Out out;
        ModalEnd end; // how run() answers, when it returns
    };
    const Case cases[] = {
        {"the step ends it", Out::End, ModalEnd::Done},
        {"a quit request", Out::Quit, ModalEnd::Quit},
        {"an exception", Out::Throw, ModalEnd::Done},
        {"the owner destroyed", Out::OwnerDestroyed, ModalEnd::Gone},
        {"the window destroyed", Out::WindowDestroyed, ModalEnd::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDialog();
        bool ownerEnabledInside = true;
        plat::Window captureInside = nullptr;
        plat::postMessage(dialog, act, 0, 0);
        auto step = [&](const plat::Message& m) {
            if (m.message != act)
                return ModalStep::Dispatch;
            ownerEnabledInside = plat::isWindowEnabled(owner);
            captureInside = plat::captureWindow();
            switch (c.out) {
            case Out::End:
                return ModalStep::End;
            case Out::Quit:
                plat::postQuitMessage(3);
                break;
            case Out::Throw:
                throw std::runtime_error("handler failed");
            case Out::OwnerDestroyed:
                plat::destroyWindow(owner);
                break;
            case Out::WindowDestroyed:
                plat::destroyWindow(dialog);
                break;
            }
            return ModalStep::Handled;
        };
        // As its users hold it: the loop lives in the function the exception leaves.
        auto runIt = [&] {
            ModalLoop loop(dialogLoop());
            return loop.run(step);
        };
        if (c.out == Out::Throw)
            EXPECT_THROW(runIt(), std::runtime_error);
        else
            EXPECT_EQ(runIt(), c.end);

        EXPECT_FALSE(ownerEnabledInside);
        EXPECT_EQ(captureInside, dialog);
        EXPECT_EQ(plat::captureWindow(), nullptr);
        if (c.out == Out::OwnerDestroyed) {
            EXPECT_FALSE(plat::isWindow(owner));
        } else {
            EXPECT_TRUE(plat::isWindowEnabled(owner));
            EXPECT_EQ(plat::activeWindow(), owner);
        }
        // Only a quit request leaves a quit behind, for the loop outside.
        plat::Message m;
        bool quit =
            plat::peekMessage(m, plat::Peek::Remove, {nullptr, plat::Msg::Quit, plat::Msg::Quit});
        EXPECT_EQ(quit, c.out == Out::Quit);
        if (quit)
            EXPECT_EQ(m.wParam, 3u);
        plat::destroyWindow(dialog);
        plat::destroyWindow(owner);
        plat::resetQueue();
        plat::setTimer(60000, &watchdog);
    }
}

TEST_F(Modal, AnOwnerDisabledBeforeTheLoopIsLeftDisabled) {
    makeDialog();
    plat::enableWindow(owner, false);
    plat::postMessage(dialog, act, 0, 0);
    ModalLoop loop(dialogLoop());
    loop.run([](const plat::Message& m) {
        return m.message == act ? ModalStep::End : ModalStep::Dispatch;
    });
    EXPECT_FALSE(plat::isWindowEnabled(owner));
    EXPECT_EQ(plat::activeWindow(), dialog);
}

plat::Window g_timerTarget = nullptr;

TEST_F(Modal, TheOwnerHearsOfIdleBeforeTheLoopWaitsAndTimersRunInside) {
    makeDialog();
    ModalOptions o = dialogLoop();
    o.idleSource = plat::wm::IdleSource::Menu;
    auto endOnAct = [](const plat::Message& m) {
        return m.message == act ? ModalStep::End : ModalStep::Dispatch;
    };

    // Nothing waits: the owner hears it once, then the loop waits for the timer, whose
    // callback runs inside and ends the loop.
    static int fired;
    fired = 0;
    g_timerTarget = dialog;
    plat::TimerId t = plat::setTimer(40, [](plat::TimerId, plat::Ticks) {
        ++fired;
        plat::postMessage(g_timerTarget, act, 0, 0);
    });
    plat::Ticks start = backend.now();
    {
        ModalLoop loop(o);
        EXPECT_EQ(loop.run(endOnAct), ModalEnd::Done);
    }
    plat::killTimer(t);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(backend.now() - start, 40u);
    ASSERT_EQ(lines({plat::Msg::EnterIdle}), (Strings{"owner EnterIdle"}));
    const Entry& idle = *std::find_if(journal().begin(), journal().end(), [](const Entry& e) {
        return e.message == plat::Msg::EnterIdle;
    });
    EXPECT_EQ(idle.w, plat::wm::IdleSource::Menu);
    EXPECT_EQ(idle.l, reinterpret_cast<plat::LParam>(dialog));

    // What the owner does when told (its idle work posting, say) comes before any wait.
    override_() = [this](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam,
                         plat::LResult&) {
        if (w == owner && m == plat::Msg::EnterIdle)
            plat::postMessage(dialog, act, 0, 0);
        return false;
    };
    std::uint64_t waits = backend.waits();
    {
        ModalLoop loop(o);
        EXPECT_EQ(loop.run(endOnAct), ModalEnd::Done);
    }
    EXPECT_EQ(backend.waits(), waits);
}

// The move loop runs on the modal loop: a quit, an exception or the window's end inside a
// drag leaves no capture behind, and only a quit is passed on.
TEST_F(Modal, TheMoveLoopIsLeftWhateverEndsIt) {
    enum class Out { Quit, Throw, Destroyed };
    const Out outs[] = {Out::Quit, Out::Throw, Out::Destroyed};
    for (Out out : outs) {
        SCOPED_TRACE(static_cast<int>(out));
        plat::Window top = make("top", plat::Style::Visible | frame, {100, 100, 300, 200});
        pump();
        journal().clear();
        // Once the drag has begun, the window is sent something to act on inside it.
        override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam,
                          plat::LResult&) {
            if (m == plat::Msg::EnterSizeMove)
                plat::postMessage(w, act, 0, 0);
            if (m != act)
                return false;
            if (out == Out::Quit)
                plat::postQuitMessage(5);
            else if (out == Out::Throw)
                throw std::runtime_error("handler failed");
            else
                plat::destroyWindow(w);
            return true;
        };
        plat::Rect wr = plat::windowRect(top);
        backend.injectScreenButton(plat::MouseButton::Left, true,
                                   {wr.left + 60, wr.top + plat::Metric::ThickFrame + 4});
        int quitCode = -1;
        auto drive = [&] {
            plat::Message m;
            while (plat::peekMessage(m)) {
                if (m.message == plat::Msg::Quit) {
                    quitCode = static_cast<int>(m.wParam);
                    continue;
                }
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
        };
        if (out == Out::Throw)
            EXPECT_THROW(drive(), std::runtime_error);
        else
            drive();
        override_() = nullptr;
        EXPECT_EQ(lines({plat::Msg::EnterSizeMove}), Strings{"top EnterSizeMove"});
        EXPECT_EQ(plat::captureWindow(), nullptr);
        EXPECT_EQ(quitCode, out == Out::Quit ? 5 : -1);
        EXPECT_EQ(lines({plat::Msg::ExitSizeMove}),
                  out == Out::Quit ? Strings{"top ExitSizeMove"} : Strings{});
        EXPECT_EQ(plat::isWindow(top), out != Out::Destroyed);
        plat::destroyWindow(top);
        plat::resetQueue();
        plat::setTimer(60000, &watchdog);
    }
}

} // namespace
