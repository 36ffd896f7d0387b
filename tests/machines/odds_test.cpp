// The definition texts: their form, and the return every machine pays on them, computed
// exactly over every weighted combination of its reels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "GameRandom.h"
#include "MachineFixtures.h"
#include "zMachineInfo.h"
#include "zRandom.h"
#include "zReelSet.h"
#include "zReelSymbol.h"
#include "zSymbolEntry.h"

namespace {

// The ss numbers that head the texts.
const std::map<int, int> kSsNumbers = {
    {25, 4205}, {26, 4693}, {27, 4481}, {20, 6130}, {28, 7224}, {29, 4245}, {36, 4098}, {37, 3499},
    {48, 4421}, {49, 4358}, {23, 7207}, {12, 7205}, {21, 7946}, {24, 4100}, {46, 6254}, {18, 7718},
    {1, 4512},  {2, 4163},  {3, 4072},  {4, 8806},  {22, 4709}, {30, 4649}, {31, 4654}, {39, 4087},
    {40, 4088}, {32, 4205}, {33, 4693}, {38, 4668}, {43, 6623}, {44, 4100}, {13, 4090}, {14, 3623},
    {16, 7678}, {9, 7677},  {5, 4449},  {6, 4451},  {15, 7846}, {7, 11470}, {42, 7196}, {34, 6770},
    {11, 4098}, {17, 3759}, {47, 7783}, {45, 3485}, {8, 7679},  {35, 7781}, {41, 3820}, {19, 7906},
    {10, 6992}, {50, 7102},
};

std::string readText(int id) {
    std::string file = machineRow(id)->reelFile + 6; // past "slots/"
    std::ifstream in(std::string(MACHINES_TEXT_DIR) + "/" + file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

} // namespace

TEST(DefinitionTexts, FormAndCanonicalWeights) {
    for (int id = 1; id <= kMachineCount; ++id) {
        const MachineRow& row = *machineRow(id);
        std::vector<std::string> text = lines(readText(id));
        ASSERT_GE(text.size(), 24u) << id;
        EXPECT_EQ(text[0], "SS:" + std::to_string(kSsNumbers.at(id)) + " " + row.title) << id;
        std::string strips[3][22];
        for (int i = 0; i < 22; ++i) {
            std::istringstream in(text[static_cast<std::size_t>(i + 1)]);
            std::string word, number;
            in >> word >> number >> strips[0][i] >> strips[1][i] >> strips[2][i];
            EXPECT_EQ(word + number, "Line#" + std::to_string(i + 1)) << id;
        }
        EXPECT_EQ(text[23], "") << id;
        // Weights as the lines name them: each line adds one to the next stop in order.
        int counted[3][22] = {};
        int at[3] = {0, 0, 0};
        for (std::size_t l = 24; l < text.size(); ++l) {
            std::istringstream in(text[l]);
            std::string word, number, tokens[3];
            in >> word >> number >> tokens[0] >> tokens[1] >> tokens[2];
            for (int r = 0; r < 3; ++r) {
                if (tokens[r] != strips[r][at[r]] || counted[r][at[r]] == 0) {
                    if (counted[r][at[r]] > 0)
                        ++at[r];
                }
                ASSERT_LT(at[r], 22) << id;
                ASSERT_EQ(tokens[r], strips[r][at[r]]) << "machine " << id << " line " << l;
                ++counted[r][at[r]];
            }
        }
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < 22; ++i) {
                const zReelSymbol* stop = m->reelSet.stopAt(r, i);
                // Every stop is named, and the halving pass has nothing to do.
                EXPECT_GE(counted[r][i], 1) << id << " reel " << r << " stop " << i;
                EXPECT_LE(counted[r][i], 127) << id;
                EXPECT_NE(strips[r][i], strips[r][(i + 1) % 22]) << id << " equal neighbours";
                EXPECT_EQ(stop->weight, counted[r][i]) << id << " reel " << r << " stop " << i;
                // Over stops above their bar, under stops below it, never both on one bar.
                const std::string& t = strips[r][i];
                bool over = t.size() == 2 && t[0] == 'O';
                bool under = t.size() == 2 && t[0] == 'U';
                if (over || under) {
                    const zReelSymbol* bar =
                        over ? m->reelSet.stopBelow(r, stop) : m->reelSet.stopAbove(r, stop);
                    EXPECT_EQ(bar->symbol, stop->symbol) << id << " " << t;
                    EXPECT_GE(bar->image, 0) << id << " " << t;
                    const zReelSymbol* other =
                        over ? m->reelSet.stopBelow(r, bar) : m->reelSet.stopAbove(r, bar);
                    EXPECT_FALSE(other->name && other->name[0] == (over ? 'U' : 'O') &&
                                 other->symbol == stop->symbol)
                        << id << " a bar with both an over and an under stop";
                }
                // Pictures alternate with stops that draw nothing (machine 19 is dense).
                if (id != 19) {
                    const zSymbolEntry* e = row.symbols;
                    while (e->token && t != e->token)
                        ++e;
                    const std::string& next = strips[r][(i + 1) % 22];
                    const zSymbolEntry* f = row.symbols;
                    while (f->token && next != f->token)
                        ++f;
                    // Over and under stops give their pictures to their bars.
                    auto drawn = [](const zSymbolEntry* x) {
                        return x->token && x->image >= 0 &&
                               !(std::strlen(x->token) == 2 &&
                                 (x->token[0] == 'O' || x->token[0] == 'U'));
                    };
                    bool picture = drawn(e);
                    bool nextPicture = drawn(f);
                    EXPECT_NE(picture, nextPicture) << id << " reel " << r << " stop " << i;
                }
            }
            EXPECT_EQ(m->reelSet.getTotal(r), m->reelSet.getTotal(0)) << id;
        }
    }
}

TEST(DefinitionTexts, NudgingMachinesDrawStopsThatNudge) {
    // A machine whose row nudges must hold, on its strips, stops that the machine itself nudges
    // in the row's direction (over stops up, under stops down), weighted so that a player meets
    // a nudge within a hundred spins on average. A machine nudging both ways shows the feature
    // with stops of either kind.
    constexpr int kUp = 0x0F, kDown = 0xF0;
    for (int id = 1; id <= kMachineCount; ++id) {
        const OverUnder nudge = machineRow(id)->nudge;
        if (nudge == OverUnder::None)
            continue;
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        bool up = false, down = false;
        double none = 1; // chance that a spin draws no stop that nudges
        for (int r = 0; r < zReelSet::kReels; ++r) {
            int nudging = 0;
            for (int i = 0; i < zReelSet::kStops; ++i) {
                zReelSymbol* stop = m->reelSet.stopAt(r, i);
                m->reelSet.setStop(r, stop);
                const int code = m->NudgeDirection(r);
                up |= code == kUp;
                down |= code == kDown;
                nudging += code != 0 ? stop->weight : 0;
            }
            none *= 1.0 - static_cast<double>(nudging) / m->reelSet.getTotal(r);
        }
        switch (nudge) {
        case OverUnder::Over:
            EXPECT_TRUE(up) << "machine " << id << ": no over stop";
            break;
        case OverUnder::Under:
            EXPECT_TRUE(down) << "machine " << id << ": no under stop";
            break;
        default:
            EXPECT_TRUE(up || down) << "machine " << id << ": neither over nor under stops";
            break;
        }
        EXPECT_GE(1.0 - none, 0.01)
            << "machine " << id << ": " << 100 * (1.0 - none) << "% of spins nudge";
    }
}

namespace {

// The pinned odds lines ("<id> <coins> <return>% <hit>% 1:<odds> <won> <visits>"), by id and
// coin count; how to renew them is in data/machines/README.md.
std::map<std::pair<int, int>, std::string> pinnedOdds() {
    std::map<std::pair<int, int>, std::string> pins;
    std::ifstream in(MACHINES_PINNED_ODDS);
    std::string line;
    while (std::getline(in, line)) {
        int id = 0, coins = 0;
        if (std::sscanf(line.c_str(), "%d %d", &id, &coins) == 2)
            pins[{id, coins}] = line;
    }
    return pins;
}

} // namespace

TEST(DefinitionTexts, ReturnsAndOdds) {
    // Every machine at every coin count pays exactly what was pinned: the coins won over all
    // visits, the visits, and the figures derived from them. A change of one pay or one stop
    // shows here even when the return stays within its band.
    std::map<std::pair<int, int>, std::string> pins = pinnedOdds();
    std::size_t pinsMet = 0;
    for (int id = 1; id <= kMachineCount; ++id) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        const MachineRow& row = *machineRow(id);
        double previous = 0;
        for (int c = 1; c <= row.coins; ++c) {
            MachineOdds o = machineOdds(*m, id, c);
            auto pin = pins.find({id, c});
            if (pin == pins.end()) {
                ADD_FAILURE() << "no pinned odds for machine " << id << " at " << c << " coins";
            } else {
                EXPECT_EQ(formatOdds(o), pin->second);
                ++pinsMet;
            }
            EXPECT_GE(o.returnRate, 0.85) << formatOdds(o);
            EXPECT_LE(o.returnRate, 0.98) << formatOdds(o);
            // Machine 35 keeps the stop weights of its record: its one top symbol per reel
            // stands on a weight-1 stop, and under those weights the rows above and below
            // the centre pay less than the centre. Its return falls with the lines played
            // (within the bands) and its top award is rarer than elsewhere (1 in 2.67 million).
            bool fixedWeightsException = id == 35;
            if (!fixedWeightsException) {
                EXPECT_GE(o.returnRate, previous - 1e-12) << "returns fall: " << formatOdds(o);
            }
            previous = o.returnRate;
            if (c < row.coins)
                continue;
            EXPECT_GE(o.returnRate, 0.88) << formatOdds(o);
            EXPECT_LE(o.returnRate, 0.97) << formatOdds(o);
            EXPECT_GT(o.topOdds, 10000) << formatOdds(o);
            EXPECT_LT(o.topOdds, fixedWeightsException ? 3000000 : 2000000) << formatOdds(o);
            // Machine 14 pays every seven it shows at 3 coins, and its 1- and 2-coin pays hold
            // at 3 coins too: with its 1-coin return at 85% its hit frequency at 3 coins
            // stays near 39%.
            if (row.lines == 1 && id != 14) {
                EXPECT_GE(o.hitRate, 0.08) << formatOdds(o);
                EXPECT_LE(o.hitRate, 0.25) << formatOdds(o);
            }
        }
    }
    EXPECT_EQ(pinsMet, pins.size())
        << "the pinned table names a machine or coin count that does not exist";
}

TEST(DefinitionTexts, FeatureReturnsAgreeWithPlay) {
    // The expected return of play against a seeded run of play: paid spins, each followed by
    // the free re-spins its feature earns, and by more while a free spin wins nothing.
    long spins = 200000;
    if (const char* env = std::getenv("MACHINES_SIM_SPINS"))
        spins = std::atol(env);
    for (int id = 1; id <= 6; ++id) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        int coins = machineRow(id)->coins;
        MachineOdds o = machineOdds(*m, id, coins);
        zRandom rng(20260101 + id);
        setGameRandom(&rng);
        long double won = 0, squares = 0;
        for (long i = 0; i < spins; ++i) {
            m->lastBet = coins;
            m->SpinReelEngine();
            std::int32_t pay = m->CalcPay();
            long double spin = pay;
            bool paid = true;
            while (m->FeaturePending() || (!paid && pay == 0)) {
                m->SpinReelEngine();
                pay = m->CalcPay();
                spin += pay;
                paid = false;
            }
            won += spin;
            squares += spin * spin;
        }
        setGameRandom(nullptr);
        double n = static_cast<double>(spins);
        double mean = static_cast<double>(won) / n;
        double sd = std::sqrt(std::max(0.0, static_cast<double>(squares) / n - mean * mean));
        double rate = mean / coins;
        // Within five standard errors of the paid spin's mean win.
        EXPECT_NEAR(rate, o.returnRate, 5 * sd / std::sqrt(n) / coins)
            << formatOdds(o) << " simulated " << rate;
        std::printf("machine %d: exact %.4f, %ld spins %.4f\n", id, o.returnRate, spins, rate);
    }
}
