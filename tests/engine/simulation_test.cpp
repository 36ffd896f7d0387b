// Simulation and exact-odds runs on fixture machines: the report's lines, the counters by
// stop, the pay-combination list, the progress steps, 64-bit totals and the log file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "GameRandom.h"
#include "PlayerSettings.h"
#include "zPayCombination.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSimulation.h"
#include "zSimulationReport.h"

namespace {

// What a run reported: its lines and its progress texts.
struct CapturedReport : zSimulationReport {
    void addLine(const zString& line) override { lines.emplace_back(line.c_str()); }
    void setProgress(const zString& text) override { progress.emplace_back(text.c_str()); }
    std::vector<std::string> lines;
    std::vector<std::string> progress;
};

// The reel weights of a fixture: the same 22 weights on every reel.
std::vector<std::uint8_t> weighEvery(const std::array<std::uint8_t, 22>& reel) {
    std::vector<std::uint8_t> w;
    for (int r = 0; r < 3; ++r)
        w.insert(w.end(), reel.begin(), reel.end());
    return w;
}

// Stop 1 weighs 0, stops 2-10 weigh 2, the rest 1: 30 entries a reel.
const std::array<std::uint8_t, 22> kThirty = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// A loaded fixture machine of one coin on cycling tokens; table 1 pays three 7s 100 and
// three AAs 5. The weights are the test's (null: every stop once).
struct SimBench {
    explicit SimBench(const std::vector<std::uint8_t>* weights = nullptr,
                      std::vector<std::string> tokens = {"AA", "BB", "CC", "77", "WW"})
        : rng(77) {
        EXPECT_TRUE(ws.buildArchive({{kFixtureRecordName, DefText::cycling(tokens).str()}}));
        playerSettings().clear();
        tables = {payRecord({7, 7, 7}, 100), payRecord({1, 1, 1}, 5), endRecord()};
        pointers[1] = tables.data();
        info = fixtureInfo(1, pointers);
        info.machineId = 20; // a machine whose pay depends on the stops alone
        if (weights)
            info.stopWeights = weights->data();
        setGameRandom(&rng);
        machine = std::make_unique<FixtureMachine>(&info);
        EXPECT_TRUE(machine->ReelsLoaded());
    }
    ~SimBench() {
        setGameRandom(nullptr);
        playerSettings().clear();
    }

    std::string file(const std::string& name) const { return ws.dir() / name; }

    Workspace ws;
    zRandom rng;
    std::vector<zPayTableEntry> tables;
    const zPayTableEntry* pointers[2] = {nullptr, nullptr};
    zMachineInfo info{};
    std::unique_ptr<FixtureMachine> machine;
};

// The number in a stop line's column of a reel: "%2i. " then "%2s %6u (%7.4f)  " per reel.
std::uint64_t stopCounter(const std::string& line, int reel) {
    return std::stoull(line.substr(4 + static_cast<std::size_t>(reel) * 22 + 3, 6));
}

const std::string* findLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0)
            return &l;
    return nullptr;
}

TEST(PayCombinationList, SameNamesAndPayCountOnceAnotherPayIsAnotherEntry) {
    clearPayCombinations();
    addPayCombination("AA", "BB", "CC", 5);
    addPayCombination("AA", "BB", "CC", 5);
    addPayCombination("AA", "BB", "CC", 0); // the same stops paying otherwise (a feature)
    addPayCombination("AA", "BB", "CX", 5);
    const std::vector<zPayCombination>& list = payCombinations();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].count, 2u);
    EXPECT_EQ(list[0].pay, 5);
    EXPECT_EQ(list[1].pay, 0);
    EXPECT_EQ(list[1].count, 1u);
    EXPECT_EQ(list[2].names[2], "CX");

    // The entries keep their own copies of the names.
    char name[3] = "DD";
    addPayCombination(name, name, name, 1);
    name[0] = 'X';
    EXPECT_EQ(payCombinations()[3].names[0], "DD");

    CapturedReport report;
    zSimulation::printPayCombinations(&report, nullptr);
    std::vector<std::string> expected = {
        "----------------------",
        "Pay Combination List: (4 different combinations)",
        "       # comb.    -> pays    cumulative",
        "       2 AA BB CC -> 5       (      10)",
        "       1 AA BB CC -> 0      ",
        "       1 AA BB CX -> 5       (      15)",
        "       1 DD DD DD -> 1       (      16)",
    };
    EXPECT_EQ(report.lines, expected);
}

TEST(ExactOdds, VisitsEveryPickListCombinationWithWeightedCounters) {
    std::vector<std::uint8_t> w = weighEvery(kThirty);
    SimBench b(&w);
    ASSERT_EQ(b.machine->reelSet.getTotal(0), 30);
    CapturedReport report;
    std::string log = b.file("exact.txt");
    zSimulationResult r = zSimulation::exactOdds(*b.machine, 1, &report, zString(log.c_str()));
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.spins, 27000u);
    EXPECT_EQ(r.played, 27000);

    std::string text = b.ws.dir().read("exact.txt");
    EXPECT_NE(text.find("\nSpins = 27000, Coins Playd = 1\n"), std::string::npos) << text;

    // The stop lines, by stop number: stop 1 weighs 0 and never comes up; every other stop
    // comes up its weight times every combination of the other two reels.
    ASSERT_GE(report.lines.size(), 23u);
    for (int s = 0; s < 22; ++s) {
        const std::string& line = report.lines[1 + static_cast<std::size_t>(s)];
        char number[8];
        std::snprintf(number, sizeof number, "%2i. ", s + 1);
        EXPECT_EQ(line.substr(0, 4), number);
        for (int reel = 0; reel < 3; ++reel)
            EXPECT_EQ(stopCounter(line, reel), kThirty[static_cast<std::size_t>(s)] * 900u) << line;
    }

    // Three 7s (stops 4, 9, 14, 19 on every reel) and three AAs (stops 6, 11, 16, 21; stop 1
    // never shows) pay.
    std::uint64_t sevens = 2 + 2 + 1 + 1, aces = 2 + 1 + 1 + 1;
    std::int64_t won = 100 * static_cast<std::int64_t>(sevens * sevens * sevens) +
                       5 * static_cast<std::int64_t>(aces * aces * aces);
    EXPECT_EQ(r.won, won);
    const std::string* input = findLine(report.lines, "Input ");
    ASSERT_NE(input, nullptr);
    char expected[100];
    std::snprintf(expected, sizeof expected, "Input 27000 output %lld, return rate = %.02f%%",
                  static_cast<long long>(won), won * 100.0 / 27000);
    EXPECT_EQ(*input, expected);
    EXPECT_EQ(r.credits, zSimulation::kStartCredits - 27000 + won);
}

TEST(ExactOdds, WeightedWalkReportsWhatTheVisitByVisitWalkReports) {
    std::vector<std::uint8_t> w =
        weighEvery({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2});
    w[22 + 5] = 0; // reel 2 differs from the others
    w[44 + 21] = 11;
    SimBench b(&w);
    CapturedReport each, weighted;
    std::string f1 = b.file("each.txt"), f2 = b.file("weighted.txt");
    zSimulationResult r1 = zSimulation::exactOdds(*b.machine, 1, &each, zString(f1.c_str()),
                                                  zSimulation::Walk::EachVisit);
    zSimulationResult r2 = zSimulation::exactOdds(*b.machine, 1, &weighted, zString(f2.c_str()),
                                                  zSimulation::Walk::Weighted);
    EXPECT_EQ(each.lines, weighted.lines);
    EXPECT_EQ(b.ws.dir().read("each.txt"), b.ws.dir().read("weighted.txt"));
    EXPECT_EQ(r1.won, r2.won);
    EXPECT_GT(r1.won, 0);
    EXPECT_EQ(each.progress, weighted.progress);
}

TEST(ExactOdds, EightBillionVisitsAreCountedIn64Bits) {
    // 15 stops of 127 and one of 95: 2000 entries a reel.
    std::array<std::uint8_t, 22> reel{};
    for (int i = 0; i < 15; ++i)
        reel[static_cast<std::size_t>(i)] = 127;
    reel[15] = 95;
    std::vector<std::uint8_t> w = weighEvery(reel);
    SimBench b(&w);
    ASSERT_EQ(b.machine->reelSet.getTotal(2), 2000);
    CapturedReport report;
    std::string log = b.file("big.txt");
    zSimulationResult r = zSimulation::exactOdds(*b.machine, 1, &report, zString(log.c_str()),
                                                 zSimulation::Walk::Weighted);
    EXPECT_EQ(r.spins, 8000000000u);
    std::string text = b.ws.dir().read("big.txt");
    EXPECT_NE(text.find("Spins = 8000000000, Coins Playd = 1\n"), std::string::npos);
    const std::string* input = findLine(report.lines, "Input 8000000000 output ");
    EXPECT_NE(input, nullptr);
    // Stop 1 of each reel: 127 x 2000 x 2000, past 32 bits, and its share.
    EXPECT_EQ(report.lines[1].substr(0, 28), " 1. AA 508000000 ( 6.3500)  ");
    // The coins won pass 32 bits too, and the line shows them whole.
    ASSERT_GT(r.won, std::int64_t{1} << 32);
    EXPECT_NE(findLine(report.lines, "Input 8000000000 output " + std::to_string(r.won) + ", "),
              nullptr);
}

TEST(Simulate, ProgressStepsAndTheReportOfZeroSpins) {
    struct Case {
        std::uint64_t spins;
        std::vector<std::string> progress; // the first texts, then "100%"
        std::size_t shown;                 // texts before "100%"
    };
    const Case cases[] = {
        {99, {"0%", "1%", "2%"}, 99},   // step 1: every spin
        {250, {"0%", "1%", "2%"}, 125}, // step 2
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        SimBench b;
        CapturedReport report;
        zSimulationResult r = zSimulation::simulate(*b.machine, c.spins, 1, &report, zString());
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.spins, c.spins);
        ASSERT_EQ(report.progress.size(), c.shown + 1);
        EXPECT_EQ(report.progress.back(), "100%");
        for (std::size_t i = 0; i < c.progress.size(); ++i)
            EXPECT_EQ(report.progress[i], c.progress[i]);
        if (c.spins == 0) {
            EXPECT_EQ(report.lines[1].substr(0, 23), " 1. AA      0 ( 0.0000)");
            EXPECT_NE(findLine(report.lines, "Input 0 output 0, return rate = 0.00%"), nullptr);
        }
    }
}

TEST(Simulate, RunWonByTopAwardsDoesNotOverflow) {
    // Every stop a 7: every spin pays 100 on one coin.
    SimBench b(nullptr, {"77"});
    CapturedReport report;
    zSimulationResult r = zSimulation::simulate(*b.machine, 100, 1, &report, zString());
    EXPECT_EQ(r.played, 100);
    EXPECT_EQ(r.won, 10000);
    EXPECT_EQ(r.credits, std::numeric_limits<std::int32_t>::max());
    EXPECT_NE(findLine(report.lines, "Input 100 output 10000, return rate = 10000.00%"), nullptr);
    ASSERT_EQ(payCombinations().size(), 1u);
    EXPECT_EQ(payCombinations()[0].count, 100u);
    // Through the machine's own slot, on a machine the factory does not make.
    EXPECT_EQ(b.machine->Simulate(100, 1, nullptr, nullptr, zString()),
              std::numeric_limits<std::int32_t>::max());
}

TEST(Simulate, LosingSpinsCountOnTheMachineItRunsOn) {
    SimBench b(nullptr, {"AA", "BB"}); // three AAs pay 5, everything else nothing
    zSimulationResult r = zSimulation::simulate(*b.machine, 200, 1, nullptr, zString());
    std::uint64_t lost = 0;
    for (const zPayCombination& e : payCombinations())
        if (e.pay == 0)
            lost += e.count;
    EXPECT_GT(lost, 0u);
    EXPECT_LT(lost, 200u);
    EXPECT_EQ(r.spins, 200u);
    for (std::int32_t counter : b.machine->lostTime)
        EXPECT_EQ(static_cast<std::uint64_t>(counter), lost);
}

TEST(Simulate, GuaranteedHitIsDrawnForTheSimulatedCoins) {
    SimBench b;
    // Two coins pay three AAs only; one coin pays three 7s (and AAs).
    std::vector<zPayTableEntry> two = {payRecord({1, 1, 1}, 5), endRecord()};
    const zPayTableEntry* pointers[3] = {nullptr, b.tables.data(), two.data()};
    b.info.payTables = pointers;
    b.info.maxCoins = 2;
    setPlayerLong("options.payouts.high", 1);
    b.machine->bet = 1; // what the cabinet last bet
    zSimulationResult r = zSimulation::simulate(*b.machine, 210, 2, nullptr, zString());
    // After six losing spins the next one is drawn until it pays: at least one spin in seven
    // wins at two coins (by chance alone about one in 170 would).
    std::uint64_t hits = 0;
    for (const zPayCombination& e : payCombinations())
        if (e.pay > 0) {
            hits += e.count;
            EXPECT_EQ(e.names[0], "AA");
        }
    EXPECT_GE(hits, 30u);
    EXPECT_EQ(r.won, static_cast<std::int64_t>(hits) * 5);
}

TEST(Simulate, SlotsPutTheMachineBackWhenTheFactoryDoesNotMakeIt) {
    SimBench b;
    zSlotMachine& m = *b.machine;
    m.credits = 1234;
    m.lastBet = 1;
    m.bet = 1;
    std::int32_t counters[4] = {5, 299, 2999, 14999};
    std::copy(counters, counters + 4, m.lostTime);
    m.reelSet.setStop(0, m.reelSet.stopAt(0, 3));
    zReelSymbol* stops[3] = {m.reelSet.getStop(0), m.reelSet.getStop(1), m.reelSet.getStop(2)};
    m.Simulate(500, 1, nullptr, nullptr, zString());
    m.ComputeExactOdds(0, 1, nullptr, nullptr, zString());
    EXPECT_EQ(m.credits, 1234);
    EXPECT_EQ(m.lastBet, 1);
    EXPECT_TRUE(std::equal(counters, counters + 4, m.lostTime));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m.reelSet.getStop(r), stops[r]);
    EXPECT_FALSE(payCombinations().empty()); // the runs did run
}

TEST(Simulate, LogFileIsAppendedToAndAFileThatCannotOpenRunsNothing) {
    SimBench b;
    std::string log = b.file("simulate.txt");
    zString name(log.c_str());
    zSimulation::simulate(*b.machine, 10, 1, nullptr, name);
    std::string once = b.ws.dir().read("simulate.txt");
    zSimulation::simulate(*b.machine, 10, 1, nullptr, name);
    std::string twice = b.ws.dir().read("simulate.txt");
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(twice.substr(0, once.size()), once);
    EXPECT_EQ(twice.size(), once.size() * 2) << twice;
    EXPECT_EQ(once.rfind("\n-", 0), 0u); // a blank line before the title
    EXPECT_NE(once.find("-\nSpins = 10, Coins Playd = 1\n 1. "), std::string::npos) << once;
    std::string title = once.substr(1, once.find('\n', 1)); // the title once
    EXPECT_EQ(once.find(title, 2), std::string::npos) << once;

    CapturedReport report;
    zSimulationResult r =
        zSimulation::simulate(*b.machine, 10, 1, &report, zString(b.ws.dir().path().c_str()));
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(std::string(r.why.c_str()), "Cannot open file " + b.ws.dir().path());
    EXPECT_TRUE(report.lines.empty());
    EXPECT_TRUE(report.progress.empty());
}

TEST(Simulate, MachineWithoutReelsRunsNothing) {
    Workspace ws; // no archive
    std::vector<zPayTableEntry> table = {endRecord()};
    const zPayTableEntry* pointers[2] = {nullptr, table.data()};
    zMachineInfo info = fixtureInfo(1, pointers);
    FixtureMachine m(&info);
    ASSERT_FALSE(m.ReelsLoaded());
    CapturedReport report;
    for (bool exact : {false, true}) {
        zSimulationResult r = exact ? zSimulation::exactOdds(m, 1, &report, zString())
                                    : zSimulation::simulate(m, 10, 1, &report, zString());
        EXPECT_FALSE(r.ran);
        EXPECT_FALSE(r.why.empty());
    }
    EXPECT_TRUE(report.lines.empty());
}

TEST(Simulate, StoppingAtAPumpReportsTheSpinsDone) {
    struct StopAfter : CapturedReport {
        bool keepRunning() override { return ++calls < 3; }
        int calls = 0;
    } report;
    SimBench b;
    zSimulationResult r = zSimulation::simulate(*b.machine, 1000, 1, &report, zString());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.spins, 20u); // stopped at the third step, 10 spins a step
    EXPECT_NE(findLine(report.lines, "Input 20 output "), nullptr);
    EXPECT_EQ(report.progress.back(), "100%");
}

} // namespace
