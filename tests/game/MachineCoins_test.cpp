// The machine's credit count and the fitting of its count sounds, on the cabinet view in a
// main frame that only records what it is sent (headless backend, virtual clock): the ticks
// the count sends are counted and timed as they reach the frame.
#include <cstdint>
#include <vector>

#include "ReelScene.h"
#include "zSequence.h"
#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

constexpr int kCreditCountTick = 4013;

class CreditCountTest : public ReelScene {
protected:
    void SetUp() override {
        ReelScene::SetUp();
        load(1, 15, nullptr, false);
    }
    // When (ms after the start) each count tick reached the main frame, applying each to the
    // machine as the main window would; runs until no tick has come for a second.
    std::vector<std::uint32_t> tickTimes() {
        std::vector<std::uint32_t> times;
        const std::uint32_t start = now();
        std::uint32_t last = start;
        std::size_t seen = frame->posted.size();
        while (now() - last < 1000) {
            run(1, 1);
            for (; seen < frame->posted.size(); ++seen)
                if (frame->posted[seen].msg == kCreditCountTick) {
                    times.push_back(now() - start);
                    last = now();
                    machine->CreditCountTick();
                }
        }
        return times;
    }
};

TEST_F(CreditCountTest, IntervalStepAndTicksFollowTheDistance) {
    const std::uint32_t latency = mixer->getLatency();
    struct Case {
        std::int32_t from, to, ms;
        std::uint32_t interval;
        std::int32_t step;
        std::size_t ticks;
        std::int32_t afterTicks; // credits once every tick has come
    } cases[] = {
        {0, 100, 1500, 15, 1, 100, 100},
        // The interval is never below 5 ms: each tick carries more coins instead.
        {0, 1000, 1500, 5, 3, 333, 999},
        {200, 0, 1500, 7, -1, 200, 0},
        {0, 7, 1500, 214, 1, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        machine->credits = -55;
        machine->CountUpCredits(c.from, c.to, c.ms);
        EXPECT_EQ(machine->countStep, c.step);
        EXPECT_EQ(machine->creditTarget, c.to);
        EXPECT_EQ(machine->credits, c.from);
        EXPECT_EQ(machine->countFinished, 0);
        ASSERT_NE(machine->countUpSequence, nullptr);
        EXPECT_EQ(machine->countUpSequence->getId(), 4010);

        const std::vector<std::uint32_t> times = tickTimes();
        ASSERT_EQ(times.size(), c.ticks);
        // The mixer's latency first, so the meter moves with the coin sounds.
        EXPECT_EQ(times.front(), latency + c.interval);
        for (std::size_t i = 1; i < times.size(); ++i)
            ASSERT_EQ(times[i] - times[i - 1], c.interval) << "tick " << i;
        EXPECT_EQ(machine->credits, c.afterTicks);

        // The end of the count's sound puts the credits on the target.
        machine->FinishCreditCount();
        EXPECT_EQ(machine->countUpSequence, nullptr);
        EXPECT_EQ(machine->countFinished, 1);
        EXPECT_EQ(machine->credits, c.to);
    }
}

TEST_F(CreditCountTest, LateTicksAndEqualEndsChangeNothing) {
    // A count from a value to itself starts nothing.
    machine->credits = 12;
    machine->countFinished = 1;
    machine->CountUpCredits(40, 40, 1500);
    EXPECT_EQ(machine->countFinished, 0);
    EXPECT_EQ(machine->countUpSequence, nullptr);
    EXPECT_EQ(machine->credits, 12);

    // A tick after the count was finished is ignored.
    machine->CountUpCredits(0, 20, 1500);
    run(200);
    machine->FinishCreditCount();
    machine->CreditCountTick();
    EXPECT_EQ(machine->credits, 20);
}

TEST_F(CreditCountTest, WithoutSoundTheTicksStartAtOnce) {
    checkMenuCommand(frame, kSoundCommand, false);
    machine->CountUpCredits(0, 100, 1500);
    const std::vector<std::uint32_t> times = tickTimes();
    ASSERT_EQ(times.size(), 100u);
    EXPECT_EQ(times.front(), 15u);
    machine->FinishCreditCount();
}

// The count sounds of the buy-in (0x4001) and of the cash out (0x400B) are fitted to the
// coins: one coin sound each for up to ten coins, looped; beyond that the timed form.
TEST_F(CreditCountTest, CountSoundsAreFittedToTheCoins) {
    constexpr std::uint32_t kLooped = 0x20;
    constexpr std::uint32_t kTimed = zSpriteDef::TimedSound;
    constexpr std::uint32_t kCommon = zSpriteDef::FromCommonLibrary;
    struct Case {
        const char* name;
        int id;
        bool cashingOut;
        std::int32_t credits, bet, target;
        std::uint32_t flags; // before
        std::uint32_t wantFlags;
        std::int32_t wantCount;
        std::uint16_t wantFirst;
    } cases[] = {
        {"buy-in of 8", 0x4001, false, 0, 0, 8, kCommon | kTimed, kCommon | kLooped, 8, 103},
        {"buy-in of 10", 0x4001, false, 0, 0, 10, kCommon | kTimed, kCommon | kLooped, 10, 103},
        {"buy-in of 11 stays timed", 0x4001, false, 0, 0, 11, kCommon | kTimed, kCommon | kTimed,
         1500, 77},
        // The buy-in counts what is bought, whatever the meter shows meanwhile.
        {"buy-in of 8 with credits 50", 0x4001, false, 50, 0, 8, kCommon | kTimed,
         kCommon | kLooped, 8, 103},
        {"cash out of 4 + 3 bet", 0x400B, true, 4, 3, 0, kCommon | kTimed, kCommon | kLooped, 7,
         103},
        {"cash out of 11", 0x400B, true, 11, 0, 0, kCommon | kLooped, kCommon | kTimed, 1500, 77},
        {"cash out of 9 + 2 bet", 0x400B, true, 9, 2, 0, kCommon | kLooped, kCommon | kTimed, 1500,
         77},
        {"another definition", 0x4034, true, 3, 0, 3, kCommon | kTimed, kCommon | kTimed, 1500, 77},
    };
    for (const Case& c : cases) {
        zSequenceDef sound{};
        sound.items[0] = 77;
        sound.items[1] = 0xFFFF;
        sound.count = 1500;
        zSpriteDef definition;
        definition.id = c.id;
        definition.flags = c.flags;
        definition.soundSequence = &sound;
        machine->cashingOut = c.cashingOut;
        machine->credits = c.credits;
        machine->bet = c.bet;
        machine->creditTarget = c.target;
        EXPECT_TRUE(machine->PrepareSequence(&definition)) << c.name;
        EXPECT_EQ(definition.flags, c.wantFlags) << c.name;
        EXPECT_EQ(sound.count, c.wantCount) << c.name;
        EXPECT_EQ(sound.items[0], c.wantFirst) << c.name;
        EXPECT_EQ(sound.items[1], 0xFFFF) << c.name;
    }
}

} // namespace
