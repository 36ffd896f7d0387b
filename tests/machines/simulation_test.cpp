// The simulation and exact-odds runs on the real machines: the exact report agrees with the
// odds tool, a long seeded simulation lands near the exact return, and a run leaves the live
// machine and the player's settings as they were.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameRandom.h"
#include "JmbkMachines.h"
#include "MachineFixtures.h"
#include "PlayerSettings.h"
#include "zPayCombination.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSimulation.h"
#include "zSimulationReport.h"

namespace {

// Keeps the text of each report line so that the helpers below can parse it after the run. The
// text is copied into std::string, so it does not depend on the zString passed in; progress
// messages are dropped.
struct CapturedReport : zSimulationReport {
    void addLine(const zString& line) override { lines.emplace_back(line.c_str()); }
    void setProgress(const zString&) override {}
    std::vector<std::string> lines;
};

// The figures of a report's "Input" line.
struct InputLine {
    // The -1 values stand when no line matches, so a missing line fails the comparisons instead of
    // passing as zero.
    long long input = -1, output = -1;
    double rate = -1;
};
// All three figures must be read for a line to count, and the search stops at the first such line.
InputLine inputLine(const std::vector<std::string>& lines) {
    InputLine l;
    for (const std::string& s : lines)
        if (std::sscanf(s.c_str(), "Input %lld output %lld, return rate = %lf%%", &l.input,
                        &l.output, &l.rate) == 3)
            break;
    return l;
}

// The sum of reel 1's stop counters: every visit counts once there.
unsigned long long visitsOf(const std::vector<std::string>& lines) {
    unsigned long long n = 0;
    for (int s = 1; s <= 22; ++s)
        n += std::stoull(lines.at(static_cast<std::size_t>(s)).substr(7, 6));
    return n;
}

// Serializes twice: the call with a null buffer supplies the length, and the second fills a vector
// of that size. Equal bytes are then taken as equal settings.
std::vector<unsigned char> serialSettings() {
    unsigned long length = 0;
    playerSettings().serialize(nullptr, length);
    std::vector<unsigned char> bytes(length);
    playerSettings().serialize(bytes.data(), length);
    return bytes;
}

// Starts at id 7, so machines 1 to 6 are not compared here. Every coin count of the others is run,
// since bonuses and extra lines change the odds.
TEST(ExactOdds, AgreesWithTheOddsToolForEveryMachineWithoutRespins) {
    playerSettings().clear();
    for (int id = 7; id <= kMachineCount; ++id) {
        InDataDir here;
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        ASSERT_TRUE(m && m->ReelsLoaded()) << id;
        for (int coins = 1; coins <= machineRow(id)->coins; ++coins) {
            SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(coins));
            MachineOdds odds = machineOdds(*m, id, coins);
            CapturedReport report;
            std::int32_t credits = m->ComputeExactOdds(coins, &report, zString());
            InputLine l = inputLine(report.lines);
            // The odds tool's total is floating point, so it is rounded to a whole number before
            // the exact comparison with the report.
            const long long won = std::llround(static_cast<double>(odds.coinsWon));
            EXPECT_EQ(visitsOf(report.lines), odds.visits);
            EXPECT_EQ(l.input, static_cast<long long>(odds.visits) * coins);
            EXPECT_EQ(l.output, won);
            // The report's rate has already been through text, so both rates are compared as
            // printed with two decimals.
            char rate[32], expected[32];
            std::snprintf(rate, sizeof rate, "%.02f", l.rate);
            std::snprintf(expected, sizeof expected, "%.02f", odds.returnRate * 100.0);
            EXPECT_STREQ(rate, expected);
            // The pay-combination list is shared and describes the run just made, so it is read
            // before the next coin count. Entries that pay nothing are visits but not hits.
            std::uint64_t hits = 0;
            for (const zPayCombination& e : payCombinations())
                if (e.pay > 0)
                    hits += e.count;
            EXPECT_NEAR(static_cast<double>(hits) / static_cast<double>(odds.visits), odds.hitRate,
                        1e-12);
            // The exact run starts from 2147483647 credits, takes off the input and adds the
            // output: 31944 in and 30000 out leave 2147481703. When more is won than played, the
            // sum passes the 32-bit range and the credits are not compared.
            long long expectCredits = 0x7FFFFFFFLL - l.input + l.output;
            if (expectCredits >= INT32_MIN && expectCredits <= INT32_MAX)
                EXPECT_EQ(credits, expectCredits);
        }
    }
}

struct SeededRun {
    int id, coins;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of SeededRun. Machine
// 20 at 1 coin prints as 20@1.
void PrintTo(const SeededRun& r, std::ostream* os) {
    *os << r.id << "@" << r.coins;
}

// One machine a case, so that the three long runs go side by side.
class SeededMillionSpins : public testing::TestWithParam<SeededRun> {};

TEST_P(SeededMillionSpins, LandWithinFiveStandardErrorsOfTheExactReturn) {
    playerSettings().clear(); // ordinary payouts: no forced wins
    const SeededRun c = GetParam();
    {
        InDataDir here;
        std::unique_ptr<zSlotMachine> m = loadedMachine(c.id);
        // The exact mean and variance of a spin's pay, from the exact pay-combination list.
        zSimulationResult exact = zSimulation::exactOdds(*m, c.coins, nullptr, zString());
        ASSERT_TRUE(exact.ran);
        // mean and square gather the average pay and the average squared pay of one spin; the
        // variance is square - mean * mean. Casting before multiplying keeps the products out of
        // integer arithmetic.
        long double n = static_cast<long double>(exact.spins), mean = 0, square = 0;
        for (const zPayCombination& e : payCombinations()) {
            mean += static_cast<long double>(e.pay) * e.count / n;
            square += static_cast<long double>(e.pay) * e.pay * e.count / n;
        }
        const double exactRate = static_cast<double>(mean) / c.coins;

        // A fixed seed for each machine, 1020 for machine 20, makes a failure repeatable.
        zRandom rng(static_cast<std::uint32_t>(1000 + c.id));
        setGameRandom(&rng);
        constexpr std::uint64_t kSpins = 1000000;
        zSimulationResult sim = zSimulation::simulate(*m, kSpins, c.coins, nullptr, zString());
        // Reset before the ASSERT below, which returns at once on failure and would leave the game
        // pointing at a generator that no longer exists.
        setGameRandom(nullptr);
        ASSERT_EQ(sim.spins, kSpins);
        const double rate = static_cast<double>(sim.won) / static_cast<double>(sim.played);
        // The standard error of the return rate. If one spin in ten paid 20, mean would be 2,
        // square 40 and the variance 36; over a million spins that is 0.006 credits a spin, or
        // 0.003 at 2 coins, so the test would allow 0.015.
        const double se = std::sqrt(static_cast<double>(square - mean * mean) / kSpins) / c.coins;
        EXPECT_LT(std::fabs(rate - exactRate), 5 * se)
            << "simulated " << rate << " exact " << exactRate << " se " << se;
        EXPECT_GT(se, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Simulate, SeededMillionSpins,
                         testing::Values(SeededRun{20, 1}, SeededRun{35, 3}, SeededRun{50, 9}),
                         [](const testing::TestParamInfo<SeededRun>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // Machine20At1 and not the 20@1 form.
                             return "Machine" + std::to_string(info.param.id) + "At" +
                                    std::to_string(info.param.coins);
                         });

TEST(Simulate, RunsLeaveTheLiveMachineAndTheSettingsAsTheyWere) {
    InDataDir here;
    playerSettings().clear();
    // Settings that differ from a cleared set, so a run that clears or rewrites them shows up in
    // the byte comparison.
    setPlayerLong("options.payouts.high", 1);
    for (int i = 0; i < 4; ++i)
        setPlayerLong(("LOSTTIME" + std::to_string(i)).c_str(), 7 + i);
    std::unique_ptr<zSlotMachine> live = loadedMachine(3);
    auto* m = dynamic_cast<JMBK2CM*>(live.get());
    ASSERT_NE(m, nullptr);
    const std::int32_t counters[4] = {5, 299, 2999, 14999};
    std::copy(counters, counters + 4, m->lostTime);
    // Held and shown stops differ on every reel: 4 and 9, 5 and 8, 6 and 7. A run that mixed them
    // up or restored only one set would be noticed.
    for (int r = 0; r < 3; ++r) {
        m->heldStops[r] = m->reelSet.stopAt(r, 4 + r);
        m->reelSet.setStop(r, m->reelSet.stopAt(r, 9 - r));
    }
    m->holdPending = 2;
    m->forcedTopAward = 1;
    m->bet = 1;
    m->lastBet = 1;
    m->credits = 250;
    m->win = 3;
    m->paid = 3;
    // Taken after all the setup, so only changes made by the runs can differ from it.
    const std::vector<unsigned char> settings = serialSettings();

    // Called after each run against the same starting values, so damage from the simulation is
    // reported before the exact run starts.
    auto expectUnchanged = [&] {
        EXPECT_EQ(m->credits, 250);
        EXPECT_EQ(m->lastBet, 1);
        EXPECT_EQ(m->bet, 1);
        EXPECT_EQ(m->win, 3);
        EXPECT_EQ(m->paid, 3);
        EXPECT_TRUE(std::equal(counters, counters + 4, m->lostTime));
        EXPECT_EQ(m->holdPending, 2);
        EXPECT_EQ(m->forcedTopAward, 1);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(m->heldStops[r], m->reelSet.stopAt(r, 4 + r));
            EXPECT_EQ(m->reelSet.getStop(r), m->reelSet.stopAt(r, 9 - r));
        }
        EXPECT_EQ(serialSettings(), settings);
    };
    // Enough spins to pass the losing-run thresholds the live counters stand near.
    m->Simulate(20000, 3, nullptr, nullptr, zString());
    expectUnchanged();
    EXPECT_FALSE(payCombinations().empty());
    m->ComputeExactOdds(0, 1, nullptr, nullptr, zString());
    expectUnchanged();
    // The settings are shared by the whole process; clearing them keeps the payout option from
    // reaching later tests.
    playerSettings().clear();
}

} // namespace
