/*
 * Drives zSequence through complete runs and checks the order of its steps, its end notice and its
 * lifetime. Probe steps write each entry and event into a shared log, while the test window
 * collects the end messages, so a test compares the two lists after start, stop, pause or hurry. A
 * probe either goes on at once, which lets the run continue inside the same call, or waits until
 * the test calls finish. Later tests delete sequences from inside their own callbacks, where the
 * order of unwinding matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "StepProbe.h"
#include "zSequence.h"

namespace {

// The message id each sequence gets for its end notice; it comes first in what the window records.
constexpr int kEnd = 20;

// Adds to the scene fixture the log that the probes of a test write to. An entry is logged as the
// step's name, an event as the name and a negative number: -5 follows a stop, -6 a pause, -7 a
// hurry.
class SequenceTest : public SceneTest {
protected:
    // The sequence owns the probe and deletes it with itself, so the returned pointer is good only
    // while the sequence lives. A probe with goOn false holds the run until finish. An id other
    // than 0 stays in use after the step has gone on.
    StepProbe* add(zSequence& s, const std::string& name, bool goOn = true, int id = 0) {
        auto* p = new StepProbe(log, name, goOn, id);
        s.append(p);
        return p;
    }
    // The end message carries the sequence's id and its address, which lets a receiver find the
    // sequence or delete it. For id 42 the text starts with 20:42: and ends in the address.
    std::string endOf(const zSequence& s, int id) const {
        return std::to_string(kEnd) + ":" + std::to_string(id) + ":" +
               std::to_string(reinterpret_cast<long>(&s));
    }
    std::vector<std::string> log;
};

TEST_F(SequenceTest, StepsThatGoOnAtOnceRunInsideStartThenTheEndIsSent) {
    zSequence s(nullptr, 42, frame, kEnd);
    add(s, "a");
    add(s, "b");
    add(s, "c");
    s.start(zString());
    // No step waits, so the whole run is over, end notice included, before start returns.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(frame->heard, std::vector<std::string>{endOf(s, 42)});
    EXPECT_FALSE(s.isRunning());
}

TEST_F(SequenceTest, AWaitingStepHoldsTheRunUntilItsCallback) {
    zSequence s(nullptr, 1, frame, kEnd);
    StepProbe* wait = add(s, "wait", false);
    add(s, "after");
    s.start(zString());
    EXPECT_TRUE(s.isRunning());
    EXPECT_EQ(log, std::vector<std::string>{"wait"});
    // The callback carries on the run itself: the next step and the end notice both happen before
    // finish returns.
    wait->finish();
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "after"}));
    EXPECT_EQ(frame->heard.size(), 1u);
}

TEST_F(SequenceTest, StopFromInsideAStepEndsTheRunOnce) {
    zSequence s(nullptr, 1, frame, kEnd);
    StepProbe* a = add(s, "a");
    add(s, "b");
    // The stop comes while the step is still being entered. The run must not go on to b, and the
    // notice must be sent once, not by both the stop and the unwinding start.
    a->onEnter = [](zSequence* seq) { seq->stop(); };
    s.start(zString());
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(frame->heard.size(), 1u);
    EXPECT_FALSE(s.isRunning());
}

TEST_F(SequenceTest, StopFromOutsideTellsInUseStepsThenTheCurrentOne) {
    zSequence s(nullptr, 1, frame, kEnd);
    add(s, "bg", true, 7);
    add(s, "wait", false);
    s.start(zString());
    EXPECT_TRUE(s.isInUse(7));
    s.stop();
    // The step still in use hears the stop first, then the waiting one, then the one in use a
    // second time. A step must therefore cope with being told twice.
    EXPECT_EQ(log, (std::vector<std::string>{"bg", "wait", "bg -5", "wait -5", "bg -5"}));
    EXPECT_EQ(frame->heard.size(), 1u);
}

TEST_F(SequenceTest, PauseWhileWaitingHoldsAtTheNextStepAndTheHoldIsNotCounted) {
    zSequence s(nullptr, 1, frame, kEnd);
    StepProbe* wait = add(s, "wait", false);
    add(s, "next");
    s.start(zString());
    backend.advance(100);
    s.pause(true);
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "wait -6"}));
    wait->finish(); // the wait ends while paused: held before "next"
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.getRunningTime(), 100);
    // These 500 ms pass while the run is held, so the running time stays at 100.
    backend.advance(500);
    EXPECT_EQ(s.getRunningTime(), 100);
    s.pause(false);
    EXPECT_EQ(log.back(), "next");
    EXPECT_EQ(frame->heard.size(), 1u);

    // Running time goes on from where it stood.
    zSequence t(nullptr, 2, nullptr, kEnd);
    StepProbe* w2 = add(t, "w2", false);
    add(t, "w3", false);
    t.start(zString());
    backend.advance(40);
    t.pause(true);
    w2->finish();
    backend.advance(500);
    t.pause(false);
    backend.advance(10);
    // 40 ms before the hold and 10 ms after it make 50; the 500 ms between them are left out.
    EXPECT_EQ(t.getRunningTime(), 50);
}

TEST_F(SequenceTest, PauseCalledFromAStepHoldsBeforeTheFollowingStep) {
    zSequence s(nullptr, 1, frame, kEnd);
    StepProbe* a = add(s, "a");
    add(s, "b");
    // The pause is asked for during the entry of a. That step is told about it, and the run stops
    // before b although a goes on at once.
    a->onEnter = [](zSequence* seq) { seq->pause(true); };
    s.start(zString());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a -6"}));
    EXPECT_FALSE(s.isRunning());
    s.pause(false);
    EXPECT_EQ(log.back(), "b");
}

TEST_F(SequenceTest, StartAtAnUnknownLabelThrowsAndLeavesTheSequenceIdle) {
    zSequence s(nullptr, 1, frame, kEnd);
    add(s, "a", false);
    EXPECT_EQ(errorOf([&] { s.start(zString("x")); }), "x not found, cannot start sequence");
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.getRunningTime(), 0);
}

TEST_F(SequenceTest, StartAtALabelLeavesStepZeroFirst) {
    zSequence s(nullptr, 1, frame, kEnd);
    add(s, "a");
    add(s, "b");
    // The jump leaves step 0 before it was ever entered, so a logs only the leaving event -3 and
    // then b runs.
    s.start(zString("b"));
    EXPECT_EQ(log, (std::vector<std::string>{"a -3", "b"}));
}

TEST_F(SequenceTest, ValuesGrowWithZerosAndIgnoreNegativeNumbers) {
    zSequence s(nullptr, 1, nullptr, kEnd);
    EXPECT_EQ(s.getLong(5), 0);
    // Writing slot 3 of an empty list creates slots 0 to 2 as zeros. Reading past the end gives 0
    // and does not fail, and a negative number is ignored when written.
    s.setLong(3, 7);
    struct Case {
        int i;
        long v;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 7}, {4, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(s.getLong(c.i), c.v) << c.i;
    s.setLong(-2, 9);
    EXPECT_EQ(s.getLong(-2), 0);
}

TEST_F(SequenceTest, InUseIdsAreAddedReleasedAndTheirChangeAnnounced) {
    zSequence s(nullptr, 1, frame, kEnd);
    add(s, "bg", true, 7);
    StepProbe* wait = add(s, "wait", false);
    s.start(zString());
    s.removeInUse(99); // not in use: the change is still announced
    EXPECT_EQ(log.back(), "wait -1");
    EXPECT_TRUE(s.isInUse(7));
    s.removeInUse(7);
    EXPECT_FALSE(s.isInUse(7));
    EXPECT_EQ(log.back(), "wait -1");
    (void)wait;

    // Id 0 stands for a step without an id, so it cannot be registered as in use. The error raised
    // inside the step's entry comes out of start.
    zSequence zero(nullptr, 2, nullptr, kEnd);
    add(zero, "fg", true, 0)->onEnter = [](zSequence* seq) { seq->addInUse(); };
    EXPECT_EQ(errorOf([&] { zero.start(zString()); }), "Sequence add in use id must be non-zero");
}

TEST_F(SequenceTest, HurryReachesInUseStepsAndTheCurrentOne) {
    zSequence s(nullptr, 1, frame, kEnd);
    add(s, "bg", true, 7);
    add(s, "other", true, 8);
    add(s, "wait", false);
    s.start(zString());
    log.clear();
    s.hurry();
    // Steps in use are reached in the order they were added, and the current one last. With an id,
    // only the step in use under that id hears it.
    EXPECT_EQ(log, (std::vector<std::string>{"bg -7", "other -7", "wait -7"}));
    log.clear();
    s.hurry(8);
    EXPECT_EQ(log, std::vector<std::string>{"other -7"});
}

TEST_F(SequenceTest, AStepThatGoesOnFromAnEventIsFoldedIntoTheDelivery) {
    zSequence s(nullptr, 1, frame, kEnd);
    StepProbe* wait = add(s, "wait", false);
    add(s, "b");
    // Only the hurry finishes the step. The sequence is still delivering that event when finish is
    // called, so b must run after the delivery and exactly once.
    wait->onEvent = [wait](zSequence*, zAnimStep::Events e) {
        if (e == zAnimStep::evHurry)
            wait->finish();
    };
    s.start(zString());
    s.hurry();
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "wait -7", "b"}));
    EXPECT_EQ(frame->heard.size(), 1u);
}

TEST_F(SequenceTest, GroupOperationsSelectByContextAndIdRange) {
    ContextHolder c(canvasContext(4, 4));
    // These live on the heap because purgeSequences deletes what it selects; a and b must not be
    // touched after that call.
    auto* a = new zSequence(c.get(), 100, nullptr, kEnd);
    auto* b = new zSequence(nullptr, 150, nullptr, kEnd);
    auto* d = new zSequence(c.get(), 200, nullptr, kEnd);
    // Both ends of the id range belong to it, and a null context selects sequences of every
    // context. That is why 100 to 199 finds a and b but not d with 200.
    EXPECT_EQ(zSequence::getSequences(c.get(), 0, 1000), (std::vector<zSequence*>{a, d}));
    EXPECT_EQ(zSequence::getSequences(nullptr, 100, 199), (std::vector<zSequence*>{a, b}));
    add(*a, "wa", false);
    a->start(zString());
    zSequence::hurrySequences(c.get(), 100, 100);
    EXPECT_EQ(log.back(), "wa -7");
    zSequence::haltSequences(nullptr, 0, 1000);
    EXPECT_FALSE(a->isRunning());
    zSequence::purgeSequences(nullptr, 100, 199);
    EXPECT_EQ(zSequence::getSequences(nullptr, 0, 1000), std::vector<zSequence*>{d});
    delete d;
}

// The game deletes a sequence from its end notice; every way of ending a run must then leave
// the freed sequence alone (AddressSanitizer watches).
TEST_F(SequenceTest, DeletingFromTheEndNoticeIsSafeOnEveryPath) {
    enum Path { NaturalEnd, StopOutside, StopInside, StartAgain, CallbackEnd };
    for (Path path : {NaturalEnd, StopOutside, StopInside, StartAgain, CallbackEnd}) {
        SCOPED_TRACE(static_cast<int>(path));
        int deleted = 0;
        auto* s = new zSequence(nullptr, 5, frame, kEnd);
        frame->onUser = [&](int id, int, long lParam) {
            if (id == kEnd)
                delete reinterpret_cast<zSequence*>(lParam);
        };
        // This choice decides where the run rests: on the natural and inside paths nothing holds
        // it, otherwise it waits at the first step.
        StepProbe* first = add(*s, "first", path == NaturalEnd || path == StopInside);
        StepProbe* bg = add(*s, "bg", true, 3);
        StepProbe* wait = add(*s, "wait", path == NaturalEnd);
        for (StepProbe* p : {first, bg, wait})
            p->deleted = &deleted;
        if (path == StopInside)
            bg->onEnter = [](zSequence* seq) { seq->stop(); };
        // Lets the run pass the first step and rest at the last one, so that the end comes from
        // the callback of wait.
        if (path == CallbackEnd)
            first->goOn = true;
        s->start(zString());
        // On the paths that take the default, start has already ended the run and the sequence is
        // gone, so s must not be used here.
        switch (path) {
        case StopOutside:
            s->stop();
            break;
        case StartAgain:
            // Starting a busy sequence ends its old run first. The notice of that end deletes the
            // object, so start must not go on to a new run.
            s->start(zString());
            break;
        case CallbackEnd:
            wait->finish();
            break;
        default:
            break;
        }
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(frame->heard.size(), 1u);
        EXPECT_TRUE(zSequence::getSequences(nullptr, 5, 5).empty());
        frame->heard.clear();
        // The handler refers to the counter of this round, which goes out of scope here, so it
        // must not outlive the round.
        frame->onUser = nullptr;
        log.clear();
    }
}

TEST_F(SequenceTest, DeletingABusySequenceIsLoggedAndFinishedAfterItsCallReturns) {
    int deleted = 0;
    auto* s = new zSequence(nullptr, 5, frame, kEnd);
    StepProbe* a = add(*s, "a");
    StepProbe* b = add(*s, "b");
    a->deleted = &deleted;
    b->deleted = &deleted;
    a->onEnter = [&](zSequence* seq) {
        delete seq;            // must not throw
        EXPECT_EQ(deleted, 0); // the running step lives until the run has unwound
    };
    EXPECT_NO_THROW(s->start(zString()));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(log, std::vector<std::string>{"a"}); // nothing ran after the delete
    EXPECT_TRUE(frame->heard.empty());             // and no end notice came from it
}

} // namespace
