/*
 * Runs zApp against a headless backend and checks its stack of states, message loop, idle and exit
 * listeners, queries and the search for another running instance. In the fixture's tests windows
 * come from new, and input is posted or injected before start(), handleMessages() or pump() takes
 * it from the queue. Windows enter g_live when built and leave it when destroyed, so alive() can
 * answer for a pointer whose window is gone, and the fixture deletes what is left. The last test
 * does without the fixture and measures an idle second on the real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ConfigDir.h"
#include "IdleCost.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/instance.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zAppListener.h"
#include "zCreateInfo.h"
#include "zError.h"
#include "zExitListener.h"
#include "zMainFrame.h"
#include "zString.h"
#include "zWindow.h"

namespace {

// Lookups compare addresses and never touch the window, so a test may ask about a frame that the
// library has already deleted.
std::set<zWindow*> g_live;

// Windows made with new, as the library expects; the set lets the fixture clean up the
// ones a test leaves behind.
struct TestFrame : zMainFrame {
    TestFrame(zApp* app, unsigned short userMessage = 0)
        : zMainFrame(app, nullptr, zRect(0, 0, 100, 100), 0, zString("Test"), userMessage) {
        g_live.insert(this);
    }
    ~TestFrame() override { g_live.erase(this); }
    // The id is recorded before the action runs, so it is kept even when the action throws. The
    // action may also call destroy() on this very frame.
    bool onUserMessage(short id, int, long, int&) override {
        userMessages.push_back(id);
        if (onUser)
            onUser(id);
        return true;
    }
    std::vector<int> userMessages;
    std::function<void(int)> onUser;
};

// A client for setClientWindow(). It makes its own peer in the constructor and records the ids it
// is sent, which shows whether a resumed state delivered its message.
struct TestClient : zWindow {
    TestClient() : zWindow(nullptr) {
        zCreateInfo info;
        info.style = plat::Style::Popup;
        info.keepWindowLong = false;
        createPeer(zRect(0, 0, 10, 10), info);
        g_live.insert(this);
    }
    ~TestClient() override { g_live.erase(this); }
    bool onUserMessage(short id, int, long, int&) override {
        userMessages.push_back(id);
        return true;
    }
    std::vector<int> userMessages;
};

// Takes dangling pointers too. A window built later may get the same address and would then count
// as alive, so ask before building more.
bool alive(zWindow* w) {
    return g_live.count(w) != 0;
}

class App : public testing::Test {
protected:
    // The members are built before SetUp() runs, so app already exists when the backend is
    // installed.
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        // Each destructor erases its own entry, so begin() is read afresh every time; an iterator
        // kept across the delete would be invalid. The backend is still installed here and app
        // still exists, as members go only after TearDown().
        while (!g_live.empty())
            delete *g_live.begin();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Runs everything that waits, as the loop would, without blocking.
    void pump() {
        plat::Message m;
        // Messages that a handler posts are taken in the same call, because the loop ends only
        // when nothing is left. The application's own loop is not involved.
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Declared before app, so it is destroyed after it.
    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
};

// Logs its name and the count it was given, such as "a5". The log belongs to the test and must
// outlive the recorder.
struct Recorder : zAppListener {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> action;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void onIdle(unsigned long count) override {
        log->push_back(name + std::to_string(count));
        // The action is cleared before it runs, so it fires once even if the pass calls this
        // listener again. It is copied first because clearing would otherwise lose it.
        if (action) {
            auto a = action;
            action = nullptr;
            a();
        }
    }
};

// No test registers one by hand: building it is enough to have onExit() called. It must come from
// new, since the base class's onExit() deletes it.
struct ExitRecorder : zExitListener {
    std::vector<std::string>* log;
    std::string name;
    bool throws = false;
    // Points at a flag of the test, which must outlive this object; it is how a test sees the
    // deletion without touching freed memory.
    bool* deleted = nullptr;
    ExitRecorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    ~ExitRecorder() override {
        if (deleted)
            *deleted = true;
    }
    void onExit(bool fatal) override {
        log->push_back(name + (fatal ? ":fatal" : ":exit"));
        // Throwing here skips the base call below, so the object survives and the test has to
        // delete it. The base call stands last because nothing may touch the members after it.
        if (throws)
            throw zError("listener failed", 1, __FILE__, __LINE__);
        zExitListener::onExit(fatal);
    }
};

// With no frame there is no state to run, so start() has to return before its first wait; the
// backend's count of waits shows that it did.
TEST_F(App, StartWithoutAStateAnswersZeroAtOnce) {
    EXPECT_EQ(app.start(), 0);
    EXPECT_EQ(backend.waits(), 0u);
}

TEST_F(App, TheActivationFlagStartsSet) {
    EXPECT_TRUE(app.getActivation());
    app.setActivation(false);
    EXPECT_FALSE(app.getActivation());
}

TEST_F(App, ClosingTheLastFrameEndsTheLoopWithTheStoredCode) {
    auto* frame = new TestFrame(&app);
    // The message waits in the queue until start() dispatches it, so the frame is destroyed from
    // inside the running loop. Nobody called shutdown() with a code, hence the 0 below.
    frame->onUser = [&](int) { frame->destroy(); };
    frame->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 0);
    EXPECT_FALSE(alive(frame));
    EXPECT_EQ(app.getMainWindow(), nullptr);
}

// Two states are stacked when shutdown(3) comes: the client's on top of the frame's. The client
// window outlives its state here, unlike with exitState(), and is left for the fixture to delete.
TEST_F(App, ShutdownOverAClientStatePopsItAndEndsWithTheCode) {
    auto* frame = new TestFrame(&app);
    auto* client = new TestClient;
    app.setClientWindow(client, nullptr, 0);
    frame->onUser = [&](int) { app.shutdown(3); };
    frame->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 3);
    EXPECT_FALSE(alive(frame));
    ASSERT_TRUE(alive(client));
    EXPECT_TRUE(client->isValid()); // popped, not destroyed
}

// One shutdown() from the upper frame's handler must take both frames down; the lower one gets no
// message of its own.
TEST_F(App, ShutdownWalksDownEveryMainFrame) {
    auto* lower = new TestFrame(&app);
    auto* upper = new TestFrame(&app);
    upper->onUser = [&](int) { app.shutdown(4); };
    upper->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 4);
    EXPECT_FALSE(alive(upper));
    EXPECT_FALSE(alive(lower));
}

// The states stack up as lower, lowerClient, upper. Destroying lower has to take its states out
// from beneath upper, whose exit listener must stay silent until upper itself goes.
TEST_F(App, AFrameBelowTheTopTakesOnlyItsOwnStates) {
    auto* lower = new TestFrame(&app);
    auto* lowerClient = new TestClient;
    app.setClientWindow(lowerClient, nullptr, 0);
    auto* upper = new TestFrame(&app);
    std::vector<std::string> log;
    auto* listener = new ExitRecorder(&log, "upper");

    lower->destroy();
    pump();
    EXPECT_FALSE(alive(lower));
    EXPECT_EQ(app.getMainWindow(), upper); // still current, its state intact
    EXPECT_TRUE(log.empty());
    upper->destroy();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"upper:exit"}));
    EXPECT_EQ(app.getMainWindow(), nullptr); // the client state went with its frame
    (void)listener;                          // deleted itself in onExit
}

TEST_F(App, AStateThatBecomesTheTopAgainIsResumed) {
    struct Case {
        unsigned short userMessage;
        bool expectVisible;
        std::vector<int> expectMessages;
    };
    // With user message 0 the frame that becomes the top again is shown and gets no message. With
    // 9 it is sent 9 and stays hidden, so showing itself is left to its handler.
    const Case cases[] = {{0, true, {}}, {9, false, {9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userMessage);
        auto* lower = new TestFrame(&app, c.userMessage);
        auto* upper = new TestFrame(&app);
        upper->destroy();
        pump();
        EXPECT_EQ(app.getMainWindow(), lower);
        EXPECT_EQ(lower->isVisible(), c.expectVisible);
        EXPECT_EQ(lower->userMessages, c.expectMessages);
        // Deleted directly instead of through destroy(), so its state has to be taken off by hand
        // before the next case builds its frames.
        delete lower;
        app.destroyed(lower); // as the frame would report
    }
}

TEST_F(App, LeavingAClientStateDestroysItsWindowAndRestoresTheLimits) {
    auto* frame = new TestFrame(&app);
    frame->setLimits(zSize(10, 10), zSize(100, 100));
    auto* first = new TestClient;
    // 42 is the user message this state gets when it becomes the top again, which happens once
    // second has been left.
    app.setClientWindow(first, nullptr, 42);
    auto* second = new TestClient;
    app.setClientWindow(second, nullptr, 0);
    // Changed while the second client is current. This must not survive: after both clients are
    // left, the frame has the 10 to 100 limits from before the first one.
    frame->setLimits(zSize(1, 1), zSize(2, 2));

    app.exitState(); // second goes; first is the top again and gets its message
    pump();
    EXPECT_FALSE(alive(second));
    EXPECT_EQ(first->userMessages, std::vector<int>{42});
    app.exitState(); // first goes; the frame's limits come back
    pump();
    EXPECT_FALSE(alive(first));
    zSize lo, hi;
    frame->getLimits(lo, hi);
    EXPECT_EQ(lo, zSize(10, 10));
    EXPECT_EQ(hi, zSize(100, 100));
    EXPECT_EQ(app.getMainWindow(), frame);
}

TEST_F(App, AListenerRegisteredDuringIdleRestartsThePassWithTheSameCount) {
    // Needed only for its state, which holds the registrations; the fixture deletes the window.
    new TestFrame(&app);
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    app.registerIdle(&a);
    // This runs inside the pass, after a has logged. The pass then starts over, so the log holds
    // a5 twice before b5. The action is spent by then and b is not registered again.
    a.action = [&] { app.registerIdle(&b); };
    EXPECT_FALSE(app.processIdle(5));
    EXPECT_EQ(log, (std::vector<std::string>{"a5", "a5", "b5"}));
    app.unregisterIdle(&a);
    app.unregisterIdle(&b);
    // processIdle() answers false while listeners are registered and true once none is left.
    EXPECT_TRUE(app.processIdle(6));
}

TEST_F(App, RegistrationsOfALowerStateAreFoundWhileAnotherIsCurrent) {
    new TestFrame(&app);
    std::vector<std::string> log;
    Recorder idle("idle", &log);
    app.registerIdle(&idle);
    // The test needs nothing but an address to register, compare and take out again, so no dialog
    // is built. The pointer must not be dereferenced.
    int dialogStandIn = 0;
    auto* dialog = reinterpret_cast<zDialog*>(&dialogStandIn);
    app.registerDialog(dialog);
    EXPECT_EQ(app.getActiveDialog(), dialog);

    app.setClientWindow(new TestClient, nullptr, 0);
    // The client's state has no dialog of its own, so the frame's is not reported while it lies
    // beneath. Both unregister calls below therefore have to search past the current state, and
    // the checks after exitState() show that they did.
    EXPECT_EQ(app.getActiveDialog(), nullptr);
    app.unregisterIdle(&idle);
    app.unregisterDialog(dialog);
    app.exitState();
    EXPECT_EQ(app.getActiveDialog(), nullptr);
    EXPECT_TRUE(app.processIdle(0));
    EXPECT_TRUE(log.empty());
}

// Three listeners are built and gone is deleted before the exit, so it must not appear in the log.
// second is called first and throws; that first still runs and deletes itself shows the error was
// contained.
TEST_F(App, ExitListenersRunLastFirstAndAThrowingOneDoesNotStopTheOthers) {
    auto* frame = new TestFrame(&app);
    std::vector<std::string> log;
    bool firstDeleted = false;
    auto* first = new ExitRecorder(&log, "first");
    first->deleted = &firstDeleted;
    auto* second = new ExitRecorder(&log, "second");
    second->throws = true;
    auto* gone = new ExitRecorder(&log, "gone");
    delete gone; // takes itself out
    frame->destroy();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"second:exit", "first:exit"}));
    EXPECT_TRUE(firstDeleted);
    delete second; // its onExit threw before it could delete itself
}

// The error leaves the frame's handler inside start(), which answers 1 instead of letting it
// escape. The listeners of both frames' states are told, top state first, with fatal set.
TEST_F(App, AFatalErrorCallsEveryExitListenerOnceAndShowsTheError) {
    new TestFrame(&app);
    std::vector<std::string> log;
    auto* lower = new ExitRecorder(&log, "lower");
    auto* frame = new TestFrame(&app);
    auto* upper = new ExitRecorder(&log, "upper");
    frame->onUser = [&](int) { throw zError("broken", 12, "here.cpp", 7); };
    frame->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"upper:fatal", "lower:fatal"}));
    auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Fatal error!!!");
    // The expected text comes from an equal zError, so this checks the prefix and flag used for
    // the box and not the wording of the error.
    EXPECT_EQ(boxes[0].text, zError("broken", 12, "here.cpp", 7).text("Error:\r\n", true).c_str());
    (void)lower;
    (void)upper;
}

TEST_F(App, HandleMessagesRepostsQuitForTheOuterLoop) {
    auto* frame = new TestFrame(&app);
    bool answered = false;
    // start() dispatches message 1, and the handler runs a nested loop until handleMessages()
    // answers true for the quit. That call has taken the quit from the queue, so unless it is
    // posted again start() would never see the 7.
    frame->onUser = [&](int id) {
        if (id != 1)
            return;
        plat::postQuitMessage(7);
        while (!(answered = app.handleMessages())) {
        }
    };
    frame->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 7);
    EXPECT_TRUE(answered);
}

TEST_F(App, HandleMessagesLeavesAMainFramesDestructionToTheOuterLoop) {
    auto* frame = new TestFrame(&app);
    bool stillThere = false;
    // The handler is a member of the frame that it destroys. If the nested handleMessages()
    // deleted the frame, the function would be freed while still running, so the call may only
    // answer true and leave the deletion to start().
    frame->onUser = [&](int id) {
        if (id != 1)
            return;
        frame->destroy();
        while (!app.handleMessages()) {
        }
        stillThere = alive(frame) && frame->isValid();
    };
    frame->postUserMessage(1, 0, 0);
    EXPECT_EQ(app.start(), 0);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(alive(frame));
}

TEST_F(App, GetNextCharAnswersTheWaitingKey) {
    auto* frame = new TestFrame(&app);
    plat::Window w = reinterpret_cast<plat::Window>(frame->getPeer());
    struct Case {
        std::vector<std::uint32_t> keys; // pressed in order, released in reverse
        bool system;
        int expect;
    };
    // An answer of -1 covers three situations here: nothing waiting, a key without a library code,
    // and an ordinary key when a system key was asked for. The letter A gives 97 alone and 65 with
    // Shift held.
    const Case cases[] = {
        {{}, false, -1},
        {{'A'}, false, 97},
        {{plat::Key::Shift, 'A'}, false, 65},
        {{0x74 /* F5 */}, false, 0x1005},
        {{0x2C /* no library code */}, false, -1},
        {{plat::Key::Menu, 'X'}, true, 'x'},
        {{'X'}, true, -1}, // not a system key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expect);
        // Drops what the case before left behind, such as its key releases, so that each case
        // reads only its own keys.
        plat::resetQueue();
        for (auto k : c.keys)
            backend.injectKey(w, k, true);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            backend.injectKey(w, *it, false);
        // A modifier comes first: Shift as its library code, Alt (no code) as -1.
        int got = zApp::getNextChar(c.system);
        if (c.keys.size() == 2) {
            EXPECT_EQ(got, c.system ? -1 : 0x1019);
            got = zApp::getNextChar(c.system);
        }
        EXPECT_EQ(got, c.expect);
    }

    // A character above 127 comes out negative.
    plat::resetQueue();
    // The event is filled in by hand so that its character can be set directly, whatever the
    // virtual key would give.
    plat::InputEvent key;
    key.kind = plat::InputKind::KeyDown;
    key.window = w;
    key.vk = 0xDE;
    key.character = 0xE9;
    backend.inject(key, backend.now());
    // 0xE9 is 233, which as a signed 8-bit character is 233 - 256 = -23.
    EXPECT_EQ(zApp::getNextChar(false), -23);
}

TEST_F(App, UserActivityIsReportedOnce) {
    auto* frame = new TestFrame(&app);
    // The flag starts set, and asking clears it: the first call answers true, the second false,
    // with no input between them.
    EXPECT_TRUE(app.anyActivity());
    EXPECT_FALSE(app.anyActivity());
    frame->postUserMessage(1, 0, 0);
    app.handleMessages();
    EXPECT_FALSE(app.anyActivity()); // a user message is not the user
    backend.injectMove(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Point{3, 4});
    app.handleMessages();
    EXPECT_TRUE(app.anyActivity());
}

TEST_F(App, QueriesReportTheBackendsScreenAndTheSystem) {
    // The work area runs from 20 to 580, so getScreenSize(false) has to give 560 for the height
    // while getScreenSize(true) gives the full 600. getScreenBounds() reports the work area.
    plat::ScreenInfo s{800, 600, plat::Rect{0, 20, 800, 580}, 8};
    backend.setScreen(s);
    backend.setCursorPos(plat::Point{12, 34});
    EXPECT_EQ(zApp::getScreenSize(true), zSize(800, 600));
    EXPECT_EQ(zApp::getScreenSize(false), zSize(800, 560));
    zRect r = zApp::getScreenBounds();
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 580);
    EXPECT_EQ(zApp::getScreenColorDepth(), 8);
    EXPECT_EQ(zApp::getMousePos(), zPoint(12, 34));
    EXPECT_EQ(zApp::getOS(), zOSNT);
    EXPECT_NE(zApp::getVersion() >> 24, 0u); // the kernel's major version
    EXPECT_GT(zApp::physicalMem(), 0u);
    EXPECT_GT(zApp::availMem(), 0u);
}

TEST_F(App, AnotherInstancesWindowIsFound) {
    ConfigDir config;
    // A false answer also makes app the holder of the claim, so the second application below,
    // which has the same name, finds it taken.
    EXPECT_FALSE(app.isAnyRunning());
    auto* frame = new TestFrame(&app);
    zApp second{zString("Test")};
    EXPECT_TRUE(second.isAnyRunning());
    // The other instance's window comes to the front, restored when it was minimised.
    auto h = reinterpret_cast<plat::Window>(frame->getPeer());
    plat::showWindow(h, plat::Show::Minimize);
    second.activateOther();
    EXPECT_FALSE(plat::isIconic(h));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(plat::activeWindow(), h);
}

// A game started while another process runs it finds it and asks it to come forward.
TEST_F(App, AnInstanceInAnotherProcessIsFoundAndAskedToComeForward) {
    ConfigDir config;
    // Over ready the child tells whether it holds the claim. The parent waits for that answer
    // before it calls isAnyRunning(); otherwise it might take the claim first.
    int ready[2];
    int asked[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(asked), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child is a copy of the whole test process, so it leaves through _exit() in each branch:
    // the test runner's and the fixture's cleanup must not run twice.
    if (child == 0) {
        plat::InstanceClaim claim("Test");
        char c = claim.held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // 500 rounds of 10 ms give the request about five seconds to arrive. After that the child
        // exits with 1, so a lost request fails the test instead of hanging it.
        for (int i = 0; i < 500; ++i) {
            plat::Message m;
            while (plat::peekMessage(m))
                if (!m.window && m.message == plat::Msg::ActivateInstance) {
                    (void)!::write(asked[1], "a", 1);
                    ::_exit(0);
                }
            ::usleep(10000);
        }
        ::_exit(1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_TRUE(app.isAnyRunning());
    app.activateOther();
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the request never arrived";
    for (int fd : {ready[0], ready[1], asked[0], asked[1]})
        ::close(fd);
}

TEST_F(App, TheRunningInstanceComesForwardWhenAnotherStartAsks) {
    ConfigDir config;
    ASSERT_FALSE(app.isAnyRunning()); // this application now holds the claim
    auto* frame = new TestFrame(&app);
    auto h = reinterpret_cast<plat::Window>(frame->getPeer());
    plat::showWindow(h, plat::Show::Minimize);
    ASSERT_TRUE(plat::isIconic(h));
    // Taken after the window was minimised, so the check at the end counts only what the request
    // caused: exactly one raise.
    const int raises = backend.raises();
    plat::InstanceClaim second("Test");
    ASSERT_TRUE(second.otherRunning());
    ASSERT_TRUE(second.askHolderToActivate());
    // The listener is a real thread: wait for its message on the real clock.
    for (int i = 0; i < 300 && plat::isIconic(h); ++i) {
        app.handleMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(plat::isIconic(h));
    EXPECT_EQ(plat::activeWindow(), h);
    EXPECT_EQ(backend.raises(), raises + 1) << "the real window came up over the others";
}

// The mixer's device callback posts from its own thread while the loop blocks in its wait.
TEST_F(App, AMessagePostedFromAnotherThreadWakesTheWaitingLoop) {
    auto* frame = new TestFrame(&app);
    std::atomic<bool> waiting{false};
    frame->onUser = [&](int id) {
        if (id == 3)
            frame->destroy();
    };
    // Posts only after the backend has counted a wait. A message posted earlier could be found in
    // the queue without any wake-up, and the test would prove nothing.
    std::thread device([&] {
        while (backend.waits() == 0)
            std::this_thread::yield();
        waiting = true;
        frame->postUserMessage(3, 0, 0);
    });
    EXPECT_EQ(app.start(), 0);
    // Joined before the flag and the backend, which the thread uses by reference, go out of scope.
    device.join();
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(alive(frame));
}

// With an idle listener registered the loop runs idle passes continuously; between them it
// must sleep (a short idle tick at most), not spin or poll. What one second may do is set by
// what was due: a pass and a wake-up per idle tick at most, and a wake-up for most passes.
TEST(AppIdle, AnIdleSecondCostsLittleProcessorTime) {
    plat::HeadlessBackend realTime(plat::HeadlessBackend::ClockMode::Real);
    plat::installBackend(&realTime);
    plat::resetQueue();
    {
        // The inner block ends the application's life before the backend is taken away.
        zApp app{zString("Idle")};
        auto* frame = new TestFrame(&app);
        struct Counter : zAppListener {
            unsigned long passes = 0;
            std::uint32_t until = 0;
            TestFrame* frame = nullptr;
            void onIdle(unsigned long) override {
                ++passes;
                // Once the second is over the frame is destroyed, which ends start(). The pointer
                // is cleared because more passes may come before the loop has dealt with the
                // destruction.
                if (plat::elapsed(until, plat::tickCount()) >= 0 && frame) {
                    frame->destroy();
                    frame = nullptr;
                }
            }
        } counter;
        counter.frame = frame;
        counter.until = plat::tickCount() + 1000;
        app.registerIdle(&counter);
        IdleCost cost = measureIdle([&] { EXPECT_EQ(app.start(), 0); });
        // Based on the time that really passed, so a run that takes longer gets wider limits. With
        // 100 ticks due, at most 210 passes and 310 wake-ups are allowed.
        double ticksDue = cost.wallMs / plat::idleTick;
        std::printf("idle second: %.1f ms of processor in %.0f ms (%.2f%%), runnable %.1f%%, %ld "
                    "wake-ups, %lu idle passes, %.0f idle ticks due\n",
                    cost.cpuMs, cost.wallMs, cost.share() * 100.0, cost.runnableShare() * 100.0,
                    cost.wakeups, counter.passes, ticksDue);
        EXPECT_GT(counter.passes, 10u); // idle processing did run throughout
        // Polling every millisecond would pass and wake ten times as often.
        EXPECT_LE(static_cast<double>(counter.passes), 2 * ticksDue + 10);
        EXPECT_LE(static_cast<double>(cost.wakeups), 3 * ticksDue + 10);
        // Spinning through the wait would give the processor away hardly ever, or stay
        // runnable throughout.
        EXPECT_GE(static_cast<double>(cost.wakeups), counter.passes / 2.0);
        // Under load a sleeping loop waits its turn after each wake-up (28% of the second seen with
        // eight busy loops beside the suite); a spinning one is runnable all the time (over 95%).
        EXPECT_LT(cost.runnableShare(), 0.8);
    }
    plat::resetQueue();
    plat::installBackend(nullptr);
}

} // namespace
