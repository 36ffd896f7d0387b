/*
 * Runs short sequences built from the different kinds of step and checks what they did, in which
 * order and when. Calling start runs the steps at once, one after another, until one has to wait;
 * from there timers or idle passes carry the run on, which the tests drive with after. Probes
 * write their names into a shared log, and the frame records the notifications it hears. A step
 * that takes an id runs in the background when the id is not 0, and the sequence counts that id as
 * in use until the step ends, is hurried or is stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/msg.h"
#include "SpriteFixture.h"
#include "StepProbe.h"
#include "zAnimator.h"
#include "zMoveSprite.h"
#include "zPositionSprite.h"
#include "zRotateSprite.h"
#include "zSequence.h"
#include "zShowSprite.h"
#include "zStepAnimate.h"
#include "zStepChangeValue.h"
#include "zStepGoto.h"
#include "zStepGotoBusy.h"
#include "zStepHRTimeout.h"
#include "zStepHurry.h"
#include "zStepIf.h"
#include "zStepInUse.h"
#include "zStepLabel.h"
#include "zStepLog.h"
#include "zStepLoop.h"
#include "zStepNotify.h"
#include "zStepSetValue.h"
#include "zStepTimeout.h"
#include "zStepWait.h"
#include "zTimer.h"

namespace {

// Each sequence is given this as the id of its closing notification. A sequence that has a frame
// reports it there together with its own id and address.
constexpr int kEnd = 20;

class StepTest : public SceneTest {
protected:
    // With goOn false the probe holds the sequence at its place, which keeps a run alive without
    // any timer.
    StepProbe* probe(zSequence& s, const std::string& name, bool goOn = true) {
        auto* p = new StepProbe(log, name, goOn);
        s.append(p);
        return p;
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(log.begin(), log.end(), name));
    }
    std::vector<std::string> log;
};

TEST_F(StepTest, LoopRunsTheStepsAfterItsLabelCountTimesOnEveryStart) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.append(new zStepLabel(zString("top")));
    probe(s, "body");
    // The count is the total number of rounds, not of repeats: 3 gives three bodies. The second
    // start gives three more, so the step's counter begins afresh.
    s.append(new zStepLoop(3, zString("top")));
    probe(s, "after");
    s.start(zString());
    EXPECT_EQ(count("body"), 3);
    EXPECT_EQ(count("after"), 1);
    s.start(zString());
    EXPECT_EQ(count("body"), 6);
}

TEST_F(StepTest, ANegativeLoopCountIsTheValueAtStart) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.setLong(2, 4);
    s.append(new zStepLabel(zString("top")));
    probe(s, "body");
    // A negative count names a stored value: -2 reads slot 2, which holds 4.
    s.append(new zStepLoop(-2, zString("top")));
    s.start(zString());
    EXPECT_EQ(count("body"), 4);
}

TEST_F(StepTest, IfJumpsWhenItsTestDiffersFromNegate) {
    // Argument types select the constructor. A bool and then a long tests for below the limit, two
    // longs and a bool test a range with both ends included, and one long and a bool test for
    // equality. The jump is taken when the result differs from negate: 6 is not 7, so the test is
    // false, negate is true, and it jumps.
    struct Case {
        const char* what;
        std::function<zStepIf*()> make;
        long value;
        bool jumps;
    } cases[] = {
        {"below 5, 4", [] { return new zStepIf(zString("yes"), 0, false, 5L); }, 4, true},
        {"below 5, 4, negated", [] { return new zStepIf(zString("yes"), 0, true, 5L); }, 4, false},
        {"below 5, 5", [] { return new zStepIf(zString("yes"), 0, false, 5L); }, 5, false},
        {"3..3, 2", [] { return new zStepIf(zString("yes"), 0, 3L, 3L, false); }, 2, false},
        {"3..3, 3", [] { return new zStepIf(zString("yes"), 0, 3L, 3L, false); }, 3, true},
        {"3..3, 4", [] { return new zStepIf(zString("yes"), 0, 3L, 3L, false); }, 4, false},
        {"equal 7, 7", [] { return new zStepIf(zString("yes"), 0, 7L, false); }, 7, true},
        {"equal 7, 6, negated", [] { return new zStepIf(zString("yes"), 0, 7L, true); }, 6, true},
    };
    for (const Case& c : cases) {
        log.clear();
        zSequence s(nullptr, 1, nullptr, kEnd);
        s.setLong(0, c.value);
        s.append(c.make());
        probe(s, "no");
        s.append(new zStepLabel(zString("yes")));
        probe(s, "end");
        s.start(zString());
        // A jump skips the first probe. Without one the run simply passes through the label, so
        // the last probe is reached either way.
        EXPECT_EQ(count("no"), c.jumps ? 0 : 1) << c.what;
        EXPECT_EQ(count("end"), 1) << c.what;
    }
}

TEST_F(StepTest, ValuesGotosAndSpriteStepsDoWhatTheySay) {
    ContextHolder c(canvasContext(50, 50));
    Held red(solid(4, 4, Red));
    auto* sprite = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    zSequence s(c.get(), 1, frame, kEnd);
    s.append(new zStepSetValue(1, 10));
    s.append(new zStepChangeValue(1, 5));
    s.append(new zShowSprite(sprite, false));
    // This relative move is wiped out by the absolute position set next, and the second move then
    // adds 1 to each coordinate, giving (21, 21). The sprite is hidden all the while, which does
    // not keep it from moving.
    s.append(new zMoveSprite(sprite, 3, 4));
    s.append(new zPositionSprite(sprite, zPoint(20, 20)));
    s.append(new zMoveSprite(sprite, 1, 1));
    s.append(new zStepNotify(frame, 33, 9));
    s.append(new zStepGoto(zString("skip")));
    probe(s, "skipped");
    s.append(new zStepLabel(zString("skip")));
    s.append(new zStepLog(zString("nothing is written"), 1));
    s.append(new zStepGoto(zString("nowhere"))); // a label no step bears ends the run
    probe(s, "never");
    s.start(zString());
    EXPECT_EQ(s.getLong(1), 15);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getPosition(), zPoint(21, 21));
    EXPECT_TRUE(log.empty());
    // First comes the message of the notify step, then the closing one. The latter shows that the
    // jump to the unknown label ended the run in the ordinary way.
    EXPECT_EQ(frame->heard, (std::vector<std::string>{
                                "33:9:0", "20:1:" + std::to_string(reinterpret_cast<long>(&s))}));
}

TEST_F(StepTest, RotateAddsDegreesAndWrapsIntoOneTurn) {
    ContextHolder c(canvasContext(80, 80));
    Held red(solid(10, 10, Red));
    auto* sprite = new zSprite(red.get(), 1, 1, zPoint(30, 30), c.get());
    struct Case {
        float from;
        int by;
        float expected;
    } cases[] = {{350, 30, 20}, {10, -30, 340}, {0, 90, 90}};
    // 350 + 30 = 380 wraps to 20, and 10 - 30 = -20 wraps to 340, so the stored angle stays within
    // one turn.
    for (const Case& k : cases) {
        sprite->setTransform(zTransform(k.from, 0, 1, 1));
        zSequence s(c.get(), 1, nullptr, kEnd);
        s.append(new zRotateSprite(sprite, k.by));
        s.start(zString());
        EXPECT_FLOAT_EQ(sprite->getTransform().getRotation(), k.expected) << k.from << "+" << k.by;
    }
}

TEST_F(StepTest, TimeoutWaitsTheValueReadOnEntry) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.append(new zStepSetValue(1, 300));
    // The time -1 stands for the value in slot 1. That slot is filled by the step before, in the
    // same run, so reading it any earlier than on entry would miss the 300.
    s.append(new zStepTimeout(-1, 0));
    probe(s, "done");
    s.start(zString());
    after(299);
    EXPECT_TRUE(log.empty());
    after(1);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(StepTest, BackgroundTimeoutIsWaitedForHurriedAndReleased) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.append(new zStepTimeout(500, 7));
    probe(s, "meanwhile");
    s.append(new zStepWait(7));
    probe(s, "done");
    s.start(zString());
    EXPECT_EQ(log, std::vector<std::string>{"meanwhile"});
    EXPECT_TRUE(s.isInUse(7));
    // One millisecond short of the end the wait still holds; the next one frees the id and lets
    // the run finish.
    after(499);
    EXPECT_EQ(count("done"), 0);
    after(1);
    EXPECT_EQ(count("done"), 1);
    EXPECT_FALSE(s.isInUse(7));

    log.clear();
    // The same timeout again, now cut short by a step of the sequence itself: the log is complete
    // without any time passing.
    zSequence h(nullptr, 2, nullptr, kEnd);
    h.append(new zStepTimeout(500, 7));
    h.append(new zStepHurry(7));
    h.append(new zStepWait(7));
    probe(h, "done");
    h.start(zString());
    EXPECT_EQ(log, std::vector<std::string>{"done"}); // hurried at once
    EXPECT_FALSE(h.isInUse(7));
}

TEST_F(StepTest, HurryEndsAForegroundTimeoutAndStopCancelsIt) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.append(new zStepTimeout(1000, 0));
    probe(s, "done");
    s.start(zString());
    // Called from outside, hurry makes the waiting step finish early and the sequence goes on;
    // stop, below, ends the run without reaching the next step.
    s.hurry();
    EXPECT_EQ(log, std::vector<std::string>{"done"});

    log.clear();
    zSequence t(nullptr, 2, nullptr, kEnd);
    t.append(new zStepTimeout(1000, 0));
    probe(t, "done");
    t.start(zString());
    t.stop();
    after(2000);
    EXPECT_TRUE(log.empty()); // the timer went with the stop
}

TEST_F(StepTest, GotoBusyJumpsWhileTheIdIsInUse) {
    struct Case {
        bool busy;
        int expectedOther;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& k : cases) {
        log.clear();
        zSequence s(nullptr, 1, nullptr, kEnd);
        // The in-use step marks the id and goes on at once. In the other case id 4 was never
        // marked, so there is no jump and the probe runs.
        if (k.busy)
            s.append(new zStepInUse(4, false));
        s.append(new zStepGotoBusy(zString("busy"), 4));
        probe(s, "other");
        s.append(new zStepLabel(zString("busy")));
        s.start(zString());
        EXPECT_EQ(count("other"), k.expectedOther) << k.busy;
    }
}

TEST_F(StepTest, InUseIsReleasedByStopAndByHurryOnlyWhenAsked) {
    struct Case {
        bool releaseOnHurry;
        bool inUseAfterHurry;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& k : cases) {
        zSequence s(nullptr, 1, nullptr, kEnd);
        s.append(new zStepInUse(5, k.releaseOnHurry));
        // The probe does not go on, so the run is still active when hurry and stop arrive.
        probe(s, "wait", false);
        s.start(zString());
        s.hurry();
        // The flag decides whether hurry gives the id back. Stop releases it in both cases.
        EXPECT_EQ(s.isInUse(5), k.inUseAfterHurry) << k.releaseOnHurry;
        s.stop();
        EXPECT_FALSE(s.isInUse(5));
    }
}

TEST_F(StepTest, AnimateMovesTheObjectAndGoesOnAtTheEnd) {
    ContextHolder c(canvasContext(200, 50));
    Held red(solid(4, 4, Red));
    auto* sprite = new zSprite(red.get(), 1, 1, zPoint(10, 10), c.get());
    zSequence s(c.get(), 1, frame, kEnd);
    s.append(new zStepAnimate(sprite, 100, 0, 400, 0));
    probe(s, "done");
    s.start(zString());
    // Half of the 400 ms give half of the 100 pixels: 10 + 50 = 60.
    after(200);
    EXPECT_EQ(sprite->getPosition(), zPoint(60, 10));
    EXPECT_TRUE(log.empty());
    after(200);
    EXPECT_EQ(sprite->getPosition(), zPoint(110, 10));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(sprite->getAnimator(), nullptr); // removed at its end
    // The test never calls update; the context has been painted by the passes that moved the
    // sprite.
    EXPECT_EQ(inkAt(c.get(), 110, 10), Red);
}

TEST_F(StepTest, BackgroundAnimateIsWaitedForAndHurryPutsItAtItsEnd) {
    ContextHolder c(canvasContext(200, 50));
    Held red(solid(4, 4, Red));
    auto* a = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    auto* b = new zSprite(red.get(), 1, 2, zPoint(0, 20), c.get());
    zSequence s(c.get(), 1, frame, kEnd);
    s.append(new zStepAnimate(a, 50, 0, 500, 3));
    s.append(new zStepAnimate(b, 80, 0, 200, 0));
    s.append(new zStepWait(3));
    probe(s, "done");
    s.start(zString());
    EXPECT_TRUE(s.isInUse(3));
    // The foreground step has covered its 80 pixels in 200 ms, while the background one is at 200
    // / 500 of its 50 pixels, which is 20.
    after(200);
    EXPECT_EQ(b->getPosition(), zPoint(80, 20));
    EXPECT_EQ(a->getPosition(), zPoint(20, 0));
    EXPECT_TRUE(log.empty()); // waiting for id 3
    // The run now stands at the wait, yet hurry reaches the background animation too: the sprite
    // jumps to its end at 50 and the id is freed, so the probe runs.
    s.hurry();
    EXPECT_EQ(a->getPosition(), zPoint(50, 0));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(StepTest, HRTimeoutTimesOnIdlePassesAndIsReused) {
    ContextHolder c(canvasContext(20, 20));
    zSequence s(c.get(), 1, frame, kEnd);
    s.append(new zStepLabel(zString("top")));
    s.append(new zStepHRTimeout(120));
    probe(s, "tick");
    s.append(new zStepLoop(3, zString("top")));
    s.start(zString());
    EXPECT_EQ(c->getCount(), 1); // the hidden timing sprite
    // The wait is over at 120 ms and not before; the two later rounds take the same time each.
    after(119);
    EXPECT_EQ(count("tick"), 0);
    after(1);
    EXPECT_EQ(count("tick"), 1);
    after(120);
    after(120);
    EXPECT_EQ(count("tick"), 3);
    EXPECT_EQ(c->getCount(), 1); // reused, not made again
    EXPECT_EQ(frame->heard.size(), 1u);
}

TEST_F(StepTest, HRTimeoutIsHurriedAndOutlivesItsContextSafely) {
    // Both are plain pointers because the order of deletion is the point here: the context goes
    // before the sequence that used it.
    auto* c = canvasContext(20, 20);
    auto* s = new zSequence(c, 1, frame, kEnd);
    s->append(new zStepHRTimeout(1000));
    probe(*s, "done");
    s->start(zString());
    s->hurry();
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    delete c; // takes the timing sprite with it
    delete s; // which the step must not delete again
}

TEST_F(StepTest, HRTimeoutWithoutContextFailsClearly) {
    zSequence s(nullptr, 1, frame, kEnd);
    s.append(new zStepHRTimeout(10));
    // The sequence has no context for the timing sprite, so the error comes out of start itself.
    EXPECT_EQ(errorOf([&] { s.start(zString()); }), "Cannot animate if not in context");
    s.stop(); // not left busy by the failure: the stop ends the run at once
    EXPECT_EQ(frame->heard.size(), 1u);
}

// A message box opened by a step that an idle pass has started runs idle passes of its own
// (its loop sends EnterIdle); the other sequences' timing goes on inside it, and the outer
// pass survives.
TEST_F(StepTest, AModalLoopOpenedFromAStepKeepsTheOtherTimersRunning) {
    ContextHolder c(canvasContext(20, 20));
    zSequence a(c.get(), 1, nullptr, kEnd);
    a.append(new zStepHRTimeout(100));
    // The message is handled before the call returns, so the idle passes it causes are nested in
    // the pass that entered this probe.
    probe(a, "modal")->onEnter = [this](zSequence*) {
        plat::sendMessage(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Msg::EnterIdle, 0,
                          0);
    };
    probe(a, "a done");
    zSequence b(c.get(), 2, nullptr, kEnd);
    b.append(new zStepHRTimeout(300));
    probe(b, "b done");
    a.start(zString());
    b.start(zString());
    after(100);
    // Just 100 ms are asked for, which ends the first wait. The rest of the other sequence's 300
    // ms goes by inside the nested loop, so it finishes before the probe returns and the first
    // sequence can log its last name.
    EXPECT_EQ(log, (std::vector<std::string>{"modal", "b done", "a done"}));
    // Both timing sprites have stopped animating, so the nested passes left no entry behind in the
    // context.
    EXPECT_EQ(c->getAnimationCount(), 0);
    EXPECT_FALSE(a.isRunning());
    EXPECT_FALSE(b.isRunning());
}

// The game's reel timer: idle passes in the real loop time the steps on the virtual clock,
// with no platform timer pending to move it.
TEST_F(StepTest, HRTimeoutAdvancesInTheLoopWithoutAnyTimer) {
    ContextHolder c(canvasContext(20, 20));
    auto* s = new zSequence(c.get(), 1, frame, kEnd);
    s->append(new zStepHRTimeout(250));
    s->append(new zStepHRTimeout(250));
    std::uint32_t begin = zTimer::getCurTime();
    std::uint32_t ended = 0;
    // Runs when the closing notification arrives. It deletes the sequence through the address
    // carried in the message, as nobody else does, and destroying the frame lets the application
    // loop return.
    frame->onUser = [&](int id, int, long seq) {
        if (id != kEnd)
            return;
        ended = zTimer::getCurTime();
        delete reinterpret_cast<zSequence*>(seq);
        frame->destroy();
    };
    s->start(zString());
    EXPECT_EQ(app.start(), 0);
    // Still 0 would mean that the loop returned without the sequence having ended.
    ASSERT_NE(ended, 0u);
    EXPECT_GE(ended - begin, 500u);
    // Two waits of 250 ms make 500, and each may be noticed up to one idle tick late, hence the
    // two ticks of allowance.
    EXPECT_LT(ended - begin, 500u + 2 * plat::idleTick);
}

} // namespace
