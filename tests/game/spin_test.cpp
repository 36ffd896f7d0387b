// Spins on every machine of the catalogue in both colour modes, on the cabinet view with the
// virtual clock: the reels come to rest on the outcome engine's stops and show their
// pictures, nudges move onto the picture their stop pays as at their times, and held stops
// and free re-spins come round through the view's re-spin timer.
#include <cstdlib>
#include <string>

#include "JmbkMachines.h"
#include "plat/pixmap.h"
#include "ReelScene.h"
#include "SharedLever.h"
#include "TestMachine.h"
#include "zSpriteDef.h"

namespace {

// Spins per machine and mode: 20, or REEL_TEST_SPINS.
int spinCount() {
    const char* text = std::getenv("REEL_TEST_SPINS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

// The stop a nudge brings onto the centre row: the next one with a picture in its direction.
const zReelSymbol* nudgedOnto(const zReel& reel, const zReelSymbol* from, std::uint8_t code) {
    const zReelSymbol* s = from;
    for (int i = 0; i < 22; ++i) {
        s = code == zReel::kNudgeUp ? reel.below(const_cast<zReelSymbol*>(s))
                                    : reel.above(const_cast<zReelSymbol*>(s));
        const auto& images = zReel::symbolImages();
        if (s->image >= 0 && static_cast<std::size_t>(s->image) < images.size() &&
            images[static_cast<std::size_t>(s->image)])
            return s;
    }
    return nullptr;
}

// Machines 5 and 6 nudge a symbol-1 stop onto the next picture; the others nudge an over or
// under stop onto the bar it pays as.
bool nudgesOntoTheNextPicture(int id) {
    return id == 5 || id == 6;
}

class SpinTest : public ReelScene {
protected:
    // When each reel began its nudge (0: not yet), watched while the clock runs.
    struct NudgeWatch {
        std::uint32_t began[3] = {0, 0, 0};
    };
    bool settleWatching(NudgeWatch& watch, std::uint32_t limitMs = 12000,
                        std::uint32_t step = zReel::kTickMs) {
        return runUntil(
            [&] {
                for (int r = 0; r < zReel::kReels; ++r) {
                    const int state = zReel::reel(r)->state;
                    if (!watch.began[r] && (state == zReel::NudgeUp || state == zReel::NudgeDown))
                        watch.began[r] = now();
                }
                return allSettled();
            },
            limitMs, step);
    }
    // After a settled spin: where each reel rests and what its centre row shows.
    void checkRest(int id, const NudgeWatch& watch) {
        for (int r = 0; r < zReel::kReels; ++r) {
            SCOPED_TRACE("reel " + std::to_string(r + 1));
            zReel& reel = *zReel::reel(r);
            const zReelSymbol* stop = machine->reelSet.getStop(r);
            const auto& record = machine->reels[r];
            EXPECT_EQ(reel.offset, 0);
            EXPECT_EQ(reel.state, zReel::Idle);
            EXPECT_TRUE(machine->IsRestingStop(const_cast<zReelSymbol*>(stop)) || record.nudgeCode);
            if (!record.nudgeCode) {
                EXPECT_EQ(reel.centre, stop);
                EXPECT_EQ(watch.began[r], 0u);
                if (pictureOf(stop))
                    EXPECT_TRUE(centreShows(reel, stop));
                continue;
            }
            const zReelSymbol* onto = nudgedOnto(reel, stop, record.nudgeCode);
            ASSERT_NE(onto, nullptr);
            EXPECT_EQ(reel.centre, onto);
            if (!nudgesOntoTheNextPicture(id)) {
                // The over or under stop pays as the bar it is moved onto.
                EXPECT_EQ(pictureOf(stop), nullptr);
                EXPECT_EQ(onto->symbol, stop->symbol);
            }
            EXPECT_TRUE(centreShows(reel, onto));
            // Due its delay after the last reel stopped, and only once the reels before it
            // have settled.
            ASSERT_NE(watch.began[r], 0u);
            const std::uint32_t due = machine->reelsStoppedTime + record.nudgeDelay;
            EXPECT_GE(watch.began[r] - machine->reelsStoppedTime, record.nudgeDelay);
            EXPECT_LT(watch.began[r] - due, 2u * zReel::kTickMs);
            for (int before = 0; before < r; ++before)
                EXPECT_GE(
                    static_cast<std::int32_t>(watch.began[r] - zReel::reel(before)->settleTime), 0)
                    << "began before reel " << before + 1 << " settled";
        }
    }
};

class EveryMachine : public SpinTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryMachine, LoadsAndRestsOnTheEnginesStops) {
    const auto [id, mode] = GetParam();
    load(id, mode);
    // The view's copy of the definitions ends with the lever.
    const zMachineInfo* copy = view->definitions();
    ASSERT_NE(copy, nullptr);
    int count = 0;
    while (copy->spriteDefs[count])
        ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(copy->spriteDefs[count - 1], sharedLeverDef());

    random = zRandom(static_cast<std::uint32_t>(1000 + id * 17 + mode));
    int nudged = 0;
    for (int n = 0; n < spinCount(); ++n) {
        SCOPED_TRACE("spin " + std::to_string(n + 1));
        spin();
        NudgeWatch watch;
        ASSERT_TRUE(settleWatching(watch));
        checkRest(id, watch);
        for (const auto& r : machine->reels)
            nudged += r.nudgeCode != 0;
        if (HasFatalFailure())
            return;
    }
    RecordProperty("nudges", nudged);
    // Spun and settled: the reel timer is gone.
    EXPECT_EQ(zReel::timer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryMachine,
                         testing::Combine(testing::Range(1, kMachineCount + 1),
                                          testing::Values(8, 15)),
                         [](const auto& info) {
                             return "machine" + std::to_string(std::get<0>(info.param)) + "_mode" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Stops of a reel that the machine nudges, and one it does not.
zReelSymbol* stopNudging(zSlotMachine& m, int reel, bool nudging) {
    for (int i = 0; i < 22; ++i) {
        zReelSymbol* s = m.reelSet.stopAt(reel, i);
        zReelSymbol* old = m.reelSet.getStop(reel);
        m.reelSet.setStop(reel, s);
        const bool nudges = m.NudgeDirection(reel) != 0;
        m.reelSet.setStop(reel, old);
        if (nudges == nudging && (nudging || m.IsRestingStop(s)))
            return s;
    }
    return nullptr;
}

class NudgeTiming : public SpinTest, public testing::WithParamInterface<int> {};

TEST_P(NudgeTiming, NudgesOnReelsOneAndThreeComeAtTwoAndTwoPointEightSeconds) {
    // The first over/under machine with nudging stops on reels 1 and 3.
    for (int id : {1, 2, 25, 26, 27, 28, 29, 30, 31, 32, 33, 39, 40, 46}) {
        load(id, GetParam());
        zReelSymbol* stops[3] = {stopNudging(*machine, 0, true), stopNudging(*machine, 1, false),
                                 stopNudging(*machine, 2, true)};
        if (!stops[0] || !stops[1] || !stops[2]) {
            unload();
            continue;
        }
        SCOPED_TRACE("machine " + std::to_string(id));
        for (int r = 0; r < 3; ++r)
            machine->reelSet.setStop(r, stops[r]);
        machine->StartReels();
        EXPECT_EQ(machine->reels[0].nudgeDelay, 2000u);
        EXPECT_EQ(machine->reels[1].nudgeCode, 0);
        EXPECT_EQ(machine->reels[2].nudgeDelay, 2800u);
        NudgeWatch watch;
        ASSERT_TRUE(settleWatching(watch));
        const std::uint32_t last = machine->reelsStoppedTime;
        EXPECT_EQ(last, zReel::reel(2)->stopTime);
        EXPECT_GE(watch.began[0] - last, 2000u);
        EXPECT_LT(watch.began[0] - last, 2000u + 2 * zReel::kTickMs);
        EXPECT_GE(watch.began[2] - last, 2800u);
        EXPECT_LT(watch.began[2] - last, 2800u + 2 * zReel::kTickMs);
        EXPECT_EQ(watch.began[1], 0u);
        checkRest(id, watch);
        return;
    }
    FAIL() << "no machine nudges on reels 1 and 3";
}

TEST_P(NudgeTiming, ANudgeOnReelThreeWaitsForReelOneToSettle) {
    load(28, GetParam());
    zReelSymbol* stops[3] = {stopNudging(*machine, 0, false), stopNudging(*machine, 1, false),
                             stopNudging(*machine, 2, true)};
    ASSERT_TRUE(stops[0] && stops[1] && stops[2]);
    for (int r = 0; r < 3; ++r)
        machine->reelSet.setStop(r, stops[r]);
    machine->StartReels();
    // Reel 1 is held back from settling: reel 3's nudge, due at 2000 ms, waits for it.
    ASSERT_TRUE(runUntil([&] { return machine->reels[0].settled; }, 8000));
    machine->reels[0].settled = 0;
    NudgeWatch watch;
    run(2500);
    EXPECT_EQ(zReel::reel(2)->state, zReel::Idle);
    EXPECT_FALSE(machine->reels[2].nudgeStarted);
    machine->reels[0].settled = 1;
    ASSERT_TRUE(settleWatching(watch));
    EXPECT_NE(watch.began[2], 0u);
    EXPECT_EQ(zReel::reel(2)->centre,
              nudgedOnto(*zReel::reel(2), stops[2], machine->reels[2].nudgeCode));
}

TEST_P(NudgeTiming, ASymbolOneNudgeMovesOffItsOwnPicture) {
    // Machine 5 nudges a reel resting on symbol 1, which has a picture of its own: the nudge
    // ends on the next stop with a picture, not on the one it started from.
    load(5, GetParam());
    zReelSymbol* wild = machine->reelSet.findStopBySymbol(0, 1);
    ASSERT_NE(wild, nullptr);
    ASSERT_NE(pictureOf(wild), nullptr);
    zReelSymbol* stops[3] = {wild, stopNudging(*machine, 1, false),
                             stopNudging(*machine, 2, false)};
    ASSERT_TRUE(stops[1] && stops[2]);
    for (int r = 0; r < 3; ++r)
        machine->reelSet.setStop(r, stops[r]);
    machine->StartReels();
    const std::uint8_t code = machine->reels[0].nudgeCode;
    ASSERT_NE(code, 0);
    NudgeWatch watch;
    ASSERT_TRUE(settleWatching(watch));
    zReel& reel = *zReel::reel(0);
    EXPECT_NE(reel.centre, wild);
    EXPECT_EQ(reel.centre, nudgedOnto(reel, wild, code));
    EXPECT_TRUE(centreShows(reel, reel.centre));
    // The engine's stop stays what it drew.
    EXPECT_EQ(machine->reelSet.getStop(0), wild);
}

INSTANTIATE_TEST_SUITE_P(ColourModes, NudgeTiming, testing::Values(8, 15),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

class HoldTest : public SpinTest, public testing::WithParamInterface<int> {};

TEST_P(HoldTest, HeldStopsComeBackOnFreeRespinsThroughTheRespinTimer) {
    auto* m = new TestMachine<JMBK2CM>();
    load(3, GetParam(), m);
    // 3P JP 7 holds for nine re-spins.
    const char* tokens[3] = {"3P", "JP", "7"};
    zReelSymbol* held[3];
    for (int r = 0; r < 3; ++r) {
        held[r] = machine->reelSet.findStopByTokens(r, tokens[r], nullptr, nullptr);
        ASSERT_NE(held[r], nullptr);
        machine->reelSet.setStop(r, held[r]);
    }
    machine->StartReels();
    ASSERT_TRUE(runUntil([&] { return m->settlements == 1; }, 10000));
    EXPECT_EQ(m->holdPending, 9);
    ASSERT_NE(m->respinTimer, nullptr);
    for (int respin = 1; respin <= 3; ++respin) {
        SCOPED_TRACE("re-spin " + std::to_string(respin));
        const std::uint32_t settled = m->settledAt;
        // The view's timer part runs the re-spin 300 ms after the settlement.
        ASSERT_TRUE(runUntil([&] { return m->spins == respin; }, 1000, 1));
        EXPECT_EQ(now() - settled, 300u);
        EXPECT_EQ(m->respinTimer, nullptr);
        EXPECT_EQ(zReel::reel(0)->startTime, now());
        ASSERT_TRUE(runUntil([&] { return m->settlements == respin + 1; }, 10000));
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(machine->reelSet.getStop(r), held[r]);
            EXPECT_EQ(zReel::reel(r)->centre, held[r]);
            EXPECT_TRUE(centreShows(*zReel::reel(r), held[r]));
        }
        EXPECT_EQ(m->holdPending, 9 - respin);
    }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, HoldTest, testing::Values(8, 15),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

} // namespace

namespace {

// One spin of machine 28, reel 3 stopping on its over stop, drawn frame by frame into one
// picture for looking at (tests/reel-frames/spin.png in the build folder): each tick while a
// reel winds up, stops, bounces or nudges, and every fifth tick of the spin. The wind-up is
// checked on the way: frame k shows the resting strip moved k pixels up.
class SpinFrames : public SpinTest {};

TEST_F(SpinFrames, OneSpinFrameByFrame) {
    load(28, 15);
    zReelSymbol* stops[3] = {stopNudging(*machine, 0, false), stopNudging(*machine, 1, false),
                             stopNudging(*machine, 2, true)};
    ASSERT_TRUE(stops[0] && stops[1] && stops[2]);
    for (int r = 0; r < 3; ++r)
        machine->reelSet.setStop(r, stops[r]);

    constexpr int kW = 617 - 407, kH = 80;
    using Frame = std::vector<std::uint32_t>;
    auto grab = [&] {
        Frame f(static_cast<std::size_t>(kW) * kH, 0x404040);
        for (int r = 0; r < 3; ++r) {
            zReel& reel = *zReel::reel(r);
            const zSize size = reel.image->getSize();
            unsigned short* px =
                reel.image->getStdImage(zRect(0, 0, size.width, size.height), true);
            for (int y = 0; y < std::min(kH, size.height); ++y)
                for (int x = 0; x < size.width; ++x) {
                    const unsigned short v = px[y * size.width + x];
                    auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
                    f[static_cast<std::size_t>(y) * kW + (reel.area.left - 407) + x] =
                        (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
                }
            zApp::free(px);
        }
        return f;
    };
    const Frame rest = grab();
    std::vector<Frame> frames{rest};
    machine->StartReels();
    // Wind-up: frame k is the resting picture k pixels higher, inside reel 1's window.
    for (int k = 1; k <= 12; ++k) {
        run(zReel::kTickMs, zReel::kTickMs);
        Frame f = grab();
        int wrong = 0;
        for (int y = 2; y + k < kH; ++y)
            for (int x = 0; x < 58; ++x)
                wrong += f[static_cast<std::size_t>(y) * kW + x] !=
                         rest[static_cast<std::size_t>(y + k) * kW + x];
        EXPECT_EQ(wrong, 0) << "wind-up frame " << k;
        frames.push_back(std::move(f));
    }
    int tick = 0;
    while (!allSettled() && tick < 400) {
        run(zReel::kTickMs, zReel::kTickMs);
        ++tick;
        bool moving = false;
        bool eventful = false;
        for (int r = 0; r < 3; ++r) {
            const int s = zReel::reel(r)->state;
            moving = moving || s != zReel::Idle;
            eventful = eventful || (s != zReel::Idle && s != zReel::Spinning);
        }
        if (eventful || (moving && tick % 5 == 0))
            frames.push_back(grab());
    }
    ASSERT_TRUE(allSettled());
    frames.push_back(grab());
    EXPECT_EQ(zReel::reel(2)->centre, zReel::reel(2)->below(stops[2]));

    constexpr int kColumns = 8, kGap = 4;
    const int rows = static_cast<int>((frames.size() + kColumns - 1) / kColumns);
    plat::Pixmap sheet(kColumns * (kW + kGap) + kGap, rows * (kH + kGap) + kGap, 32);
    sheet.fill(sheet.bounds(), sheet.encode(0x202020));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int left = kGap + static_cast<int>(i % kColumns) * (kW + kGap);
        const int top = kGap + static_cast<int>(i / kColumns) * (kH + kGap);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                sheet.setPixel(left + x, top + y,
                               sheet.encode(frames[i][static_cast<std::size_t>(y) * kW + x]));
    }
    std::filesystem::create_directories(REEL_FRAME_DIR);
    EXPECT_TRUE(plat::writePng(sheet, std::string(REEL_FRAME_DIR) + "/spin.png"));
}

} // namespace
