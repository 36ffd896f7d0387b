// The outcome engine: ordinary draws, the guaranteed hit, forced wins by losing-run level,
// the counters after a settled spin, and the machine's construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "GameRandom.h"
#include "PlayerSettings.h"
#include "zPropertyList.h"
#include "zRandom.h"

namespace {

using Counters = std::array<std::int32_t, 4>;

// Copies the raw array into a value that can be compared and printed as a whole.
Counters countersOf(const zSlotMachine& m) {
    return {m.lostTime[0], m.lostTime[1], m.lostTime[2], m.lostTime[3]};
}

void setCounters(zSlotMachine& m, const Counters& c) {
    std::copy(c.begin(), c.end(), m.lostTime);
}

// A loaded fixture machine of two coins: three fruits, a seven and a wild on every reel.
// Table 1 pays three 7s, table 2 pays three CCs; the generator is seeded.
struct EngineBench {
    // Both generators get the same seed, so twin can replay what the engine draws from rng. They
    // stay in step only if twin takes a number for each one the machine takes.
    explicit EngineBench(const char* highPayouts = "1", const std::uint8_t* weights = nullptr)
        : rng(2024), twin(2024) {
        // The archive has to exist before the machine is made, because the machine's constructor
        // loads its reels from it.
        EXPECT_TRUE(ws.buildArchive(
            {{kFixtureRecordName, DefText::cycling({"AA", "BB", "CC", "77", "WW"}).str()}}));
        // The settings are shared by the whole program, so what an earlier test left is cleared
        // first; a null argument then leaves the payout setting absent.
        playerSettings().clear();
        if (highPayouts)
            setPlayerLong("options.payouts.high", std::atol(highPayouts));
        tables[0] = {payRecord({7, 7, 7}, 100), endRecord()};
        tables[1] = {payRecord({3, 3, 3}, 30), endRecord()};
        // The pointers are indexed by coins bet, so entry 0 stays null. They point into this
        // object's own vectors, which must not be changed or moved while the machine lives.
        pointers[1] = tables[0].data();
        pointers[2] = tables[1].data();
        info = fixtureInfo(2, pointers);
        info.stopWeights = weights;
        // Set before the machine is built, since the constructor already draws one number.
        setGameRandom(&rng);
        machine = std::make_unique<FixtureMachine>(&info);
        twin.rand(2); // the constructor's randomBit
        // The keys are the least wins the engine asks MakeWin for: 85 at level 1, 175 at level 2
        // and -1 for the top award at level 3.
        machine->forced = {{85, {1, 1, 1}}, {175, {2, 2, 2}}, {-1, {7, 7, 7}}};
        machine->lastBet = 1;
        machine->bet = 1;
    }
    ~EngineBench() {
        // Runs before the members are destroyed, so the global pointer never refers to a dead
        // generator.
        setGameRandom(nullptr);
        playerSettings().clear();
    }

    // The stops one ordinary draw of the twin generator gives.
    std::array<zReelSymbol*, 3> twinDraw() {
        std::array<zReelSymbol*, 3> s;
        // One number per reel, from reel 0 to reel 2, each within that reel's total weight. This
        // order has to match the engine's, or the twin gives other stops.
        for (int r = 0; r < 3; ++r)
            s[r] = machine->reelSet.getPick(r, twin.rand(machine->reelSet.getTotal(r)));
        return s;
    }
    std::array<zReelSymbol*, 3> stops() {
        return {machine->reelSet.getStop(0), machine->reelSet.getStop(1),
                machine->reelSet.getStop(2)};
    }
    std::array<int, 3> symbols() {
        auto s = stops();
        return {s[0]->symbol, s[1]->symbol, s[2]->symbol};
    }

    // Members are destroyed in reverse order: the machine goes first, while its info, tables and
    // generator still exist, and the folder goes last.
    Workspace ws;
    zRandom rng;
    zRandom twin;
    std::vector<zPayTableEntry> tables[2];
    const zPayTableEntry* pointers[3] = {nullptr, nullptr, nullptr};
    zMachineInfo info{};
    std::unique_ptr<FixtureMachine> machine;
};

const std::vector<std::string> kOrdinaryLog = {
    "-->zSlotMachine::SpinReelEngine(void)", "    OK1 ", "    OK2 ", "    OK3 ", "    OK10",
    "<--zSlotMachine::SpinReelEngine(void)"};
const std::vector<std::string> kForcedLog = {"-->zSlotMachine::SpinReelEngine(void)",
                                             "    OK1 ",
                                             "    OK2 ",
                                             "    OK3 ",
                                             "    OK5 ",
                                             "    OK6 ",
                                             "    OK7 ",
                                             "    OK8 ",
                                             "<--zSlotMachine::SpinReelEngine(void)"};

} // namespace

TEST(SpinReelEngine, ForcesTheWinOfTheHighestLevelReached) {
    struct Case {
        const char* what;
        Counters before;
        int forcedClass;
        std::array<int, 3> shown;
        Counters after;
        bool topAward;
    } cases[] = {
        // clang-format off
        {"level 1",                                {0, 300, 0, 0},        85,  {1, 1, 1}, {0, 0, 0, 0},        false},
        {"level 1, higher counters stay",          {2, 301, 2999, 14999}, 85,  {1, 1, 1}, {0, 0, 2999, 14999}, false},
        {"level 2 wins over the level-0 re-draw",  {6, 300, 3000, 0},     175, {2, 2, 2}, {0, 0, 0, 0},        false},
        {"level 3, the top award",                 {0, 0, 0, 15000},      -1,  {7, 7, 7}, {0, 0, 0, 0},        true},
        {"level 3 resets every lower counter",     {7, 1, 5000, 20000},   -1,  {7, 7, 7}, {0, 0, 0, 0},        true},
        // clang-format on
    };
    // A level is reached at 300, 3000 or 15000, and only the highest one reached is forced. Its
    // own counter and those below are cleared, while higher ones stay: {2, 301, 2999, 14999}
    // forces level 1 and leaves {0, 0, 2999, 14999}.
    for (const Case& c : cases) {
        EngineBench bench;
        setCounters(*bench.machine, c.before);
        // Made after the bench, so that only the lines of the spin are captured.
        LogCapture log;
        bench.machine->SpinReelEngine();
        EXPECT_EQ(bench.machine->classes, std::vector<int>{c.forcedClass}) << c.what;
        EXPECT_EQ(bench.symbols(), c.shown) << c.what;
        EXPECT_EQ(countersOf(*bench.machine), c.after) << c.what;
        EXPECT_EQ(bench.machine->forcedTopAward, c.topAward) << c.what;
        EXPECT_EQ(log.lines(), kForcedLog) << c.what;
        // Set-up took one number from each generator, so equal next numbers show that the forced
        // path used none.
        EXPECT_EQ(bench.rng.rand(0), bench.twin.rand(0)) << c.what << ": nothing drawn";
    }
}

TEST(SpinReelEngine, OrdinaryDrawWhenNothingIsForced) {
    struct Case {
        const char* what;
        const char* setting; // null: absent
        Counters counters;
        bool passesSetting;
    } cases[] = {
        {"every counter one below its threshold", "1", {5, 299, 2999, 14999}, true},
        {"setting 0", "0", {6, 300, 3000, 15000}, false},
        {"setting 2", "2", {6, 300, 3000, 15000}, false},
        {"no setting", nullptr, {6, 300, 3000, 15000}, false},
    };
    // The first case stays just under 6, 300, 3000 and 15000. The others reach all four, yet
    // nothing is forced because the setting is not 1.
    for (const Case& c : cases) {
        EngineBench bench(c.setting);
        setCounters(*bench.machine, c.counters);
        LogCapture log;
        bench.machine->SpinReelEngine();
        EXPECT_TRUE(bench.machine->classes.empty()) << c.what;
        EXPECT_EQ(bench.stops(), bench.twinDraw()) << c.what << ": one draw kept as it fell";
        EXPECT_EQ(bench.rng.rand(0), bench.twin.rand(0)) << c.what << ": exactly one draw";
        // The engine does not count a losing spin itself; the counters move on in UpdateLostTime.
        EXPECT_EQ(countersOf(*bench.machine), c.counters) << c.what;
        std::vector<std::string> expected = kOrdinaryLog;
        // Without the setting the engine skips the steps that log OK2 and OK3, which are entries 2
        // and 3 of the list.
        if (!c.passesSetting)
            expected.erase(expected.begin() + 2, expected.begin() + 4);
        EXPECT_EQ(log.lines(), expected) << c.what;
    }
}

TEST(SpinReelEngine, GuaranteedHitRedrawsUntilTheSpinPays) {
    EngineBench bench;
    // Six reaches level 0, which forces no stops but repeats ordinary draws until one pays. With
    // one coin bet that means three 7s: 4 of 22 stops on each reel, or about one draw in 166.
    setCounters(*bench.machine, {6, 0, 0, 0});
    bench.machine->SpinReelEngine();
    EXPECT_TRUE(bench.machine->classes.empty());
    EXPECT_EQ(countersOf(*bench.machine), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(bench.symbols(), (std::array<int, 3>{7, 7, 7}));
    // The kept draw is the first paying one of the generator's sequence.
    std::array<zReelSymbol*, 3> draw;
    // The twin has not drawn since set-up, so it walks the same sequence and stops at the same
    // first paying draw.
    do
        draw = bench.twinDraw();
    while (draw[0]->symbol != 7 || draw[1]->symbol != 7 || draw[2]->symbol != 7);
    EXPECT_EQ(bench.stops(), draw);
}

TEST(SpinReelEngine, GuaranteedHitPaysForTheCoinsOfThisSpin) {
    // The last spin was one coin (table 1 pays three 7s); this one bets two coins, whose
    // table pays only three CCs.
    EngineBench bench;
    setCounters(*bench.machine, {6, 0, 0, 0});
    // With lastBet used for pricing, the re-draw would stop at three 7s instead of three CCs, so
    // the symbols shown tell which bet was used.
    bench.machine->lastBet = 1;
    bench.machine->bet = 2;
    bench.machine->SpinReelEngine();
    EXPECT_EQ(bench.symbols(), (std::array<int, 3>{3, 3, 3}));
    EXPECT_EQ(bench.machine->lastBet, 1) << "the settlement moves the bet to lastBet";
    EXPECT_EQ(bench.machine->lostTime[0], 0);
}

TEST(SpinReelEngine, ForcedWinThatCannotBeShownFallsBackToTheOrdinaryDraw) {
    EngineBench bench;
    bench.machine->forced.clear(); // MakeWin leaves every stop empty
    // Levels 1 and 3 are both reached. After level 3 fails the engine does not try level 1 but
    // goes straight to the draw, so MakeWin is asked once, and the counters stay as they were for
    // a later spin.
    setCounters(*bench.machine, {0, 300, 0, 15000});
    LogCapture log;
    bench.machine->SpinReelEngine();
    EXPECT_EQ(bench.machine->classes, std::vector<int>{-1});
    EXPECT_EQ(bench.stops(), bench.twinDraw());
    EXPECT_EQ(countersOf(*bench.machine), (Counters{0, 300, 0, 15000})) << "no win was forced";
    EXPECT_FALSE(bench.machine->forcedTopAward);
    std::vector<std::string> lines = log.lines();
    // Guards the fixed positions read below; the warning is entry 6, just after OK6.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5], "    OK6 ");
    // A result of 0 from rfind with start 0 means that the line begins with this prefix.
    EXPECT_EQ(lines[6].rfind("[WARN] ", 0), 0u) << lines[6];
    EXPECT_NE(lines[6].find("NULL symbol"), std::string::npos) << lines[6];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{"    OK10", "<--zSlotMachine::SpinReelEngine(void)"}));
}

TEST(LostTime, CountersAfterASettledSpin) {
    struct Case {
        std::int32_t win;
        bool forcedTopAward;
        Counters after;
    } cases[] = {
        {0, false, {11, 21, 31, 41}}, {1, false, {0, 21, 31, 41}},  {84, false, {0, 21, 31, 41}},
        {85, false, {0, 0, 31, 41}},  {174, false, {0, 0, 31, 41}}, {175, false, {0, 0, 0, 41}},
        {5000, false, {0, 0, 0, 41}}, {3, true, {0, 0, 0, 0}},
    };
    // A loss adds one to each counter. A win of 1 clears level 0, 85 also level 1 and 175 also
    // level 2, while the rest still go up. Level 3 ignores the amount: 5000 leaves it at 41, but a
    // win of 3 with the top-award flag clears it. The flag is used up by the call.
    for (const Case& c : cases) {
        EngineBench bench;
        setCounters(*bench.machine, {10, 20, 30, 40});
        bench.machine->forcedTopAward = c.forcedTopAward;
        bench.machine->UpdateLostTime(c.win);
        EXPECT_EQ(countersOf(*bench.machine), c.after) << c.win;
        EXPECT_FALSE(bench.machine->forcedTopAward) << c.win;
    }
}

TEST(SlotMachine, ConstructionReadsTheCountersAndLoadsTheReels) {
    Workspace ws;
    ASSERT_TRUE(
        ws.buildArchive({{kFixtureRecordName, DefText::cycling({"AA", "BB", "CC"}).str()}}));
    playerSettings().clear();
    // Only the first value is taken as it is. The negative one, the absent LOSTTIME2 and the one
    // stored as a string all end up as 0.
    setPlayerLong("LOSTTIME0", 5);
    setPlayerLong("LOSTTIME1", -3);
    setPlayerString("LOSTTIME3", zString("12"));
    zRandom rng(77);
    zRandom twin(77);
    setGameRandom(&rng);
    // The 66 weights are three runs of 22, one per reel, so 22 + 4 is stop 4 of reel 1 and 44 + 21
    // the last stop of reel 2.
    std::uint8_t weights[66] = {};
    weights[0] = 3;
    weights[22 + 4] = 2;
    weights[44 + 21] = 1;
    zMachineInfo info = fixtureInfo(3, nullptr);
    info.stopWeights = weights;
    FixtureMachine machine(&info);
    setGameRandom(nullptr);
    playerSettings().clear();

    EXPECT_EQ(countersOf(machine), (Counters{5, 0, 0, 0}));
    // The twin's first number equals the one the constructor took for this bit.
    EXPECT_EQ(machine.randomBit, twin.rand(2) != 0);
    EXPECT_EQ(machine.maxBet, 3);
    EXPECT_EQ(machine.lastBet, -1);
    EXPECT_EQ(machine.paidSpin, 1);
    EXPECT_EQ(machine.lineCount, 1);
    EXPECT_TRUE(machine.ReelsLoaded());
    // The text alone would give a total of 22, one for each stop.
    EXPECT_EQ(machine.reelSet.getTotal(0), 3) << "the record's weights replace the text's";
    // Stop 4 holds all the weight of reel 1, so pick 0 has to pass over the four unweighted stops
    // before it.
    EXPECT_EQ(machine.reelSet.getPick(1, 0), machine.reelSet.stopAt(1, 4));
    EXPECT_EQ(machine.reelSet.getTotal(2), 1);
}

TEST(SlotMachine, AMachineWhoseReelsFailToLoadSaysSo) {
    Workspace ws;
    // The builder packs this text without complaint although it has a header and no strips; the
    // failure shows only when the machine loads its reels.
    ASSERT_TRUE(ws.buildArchive({{kFixtureRecordName, "SS:1 no strips\n"}}));
    playerSettings().clear();
    setPlayerLong("options.payouts.high", 1);
    std::uint8_t weights[66];
    std::fill(std::begin(weights), std::end(weights), 1);
    zMachineInfo info = fixtureInfo(1, nullptr);
    info.stopWeights = weights;
    FixtureMachine machine(&info);
    EXPECT_FALSE(machine.ReelsLoaded());
    EXPECT_EQ(machine.reelSet.getTotal(0), 0) << "no weights on reels that did not load";
    // Together with the setting this asks for a guaranteed hit, the path that repeats draws, on
    // reels that have no stops.
    machine.lostTime[0] = 6;
    machine.SpinReelEngine(); // must neither draw out of range nor loop for ever
    // The stops stay null after the spin, and CalcPay has to accept that and answer 0.
    EXPECT_EQ(machine.reelSet.getStop(0), nullptr);
    EXPECT_EQ(machine.CalcPay(), 0);
    playerSettings().clear();
}

TEST(SpinReelEngine, NoGuaranteedHitFromAReelWithNothingToDraw) {
    std::uint8_t weights[66];
    std::fill(std::begin(weights), std::end(weights), 1);
    // Clears the last run of 22, so reel 2 has stops but a total weight of 0, while the other two
    // reels can still be drawn.
    std::fill(weights + 44, weights + 66, 0);
    EngineBench bench("1", weights);
    ASSERT_EQ(bench.machine->reelSet.getTotal(2), 0);
    setCounters(*bench.machine, {6, 0, 0, 0});
    bench.machine->SpinReelEngine(); // returns instead of re-drawing for ever
    EXPECT_EQ(bench.machine->reelSet.getStop(2), nullptr);
    // The counter is cleared only when a paying draw is kept, so the guaranteed hit stays due.
    EXPECT_EQ(bench.machine->lostTime[0], 6) << "no hit was found";
}
