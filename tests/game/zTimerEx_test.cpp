// The step-sequence timer: its message every period (once, or over and over), its end notice
// 8082 to the same window, and the pointer it clears when the window deletes it.
#include "GameFixture.h"
#include "z8Bit.h"
#include "zSpriteContext.h"
#include "zTimer.h"
#include "zTimerEx.h"

namespace {

class TimerExTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeFrame(false);
        canvas = new z8Bit(zSize(8, 8), nullptr);
        context = new zSpriteContext(canvas);
    }
    void TearDown() override {
        delete context;
        canvas->free();
        GameTest::TearDown();
    }
    // The clock moves on one ms at a time with an idle pass after each step.
    void run(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; ++t) {
            backend.advance(1);
            pump();
            app.processIdle(0);
            pump();
        }
    }
    int heard(int message) const {
        int n = 0;
        for (const auto& p : frame->posted)
            n += p.msg == message;
        return n;
    }

    z8Bit* canvas = nullptr;
    zSpriteContext* context = nullptr;
};

TEST_F(TimerExTest, ARepeatingTimerSendsItsMessageEveryPeriod) {
    auto* timer = new zTimerEx(30, frame, 4037, true, 0x401A, context, 0x401A);
    EXPECT_EQ(timer->getId(), 0x401A);
    run(29);
    EXPECT_EQ(heard(4037), 0);
    run(1);
    ASSERT_EQ(heard(4037), 1);
    EXPECT_EQ(frame->posted.back().wp, 0x401A);
    run(90);
    EXPECT_EQ(heard(4037), 4);
    EXPECT_EQ(heard(zTimerEx::kFinishedMessage), 0);
    timer->stop();
    ASSERT_EQ(heard(zTimerEx::kFinishedMessage), 1);
    EXPECT_EQ(frame->posted.back().lp, reinterpret_cast<long>(timer));
    run(100);
    EXPECT_EQ(heard(4037), 4);
    delete timer;
}

TEST_F(TimerExTest, AOneShotTimerEndsAfterItsMessage) {
    auto* timer = new zTimerEx(30, frame, 4020, false, 7, context, -1);
    run(60);
    EXPECT_EQ(heard(4020), 1);
    ASSERT_EQ(heard(zTimerEx::kFinishedMessage), 1);
    EXPECT_EQ(frame->posted.back().lp, reinterpret_cast<long>(timer));
    EXPECT_FALSE(timer->isRunning());
    delete timer;
}

TEST_F(TimerExTest, TheWatchedPointerIsClearedWhenTheTimerGoes) {
    zTimerEx* kept = new zTimerEx(30, frame, 4037, true, 0, context, 1);
    kept->watch(&kept);
    zTimerEx* other = kept;
    zTimerEx* elsewhere = new zTimerEx(30, frame, 4037, true, 0, context, 2);
    elsewhere->watch(&other); // other no longer points at it: left alone
    delete elsewhere;
    EXPECT_EQ(other, kept);
    delete kept;
    EXPECT_EQ(kept, nullptr);
}

} // namespace
