#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "zError.h"
#include "zTimer.h"
#include "zTimerManager.h"

namespace {

class Timers : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        zTimerManager::instance().shutdown();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Moves the clock on, then lets the loop dispatch what is waiting once.
    void passAfter(std::uint32_t ms) {
        backend.advance(ms);
        plat::Message m;
        if (plat::peekMessage(m, plat::Peek::Remove, {nullptr, plat::Msg::Timer, plat::Msg::Timer}))
            plat::dispatchMessage(m);
    }
    plat::HeadlessBackend backend{plat::HeadlessBackend::ClockMode::Virtual, 5000};
};

// Records each pop as "<user data>@<time>" and can act on the pass.
struct Recorder : zTimerListener {
    std::vector<std::string> pops;
    zTimer* cancelOnPop = nullptr;
    bool throwOnPop = false;
    void timerPopped(zTimer& t) override {
        pops.push_back(std::to_string(t.getUserData()) + "@" +
                       std::to_string(zTimer::getCurTime()));
        if (cancelOnPop)
            cancelOnPop->cancel();
        if (throwOnPop)
            throw zError("listener failed", 4, __FILE__, __LINE__);
    }
};

TEST_F(Timers, DueTogetherPopInCreationOrderAndOneShotsPopOnce) {
    Recorder r;
    zTimer b(20, &r, 2, false);
    zTimer a(20, &r, 1, false);
    zTimer c(10, &r, 3, false);
    passAfter(20);
    EXPECT_EQ(r.pops, (std::vector<std::string>{"2@5020", "1@5020", "3@5020"}));
    passAfter(100);
    EXPECT_EQ(r.pops.size(), 3u);
    EXPECT_EQ(zTimerManager::instance().platformTimer(), 0u);
}

TEST_F(Timers, ALateRepeatingTimerPopsOnceAndKeepsItsPhase) {
    Recorder r;
    zTimer t(30, &r, 7, true);
    passAfter(130); // due at 5030; the pass comes 100 ms late
    ASSERT_EQ(r.pops.size(), 1u);
    // Next due 5060, already past: the platform timer is set for at once.
    passAfter(0);
    ASSERT_EQ(r.pops.size(), 2u);
    passAfter(0); // due 5090: past
    passAfter(0); // due 5120: past
    passAfter(0); // due 5150: ahead, nothing waits
    EXPECT_EQ(r.pops.size(), 4u);
    passAfter(20);
    EXPECT_EQ(r.pops.back(), "7@5150");
}

TEST_F(Timers, AListenerThatCancelsALaterDueTimerPreventsItsCall) {
    Recorder r;
    zTimer first(5, &r, 1, false);
    zTimer second(5, &r, 2, true);
    r.cancelOnPop = &second;
    passAfter(5);
    EXPECT_EQ(r.pops, (std::vector<std::string>{"1@5005"}));
    passAfter(50);
    EXPECT_EQ(r.pops.size(), 1u);
}

// A listener that runs a loop of its own (a modal box, say) while its pass is in progress.
struct NestedLoop : zTimerListener {
    std::function<void()> loop;
    int calls = 0;
    void timerPopped(zTimer&) override {
        if (calls++ == 0)
            loop();
    }
};

TEST_F(Timers, ANestedPassCallsEveryDueTimerOnce) {
    Recorder r;
    NestedLoop modal;
    // The loop starts a timer of its own, which arms the platform timer again.
    modal.loop = [&] {
        zTimer started(5, &r, 3, false);
        passAfter(5);
    };
    zTimer opener(10, &modal, 0, false);
    zTimer waiting(10, &r, 1, false); // due in the same pass as the opener, after it
    zTimer inner(15, &r, 2, false);   // due while the nested loop runs
    passAfter(10);
    // The nested pass calls what the outer one still held first, then its own; each once.
    EXPECT_EQ(r.pops, (std::vector<std::string>{"1@5015", "2@5015", "3@5015"}));
    passAfter(50);
    EXPECT_EQ(r.pops.size(), 3u);
}

TEST_F(Timers, AZeroTimerPopsAtTheNextPass) {
    Recorder r;
    zTimer t(0, &r, 9, false);
    passAfter(0);
    EXPECT_EQ(r.pops, (std::vector<std::string>{"9@5000"}));
}

TEST_F(Timers, DueTimesAcrossTheClockWrapAreOrderedBySignedDifference) {
    backend.setTime(0xFFFFFFF0u);
    Recorder r;
    zTimer after(0x20, &r, 2, false);  // due 0x10, past the wrap
    zTimer before(0x08, &r, 1, false); // due 0xFFFFFFF8
    plat::Message m;
    while (r.pops.size() < 2 && plat::getMessage(m))
        plat::dispatchMessage(m);
    EXPECT_EQ(r.pops, (std::vector<std::string>{"1@4294967288", "2@16"}));
}

TEST_F(Timers, ADueTimeOfZeroIsStoredAsOne) {
    backend.setTime(0xFFFFFFF6u);
    Recorder r;
    zTimer t(10, &r, 3, false); // now + 10 wraps to exactly 0
    passAfter(10);
    EXPECT_EQ(r.pops.size(), 0u); // due at 1, one tick later
    passAfter(1);
    EXPECT_EQ(r.pops, (std::vector<std::string>{"3@1"}));
}

TEST_F(Timers, AFailingListenerPropagatesAndTheOthersKeepRunning) {
    Recorder bad;
    bad.throwOnPop = true;
    Recorder good;
    zTimer failing(10, &bad, 1, false);
    zTimer steady(10, &good, 2, true);
    backend.advance(10);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_THROW(plat::dispatchMessage(m), zError);
    // The platform timer is armed again, so the repeating timer goes on.
    EXPECT_NE(zTimerManager::instance().platformTimer(), 0u);
    passAfter(10);
    passAfter(10);
    EXPECT_EQ(good.pops.size(), 2u);
}

struct SelfDeleting : zTimerListener {
    std::unique_ptr<zTimer> timer;
    int calls = 0;
    void timerPopped(zTimer&) override {
        ++calls;
        timer.reset();
    }
};

TEST_F(Timers, AListenerMayDeleteItsOwnTimer) {
    for (bool repeat : {false, true}) {
        SelfDeleting s;
        s.timer = std::make_unique<zTimer>(5, &s, 0, repeat);
        passAfter(5);
        passAfter(5);
        EXPECT_EQ(s.calls, 1) << repeat;
        EXPECT_EQ(s.timer, nullptr);
    }
}

TEST_F(Timers, SerialsMakeEachTimerDistinct) {
    Recorder r;
    zTimer a(10, &r, 0, false);
    zTimer b(10, &r, 0, false);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a != b);
    a.cancel();
    a.cancel();
    passAfter(10);
    EXPECT_EQ(r.pops.size(), 1u);
}

} // namespace
