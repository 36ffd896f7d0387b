// The reel sprites on a real machine's cabinet: speeds and minimum spin times by the player's
// setting, whole ticks with the remainder carried, the wait for the reel before, wind-up,
// bounce, the ring of the strip, stop sounds, and reels or timers that go away mid-spin.
#include <fstream>
#include <sstream>

#include "ReelScene.h"
#include "TempDir.h"
#include "zDigSound.h"
#include "zLogWindow.h"
#include "zSequence.h"
#include "zTimerEx.h"

namespace {

// Machine 7 has no nudges and no re-spins: its reels only spin and stop.
constexpr int kPlainMachine = 7;

// Where the strip stands: grows by one for each pixel it moves downwards, over the ring of
// 22 stops.
int stripPosition(const zReel& reel) {
    int index = 0;
    for (const zReelSymbol* s = reel.first; s && s != reel.centre; s = s->next)
        ++index;
    const int ring = 22 * (zReel::pictureHeight() / 2);
    return ((reel.offset - index * (zReel::pictureHeight() / 2)) % ring + ring) % ring;
}

// Pixels moved downwards between two positions (the shorter way round the ring).
int movedDown(int from, int to) {
    const int ring = 22 * (zReel::pictureHeight() / 2);
    int d = ((to - from) % ring + ring) % ring;
    return d > ring / 2 ? d - ring : d;
}

class ReelTest : public ReelScene, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ReelScene::SetUp();
        load(kPlainMachine, GetParam());
    }
    // Each reel aims at the stop it shows, so it passes its target once a revolution.
    void spinOnTheSpot() {
        for (int r = 0; r < zReel::kReels; ++r)
            machine->reelSet.setStop(r, zReel::reel(r)->centre);
        machine->StartReels();
    }
    void sendTick() {
        int result = 0;
        view->onUserMessage(zReel::kTimerMessage, 0x401A, 0, result);
    }
};

TEST_P(ReelTest, ReelSpeedSetsPixelsPerTickAndMinimumTimes) {
    struct Case {
        const char* name;
        bool present;
        long value;
        int pixels;
        std::uint32_t least[3];
    };
    const Case cases[] = {
        {"0", true, 0, 16, {1250, 2000, 2500}},   {"1", true, 1, 24, {750, 1250, 1900}},
        {"2", true, 2, 32, {500, 1000, 1500}},    {"7", true, 7, 16, {1250, 2000, 2500}},
        {"-1", true, -1, 16, {1250, 2000, 2500}}, {"missing", false, 0, 16, {1250, 2000, 2500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        if (c.present)
            setPlayerLong("ReelSpeed", c.value);
        spinOnTheSpot();
        zReel& r1 = *zReel::reel(0);
        EXPECT_EQ(r1.speed, c.pixels);
        // Past the wind-up, one tick moves the strip by the speed.
        run(13 * zReel::kTickMs);
        ASSERT_EQ(r1.state, zReel::Spinning);
        const int before = stripPosition(r1);
        run(zReel::kTickMs);
        EXPECT_EQ(movedDown(before, stripPosition(r1)), c.pixels);

        ASSERT_TRUE(runUntil([&] { return allSettled(); }, 8000));
        // A revolution of the strip at this speed, in ms: the most a reel can spin on past
        // the time it may stop.
        const std::uint32_t ring = 22 * (zReel::pictureHeight() / 2);
        const std::uint32_t revolution = (ring / c.pixels + 2) * zReel::kTickMs;
        for (int i = 0; i < zReel::kReels; ++i) {
            SCOPED_TRACE(i);
            zReel& r = *zReel::reel(i);
            std::uint32_t mayStop = r.startTime + c.least[i];
            if (i > 0)
                mayStop = std::max(mayStop, zReel::reel(i - 1)->stopTime + 500);
            EXPECT_GE(r.stopTime - r.startTime, c.least[i]);
            EXPECT_LT(r.stopTime - mayStop, revolution);
            EXPECT_EQ(r.centre, r.target);
        }
    }
}

TEST_P(ReelTest, ALateTickMovesWholeTicksAndCarriesTheRest) {
    spinOnTheSpot();
    run(13 * zReel::kTickMs);
    zReel& r = *zReel::reel(0);
    ASSERT_EQ(r.state, zReel::Spinning);
    const int before = stripPosition(r);
    const std::uint32_t last = r.lastTick;
    // The message comes 95 ms after the last whole tick, with no idle pass between.
    backend.advance(last + 95 - now());
    sendTick();
    EXPECT_EQ(movedDown(before, stripPosition(r)), 3 * r.speed);
    EXPECT_EQ(r.lastTick, last + 90);
    EXPECT_EQ(now() - r.lastTick, 5u);
    // A message before the next whole tick moves nothing.
    const int after = stripPosition(r);
    backend.advance(20);
    sendTick();
    EXPECT_EQ(stripPosition(r), after);
}

TEST_P(ReelTest, WindUpMovesTwelvePixelsUpwardsOnePerTick) {
    spinOnTheSpot();
    zReel& r = *zReel::reel(0);
    const int start = stripPosition(r);
    EXPECT_EQ(r.state, zReel::WindUpUp);
    run(11 * zReel::kTickMs);
    EXPECT_EQ(r.state, zReel::WindUpUp);
    EXPECT_EQ(movedDown(start, stripPosition(r)), -11);
    run(zReel::kTickMs);
    EXPECT_EQ(r.state, zReel::Spinning);
    EXPECT_EQ(movedDown(start, stripPosition(r)), -12);
    run(zReel::kTickMs);
    EXPECT_EQ(movedDown(start, stripPosition(r)), -12 + r.speed);
}

TEST_P(ReelTest, ReelTwoAtItsTargetTooSoonAfterReelOneSpinsOn) {
    spinOnTheSpot();
    zReel& r1 = *zReel::reel(0);
    zReel& r2 = *zReel::reel(1);
    // Reel 2 is past its own minimum and reel 1 has stopped.
    ASSERT_TRUE(runUntil(
        [&] { return r1.state != zReel::Spinning && now() - r2.startTime >= 2000; }, 4000));
    ASSERT_EQ(r2.state, zReel::Spinning);
    // The stop coming onto the centre row next becomes reel 2's target, and reel 1 is made to
    // have stopped 300 ms before that stop arrives.
    zReelSymbol* next = r2.above(r2.centre);
    const int p = zReel::pictureHeight() / 2;
    const int ticks = (p + 1 - r2.offset + r2.speed - 1) / r2.speed;
    const std::uint32_t arrival = r2.lastTick + static_cast<std::uint32_t>(ticks) * 30;
    r2.target = next;
    r1.stopTime = arrival - 300;
    ASSERT_TRUE(runUntil([&] { return now() >= arrival + 30; }, 1000));
    EXPECT_EQ(r2.state, zReel::Spinning) << "reel 2 stopped only 300 ms after reel 1";
    ASSERT_TRUE(runUntil([&] { return r2.state != zReel::Spinning; }, 3000));
    EXPECT_GE(r2.stopTime - r1.stopTime, 500u);
    EXPECT_EQ(r2.centre, next);
}

TEST_P(ReelTest, BouncesLastSixTicksAfterASpin) {
    spinOnTheSpot();
    zReel& r = *zReel::reel(0);
    ASSERT_TRUE(runUntil([&] { return r.state == zReel::BounceDown; }, 4000, 1));
    EXPECT_EQ(r.offset, 0);
    // It dips one pixel and comes back, three times, then rests.
    std::vector<int> offsets;
    while (!r.settled && offsets.size() < 20) {
        run(zReel::kTickMs, 1);
        offsets.push_back(r.offset);
    }
    EXPECT_EQ(offsets, (std::vector<int>{-1, 0, -1, 0, -1, 0, 0}));
    EXPECT_EQ(r.settleTime - r.stopTime, 7u * zReel::kTickMs);
    EXPECT_EQ(r.state, zReel::Idle);
}

TEST_P(ReelTest, TheStripIsARing) {
    for (int i = 0; i < zReel::kReels; ++i) {
        zReel& r = *zReel::reel(i);
        EXPECT_EQ(r.first, machine->reelSet.stopAt(i, 0));
        EXPECT_EQ(r.last, machine->reelSet.stopAt(i, 21));
        EXPECT_EQ(r.above(r.first), r.last);
        EXPECT_EQ(r.below(r.last), r.first);
        EXPECT_EQ(r.above(machine->reelSet.stopAt(i, 5)), machine->reelSet.stopAt(i, 4));
    }
}

TEST_P(ReelTest, EachReelStopPlaysTheStopSoundWhenAllowed) {
    struct Case {
        const char* name;
        bool soundCommand;
        bool active;
        bool spinStopOff;
        std::size_t played;
        bool logged;
    };
    const Case cases[] = {
        {"on", true, true, false, 3, false},
        {"window inactive", true, false, false, 0, true},
        {"stop sounds off", true, true, true, 0, false},
        {"sound command off", false, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        zLogWindow log(nullptr, zString("log"), 100, zLogWindow::LOG_DBG0, false);
        log.setMain();
        log.echoFile(zString((dir / "echo.txt").c_str()));
        checkMenuCommand(frame, kSoundCommand, c.soundCommand);
        gameState().appActive = c.active;
        playerSettings().clear();
        if (c.spinStopOff)
            setPlayerLong("option.snd.spinstop", 1);
        sounds.clear();
        spinOnTheSpot();
        ASSERT_TRUE(runUntil([&] { return allSettled(); }, 8000));
        EXPECT_EQ(sounds.size(), c.played);
        log.echoFile(zString());
        std::stringstream text;
        text << std::ifstream(dir / "echo.txt").rdbuf();
        const std::string line = "MainWindow not active. stop sound not played.";
        std::size_t count = 0;
        for (std::size_t at = text.str().find(line); at != std::string::npos;
             at = text.str().find(line, at + 1))
            ++count;
        EXPECT_EQ(count, c.logged ? 3u : 0u);
    }
}

TEST_P(ReelTest, TheSpinSoundEndsWhenReelThreeStops) {
    spinOnTheSpot();
    // A looping sound stands for the spin sound.
    zDigSound loop(*zSlotContext::commonLibrary(), 108);
    machine->spinSound = mixer->play(&loop, -1, 255, 0);
    ASSERT_NE(machine->spinSound, 0);
    ASSERT_TRUE(runUntil([&] { return machine->reels[1].stopped != 0; }, 8000));
    EXPECT_NE(machine->spinSound, 0) << "stopped before reel 3";
    ASSERT_TRUE(runUntil([&] { return machine->reels[2].stopped != 0; }, 8000));
    EXPECT_EQ(machine->spinSound, 0);
    ASSERT_TRUE(runUntil([&] { return allSettled(); }, 8000));
}

TEST_P(ReelTest, TheReelTimerIsDeletedWhenTheSpinSettles) {
    spinOnTheSpot();
    zTimerEx* timer = zReel::timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(zSequence::getSequences(nullptr, 0x401A, 0x401A).size(), 1u);
    // Starting again while it runs replaces it: one timer, never a freed one.
    run(100);
    spinOnTheSpot();
    EXPECT_EQ(zSequence::getSequences(nullptr, 0x401A, 0x401A).size(), 1u);
    ASSERT_TRUE(runUntil([&] { return allSettled(); }, 8000));
    EXPECT_EQ(zReel::timer(), nullptr);
    EXPECT_TRUE(zSequence::getSequences(nullptr, 0x401A, 0x401A).empty());
    // stopAll after that touches no freed timer (ASan would say so).
    zReel::stopAll();
    spinOnTheSpot();
    ASSERT_TRUE(runUntil([&] { return allSettled(); }, 8000));
}

TEST_P(ReelTest, AReelRemovedMidSpinLeavesTheOthersRunning) {
    spinOnTheSpot();
    run(300);
    view->removeSprite(0x4019);
    EXPECT_EQ(zReel::reel(1), nullptr);
    // The others go on ticking; reel 3 keeps the timer.
    const int before = stripPosition(*zReel::reel(0));
    run(90);
    EXPECT_NE(stripPosition(*zReel::reel(0)), before);
    zReel::stopAll();
    EXPECT_EQ(zReel::timer(), nullptr);
    // Reel 1 goes as well: with the timer stopped, nothing refers to it.
    view->removeSprite(0x4018);
    run(100);
    EXPECT_EQ(zReel::reel(0), nullptr);
    ASSERT_NE(zReel::reel(2), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ColourModes, ReelTest, testing::Values(8, 15),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

} // namespace

namespace {

// What the reels are made of when data is missing: strips that did not load, a library
// without some of the symbol pictures, or none of them.
class MissingData : public ReelScene, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ReelScene::SetUp();
        load(kPlainMachine, GetParam(), nullptr, false);
    }
    bool noReels() const { return !zReel::reel(0) && !zReel::reel(1) && !zReel::reel(2); }
};

TEST_P(MissingData, StripsThatDidNotLoadMakeNoReels) {
    EXPECT_FALSE(machine->reelSet.load("slots/no-such-archive.bin", machine->info->symbolTable));
    const zRandom before = random;
    EXPECT_FALSE(machine->LoadMachineImages());
    EXPECT_TRUE(noReels());
    EXPECT_TRUE(zReel::symbolImages().empty());
    // Nothing was drawn from the empty pick lists.
    zRandom copy = before;
    EXPECT_EQ(random.rand(1000), copy.rand(1000));
}

TEST_P(MissingData, ALibraryWithoutSomePicturesDrawsWhatItHas) {
    // The lever's library holds six pictures: the symbol images from 6 on are missing.
    zMachineInfo shortLibrary = *machine->info;
    shortLibrary.libraryName = "lever.obl";
    const zMachineInfo* own = machine->info;
    machine->info = &shortLibrary;
    ASSERT_TRUE(machine->LoadMachineImages());
    const auto& images = zReel::symbolImages();
    int missing = 0;
    for (std::size_t n = 6; n < images.size(); ++n)
        missing += images[n] == nullptr;
    ASSERT_GT(missing, 0);
    // The pitch comes from the first stop of reel 1 whose picture is there.
    const zBitMap* first = nullptr;
    for (int i = 0; i < 22 && !first; ++i)
        first = pictureOf(machine->reelSet.stopAt(0, i));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(zReel::pictureHeight(), first->getSize().height);
    // A spin over stops without pictures runs and ends (ASan watches the drawing).
    for (int r = 0; r < zReel::kReels; ++r)
        machine->reelSet.setStop(r, zReel::reel(r)->centre);
    machine->StartReels();
    // (The tall pictures make a long strip: a revolution takes seconds.)
    EXPECT_TRUE(runUntil([&] { return allSettled(); }, 30000, zReel::kTickMs));
    machine->info = own;
}

TEST_P(MissingData, NoPictureAtAllMakesNoReels) {
    zMachineInfo noLibrary = *machine->info;
    noLibrary.libraryName = "no-such-library.obl";
    const zMachineInfo* own = machine->info;
    machine->info = &noLibrary;
    EXPECT_FALSE(machine->LoadMachineImages());
    EXPECT_TRUE(noReels());
    EXPECT_EQ(machine->lastImageIndex, -1);
    machine->info = own;
}

INSTANTIATE_TEST_SUITE_P(ColourModes, MissingData, testing::Values(8, 15),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

} // namespace
