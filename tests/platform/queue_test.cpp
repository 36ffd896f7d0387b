/*
 * Checks which message the queue hands out next, when waits end, and what becomes of messages for
 * windows that are gone. The Queue fixture installs a headless backend with a virtual clock and
 * makes one shown, validated window. Tests post messages, inject input or set timers, then take
 * messages back with peekMessage or getMessage. Passing one to dispatchMessage runs the window
 * procedure or timer callback, whose effects are recorded in globals such as g_log and g_fired.
 * One test runs without a backend, on the real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace {

// What the test windows saw, in order.
std::vector<std::string> g_log;

// Logs each message as number and wParam, so Destroy appears as 2:0. Validating on Paint matters:
// a window left invalid would be offered Paint again at each retrieval, and timers, which rank
// below it, would not get their turn. The answer is twice wParam, which lets a test tell a real
// reply from the 0 of a failed send.
plat::LResult loggingProc(plat::Window w, std::uint32_t m, plat::WParam wp, plat::LParam) {
    g_log.push_back(std::to_string(m) + ":" + std::to_string(wp));
    if (m == plat::Msg::Paint)
        plat::validateWindow(w);
    return static_cast<plat::LResult>(wp) * 2;
}

class Queue : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        window = plat::createWindow("TestWin", &loggingProc);
        plat::showWindow(window, true); // only a shown window is painted
        // Showing the window may leave it needing a paint; without this, a stray Paint could turn
        // up where a test expects an empty queue.
        plat::validateWindow(window);
        // Cleared last, so that messages sent while creating and showing the window do not count.
        g_log.clear();
    }
    void TearDown() override {
        plat::destroyWindow(window);
        plat::resetQueue();
        // The backend is a member of the fixture, so it is uninstalled before it is destroyed.
        plat::installBackend(nullptr);
    }
    plat::HeadlessBackend backend;
    plat::Window window = nullptr;
};

plat::TimerId g_firedId = 0;
int g_fired = 0;
void countingTimer(plat::TimerId id, plat::Ticks) {
    g_firedId = id;
    ++g_fired;
}

TEST_F(Queue, RetrievalOrderIsPostedInputQuitPaintTimer) {
    // The five sources are set up in exactly the reverse of the order expected, so first come,
    // first served cannot pass this test.
    plat::TimerId t = plat::setTimer(0, &countingTimer);
    plat::invalidateWindow(window);
    plat::postQuitMessage(7);
    backend.injectKey(window, 'A', true);
    plat::postMessage(window, plat::Msg::App + 1, 0, 0);

    struct Expect {
        std::uint32_t message;
        plat::Window window;
    };
    // Quit and this timer belong to no window, so their messages carry a null one. Their wParam
    // holds the exit code and the timer's id.
    const Expect order[] = {{plat::Msg::App + 1, window},
                            {plat::Msg::KeyDown, window},
                            {plat::Msg::Quit, nullptr},
                            {plat::Msg::Paint, window},
                            {plat::Msg::Timer, nullptr}};
    for (const Expect& e : order) {
        plat::Message m;
        // Peeking answers true for Quit as for other messages, whereas getMessage answers false
        // for it.
        ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
        EXPECT_EQ(m.message, e.message);
        EXPECT_EQ(m.window, e.window);
        if (m.message == plat::Msg::Quit) {
            EXPECT_EQ(m.wParam, 7u);
        }
        if (m.message == plat::Msg::Timer) {
            EXPECT_EQ(m.wParam, t);
        }
        // Dispatching is part of the order: Paint must reach loggingProc and be validated, or the
        // next peek would give Paint again instead of Timer.
        plat::dispatchMessage(m);
    }
    EXPECT_EQ(g_fired, 1);
    plat::Message m;
    // A timer of 0 ms is due at every check.
    EXPECT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.message, plat::Msg::Timer);
    // A 0 ms timer keeps the queue from running dry, so it must go before the check for emptiness.
    plat::killTimer(t);
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
}

TEST_F(Queue, FilteredPeekTakesOnlyMatchingMessages) {
    plat::Window other = plat::createWindow("TestWin", &loggingProc);
    // The wParams 1, 2 and 3 mark the order of posting, which the filters below deliberately
    // break.
    plat::postMessage(window, plat::Msg::App + 1, 1, 0);
    plat::postMessage(other, plat::Msg::KeyDown, 2, 0);
    plat::postMessage(window, plat::Msg::Char, 3, 0);

    plat::Message m;
    // A filter is a window and a first and last message; a null window matches any window. Nothing
    // fits here, and the three posts must stay queued.
    EXPECT_FALSE(
        plat::peekMessage(m, plat::Peek::Remove, {nullptr, plat::Msg::Timer, plat::Msg::Timer}));
    // NoRemove leaves the Char in place, so the same message 3 is taken again further down.
    ASSERT_TRUE(
        plat::peekMessage(m, plat::Peek::NoRemove, {nullptr, plat::Msg::Char, plat::Msg::Char}));
    EXPECT_EQ(m.wParam, 3u);
    // A range of 0 to 0 means any message, which leaves the window as the sole condition.
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove, {other, 0, 0}));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(
        plat::peekMessage(m, plat::Peek::Remove, {nullptr, plat::Msg::Char, plat::Msg::Char}));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    plat::destroyWindow(other);
}

TEST_F(Queue, StaleHandlesAreDetectedAndTheirMessagesDropped) {
    plat::Window w = plat::createWindow("Gone", &loggingProc);
    plat::postMessage(w, plat::Msg::App, 5, 0);
    ASSERT_TRUE(plat::destroyWindow(w));
    EXPECT_EQ(g_log, (std::vector<std::string>{"2:0", "130:0"})); // Destroy, then NcDestroy

    // A new window may take over the old one's storage, yet its handle must differ, or the stale
    // handle would reach the wrong window.
    plat::Window reused = plat::createWindow("New", &loggingProc);
    EXPECT_NE(reused, w);
    EXPECT_FALSE(plat::isWindow(w));
    EXPECT_FALSE(plat::destroyWindow(w));
    EXPECT_FALSE(plat::postMessage(w, plat::Msg::App, 6, 0));
    // loggingProc would have answered 12 for a wParam of 6, so 0 shows that no procedure ran.
    EXPECT_EQ(plat::sendMessage(w, plat::Msg::App, 6, 0), 0);
    EXPECT_EQ(plat::findWindow("Gone"), nullptr);
    EXPECT_EQ(plat::findWindow("New"), reused);

    plat::Message m;
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove)); // the queued post went with w
    plat::destroyWindow(reused);
}

plat::Window g_self = nullptr;
int g_depth = 0;
// Sends App to itself with wParam counting down to 0, each level adding 1 to the nested answer.
// Other messages answer 0 without touching the depth.
plat::LResult reentrantProc(plat::Window w, std::uint32_t m, plat::WParam wp, plat::LParam) {
    if (m != plat::Msg::App)
        return 0;
    ++g_depth;
    plat::LResult r = wp == 0 ? 1 : 1 + plat::sendMessage(w, plat::Msg::App, wp - 1, 0);
    --g_depth;
    return r;
}

TEST_F(Queue, SentMessagesRunSynchronouslyAndNest) {
    g_self = plat::createWindow("Nest", &reentrantProc);
    // A wParam of 4 runs levels 4, 3, 2, 1 and 0, hence 5. The sum can come out right only if each
    // send finishes before its caller goes on.
    EXPECT_EQ(plat::sendMessage(g_self, plat::Msg::App, 4, 0), 5);
    EXPECT_EQ(g_depth, 0);
    plat::Message m;
    // Sent messages go straight to the procedure and leave nothing in the queue.
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::NoRemove));
    plat::destroyWindow(g_self);
}

TEST_F(Queue, PaintRepeatsUntilValidated) {
    plat::Window lazy = plat::createWindow("Lazy", nullptr);
    plat::showWindow(lazy, true);
    plat::invalidateWindow(lazy);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.message, plat::Msg::Paint);
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove)); // taking it does not validate
    EXPECT_EQ(m.message, plat::Msg::Paint);
    plat::dispatchMessage(m); // no procedure: the default handling validates
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    plat::destroyWindow(lazy);
}

TEST_F(Queue, RepostedQuitComesBackAsQuit) {
    // Posted like an ordinary message, Quit must still end getMessage with false, and the message
    // is filled in all the same so that the exit code can be read.
    plat::postMessage(nullptr, plat::Msg::Quit, 3, 0);
    plat::Message m;
    EXPECT_FALSE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::Quit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Queue, TranslationPostsTheKeysCharacter) {
    struct Case {
        std::vector<std::uint32_t> held;
        std::uint32_t vk;
        std::uint32_t expectMessage;
        std::uint32_t expectChar;
    };
    // Letters come out in lower case unless Shift is held, and with Alt held the character arrives
    // as SysChar. A zero expectMessage marks a key that has no character.
    const Case cases[] = {
        {{}, 'A', plat::Msg::Char, 'a'},
        {{plat::Key::Shift}, 'A', plat::Msg::Char, 'A'},
        {{}, '7', plat::Msg::Char, '7'},
        {{plat::Key::Menu}, 'X', plat::Msg::SysChar, 'x'},
        {{}, plat::Key::Return, plat::Msg::Char, '\r'},
        {{}, 0x70 /* F1 */, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        plat::resetQueue();
        for (auto h : c.held)
            backend.injectKey(window, h, true);
        backend.injectKey(window, c.vk, true);
        // Even the releases are queued before the first message is taken. Shift with A can give a
        // capital only if translation uses the key state as it stood at that message, not the
        // state after all the input.
        for (auto h : c.held)
            backend.injectKey(window, h, false);
        plat::Message m;
        bool found = false;
        std::vector<plat::Message> chars;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            bool down = m.message == plat::Msg::KeyDown || m.message == plat::Msg::SysKeyDown;
            // Matching the key code leaves out the held keys' own presses, so they are not
            // translated.
            if (down && m.wParam == c.vk) {
                found = true;
                // True even for F1: the answer says that a key message was handled, not that a
                // character came of it. The character is posted, and a later turn of this loop
                // collects it.
                EXPECT_TRUE(plat::translateMessage(m));
            }
            if (m.message == plat::Msg::Char || m.message == plat::Msg::SysChar)
                chars.push_back(m);
        }
        ASSERT_TRUE(found);
        ASSERT_EQ(chars.size(), c.expectMessage ? 1u : 0u);
        if (c.expectMessage) {
            EXPECT_EQ(chars[0].message, c.expectMessage);
            EXPECT_EQ(chars[0].wParam, c.expectChar);
            EXPECT_EQ(chars[0].window, window);
        }
    }
}

TEST_F(Queue, BlockingWaitJumpsTheVirtualClockToTheNextTimer) {
    plat::Ticks start = backend.now();
    plat::TimerId t = plat::setTimer(250, &countingTimer);
    plat::Message m;
    // Nothing else is pending, so the wait moves the virtual clock straight to the timer's due
    // time without real sleeping.
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::Timer);
    EXPECT_EQ(backend.now() - start, 250u);

    // Late by several intervals: one Timer message, then due again a whole interval later.
    backend.advance(1000);
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.message, plat::Msg::Timer);
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    backend.advance(250);
    EXPECT_TRUE(plat::peekMessage(m, plat::Peek::Remove));

    // A timer killed after its message was taken does not fire.
    backend.advance(250);
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    g_fired = 0;
    plat::killTimer(t);
    // The message outlived its timer, so dispatching must check that the timer still exists before
    // calling back.
    plat::dispatchMessage(m);
    EXPECT_EQ(g_fired, 0);
    EXPECT_FALSE(plat::killTimer(t));
}

TEST_F(Queue, TimersOnEitherSideOfTheClockWrapComeInDueOrder) {
    // Ticks wrap at 32 bits: 0xFFFFFF00 + 0x200 comes to 0x100, while 0xFFFFFF00 + 0x80 is
    // 0xFFFFFF80. Comparing the due times as plain numbers would fire the later timer first.
    backend.setTime(0xFFFFFF00u);
    plat::TimerId late = plat::setTimer(0x200, &countingTimer); // due after the wrap
    plat::TimerId early = plat::setTimer(0x80, &countingTimer); // due before it
    plat::Message m;
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.wParam, early);
    // Left alive, this timer would be due again at tick 0, ahead of the other at 0x100.
    plat::killTimer(early);
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.wParam, late);
    EXPECT_EQ(backend.now(), 0x100u);
    plat::killTimer(late);
}

TEST_F(Queue, ScriptedInputArrivesAtItsTime) {
    backend.injectKeyAt(backend.now() + 40, window, 'Q', true);
    plat::Message m;
    // Input scheduled for later is invisible to a peek, and peeking does not move the clock; the
    // wait below does.
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    plat::Ticks start = backend.now();
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::KeyDown);
    EXPECT_EQ(backend.now() - start, 40u);
}

plat::LResult throwingProc(plat::Window, std::uint32_t m, plat::WParam, plat::LParam) {
    if (m == plat::Msg::App)
        throw std::runtime_error("handler failed");
    return 0;
}

TEST_F(Queue, AnExceptionInAHandlerLeavesTheQueueUsable) {
    plat::Window w = plat::createWindow("Throws", &throwingProc);
    plat::postMessage(w, plat::Msg::App, 0, 0);
    plat::postMessage(window, plat::Msg::App + 2, 9, 0);
    plat::Message m;
    ASSERT_TRUE(plat::getMessage(m));
    // The exception passes through dispatchMessage to its caller. The failed message is already
    // off the queue, so the next one taken is the post with wParam 9.
    EXPECT_THROW(plat::dispatchMessage(m), std::runtime_error);
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.wParam, 9u);
    plat::destroyWindow(w);
}

TEST_F(Queue, YieldReturnsAtOnceWhenSomethingWaitsAndOtherwiseWaitsATick) {
    plat::postMessage(window, plat::Msg::App, 0, 0);
    plat::Ticks start = backend.now();
    // The waiting message ends the yield at once but is not consumed, as the peek below confirms.
    plat::yield();
    EXPECT_EQ(backend.now(), start);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    plat::yield();
    EXPECT_EQ(backend.now() - start, plat::idleTick);
    plat::TimerId t = plat::setTimer(3, &countingTimer);
    start = backend.now();
    // A timer due before the idle tick is over cuts the wait short, here to 3 ms.
    plat::yield();
    EXPECT_EQ(backend.now() - start, 3u);
    plat::killTimer(t);
}

// A second thread posts while the user-interface thread blocks in getMessage; every message
// arrives once, in order, and the last one ends the wait for good.
TEST_F(Queue, PostsFromAnotherThreadWakeABlockedWait) {
    constexpr int count = 2000;
    std::atomic<bool> started{false};
    std::thread poster([&] {
        started = true;
        for (int i = 0; i < count; ++i) {
            plat::postMessage(window, plat::Msg::App + 2, static_cast<plat::WParam>(i), 0);
            // The pauses, one in every hundred posts, give the reading thread time to empty the
            // queue and block, so that waking it is really exercised.
            if (i % 100 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        plat::postMessage(nullptr, plat::Msg::Quit, 0, 0);
    });
    int next = 0;
    plat::Message m;
    while (plat::getMessage(m)) {
        // The posts carry 0, 1, 2 and so on, so a lost, repeated or reordered message shows up as
        // a mismatch here.
        ASSERT_EQ(m.wParam, static_cast<plat::WParam>(next));
        ++next;
    }
    poster.join();
    EXPECT_EQ(next, count);
    EXPECT_TRUE(started);
}

// Without a backend there is no input, but the loop still runs on the real clock: a timer
// comes due, and a post from another thread ends a wait that has nothing else to end it.
TEST(QueueWithoutBackend, TimersFireAndAPostFromAnotherThreadEndsTheWait) {
    plat::installBackend(nullptr);
    plat::resetQueue();
    plat::setUiThread();
    g_fired = 0;
    plat::TimerId t = plat::setTimer(20, &countingTimer);
    plat::Message m;
    ASSERT_TRUE(plat::getMessage(m));
    EXPECT_EQ(m.message, plat::Msg::Timer);
    plat::dispatchMessage(m);
    EXPECT_EQ(g_fired, 1);
    plat::killTimer(t);

    std::thread poster([] {
        // The delay gives the main thread time to block in getMessage first. The timer has been
        // killed, so this post is what must wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        plat::postMessage(nullptr, plat::Msg::App + 1, 7, 0);
    });
    ASSERT_TRUE(plat::getMessage(m));
    poster.join();
    EXPECT_EQ(m.message, plat::Msg::App + 1);
    EXPECT_EQ(m.wParam, 7u);
    plat::resetQueue();
}

} // namespace

namespace {

// Fails in the middle of destruction, to show what state destroyWindow leaves behind.
plat::LResult throwOnDestroy(plat::Window, std::uint32_t m, plat::WParam, plat::LParam) {
    if (m == plat::Msg::Destroy)
        throw std::runtime_error("destroy handler failed");
    return 0;
}

TEST_F(Queue, AWindowWhoseDestroyHandlerThrowsIsStillGone) {
    plat::Window w = plat::createWindow("Fragile", &throwOnDestroy);
    // The caller sees the exception, but the window must be removed all the same: both its handle
    // and its name stop being found.
    EXPECT_THROW(plat::destroyWindow(w), std::runtime_error);
    EXPECT_FALSE(plat::isWindow(w));
    EXPECT_EQ(plat::findWindow("Fragile"), nullptr);
}

} // namespace
