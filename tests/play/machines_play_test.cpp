// Each of the fifty machines played through the real host as a player plays it: a first start,
// the machine chosen in the selection by keys with a stake and a buy-in, Bet One and Bet Max,
// a spin by the Spin button, by the lever and by the keyboard, then play on until a win has
// been counted up and the machine's feature (nudges, holds, free re-spins, wild multipliers)
// has shown, then a cash out with its coins falling and the game left from the selection. The
// payouts are the extra-high ones, which force a win after a run of losing games. After every
// step the booked money, the player file, the read-out and the credit meter agree with the
// player's ledger; after every spin each reel shows the stop the outcome engine drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "MachineCatalogue.h"
#include "PlayDriver.h"
#include "PlayerDatabase.h"
#include "zMachineInfo.h"
#include "zReelSet.h"
#include "zReelSymbol.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSprite.h"

namespace {

using SpinBy = PlayDriver::SpinBy;

// What sets a machine's play apart, from its row of the catalogue and its class.
struct Features {
    bool respins = false; // symbol 1 (machines 1, 2 on reel 3; 5, 6 anywhere) spins again
    bool holds = false;   // hold combinations earn free re-spins of the held stops
    bool nudges = false;  // stops that nudge onto their bar, or random nudges on symbol 1
    bool wilds = false;   // symbol 1 is wild and multiplies the line it completes
};

// overUnderStops: the machine's strips hold a stop that nudges (its token begins with "O" for
// over stops, "U" for under ones, on the sides its row nudges).
Features featuresOf(int id, bool overUnderStops) {
    const MachineRow* row = machineRow(id);
    Features f;
    f.respins = id == 1 || id == 2 || id == 5 || id == 6;
    f.holds = id == 3 || id == 4;
    f.nudges = (row->nudge != OverUnder::None && overUnderStops) || id == 5 || id == 6;
    f.wilds = row->wild.one != 0;
    return f;
}

// Whether the strips of the machine standing in the game hold a stop that its row nudges
// (game thread).
bool hasOverUnderStops(zSlotMachine& m, OverUnder nudge) {
    const bool over = nudge == OverUnder::Over || nudge == OverUnder::Both;
    const bool under = nudge == OverUnder::Under || nudge == OverUnder::Both;
    for (int r = 0; r < zReelSet::kReels; ++r)
        for (int i = 0; i < zReelSet::kStops; ++i)
            if (const char* name = m.reelSet.stopAt(r, i)->name;
                name && ((over && name[0] == 'O') || (under && name[0] == 'U')))
                return true;
    return false;
}

// Spins, at most, to see a counted win and the feature.
constexpr int kMostSpins = 45;

// The seed of the game's generator a machine is played with. With it and the virtual clock a
// run repeats exactly; the machine's own number brings out its feature within kMostSpins, except
// where a feature is rare (a wild or an over stop of small weight), where the seed given does.
// TAVRIN_PLAY_SEED plays with another (to find one when the game's use of random numbers
// changes).
std::uint32_t seedOf(int id) {
    if (const char* forced = std::getenv("TAVRIN_PLAY_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(forced, nullptr, 10));
    struct Rare {
        int id;
        std::uint32_t seed;
    };
    static constexpr Rare kRare[] = {{2, 101},  {3, 101},  {7, 102},  {15, 105}, {18, 101},
                                     {28, 101}, {29, 101}, {30, 101}, {32, 103}, {34, 103}};
    for (const Rare& r : kRare)
        if (r.id == id)
            return r.seed;
    return static_cast<std::uint32_t>(id);
}

class MachinePlay : public testing::TestWithParam<int> {
protected:
    // One spin followed through; every reel at the stop drawn, the money as the ledger says.
    PlayDriver::Spin spinChecked(SpinBy how, const std::string& step) {
        const PlayDriver::Spin s = play.spin(how);
        EXPECT_TRUE(s.ok) << step;
        for (const std::string& fault : s.stopFaults)
            ADD_FAILURE() << step << ": " << fault;
        play.checkMoney(step);
        return s;
    }
    // Bet One by its key (Ctrl+1): a coin more on the bet, the money unmoved.
    void betOneByKey(const std::string& step) {
        const PlayDriver::Meters before = play.meters();
        play.ctrl('1');
        ASSERT_TRUE(play.waitIdle()) << step;
        EXPECT_EQ(play.meters().credits, before.credits - 1) << step;
        play.checkMoney(step);
    }

    PlayDriver play;
    long coins = 0;
};

TEST_P(MachinePlay, SelectBetSpinEveryWayWinFeatureAndCashOut) {
    const int id = GetParam();
    const MachineRow* row = machineRow(id);
    ASSERT_NE(row, nullptr);
    coins = row->coins;
    // Stakes in turn; a buy-in of a hundred coins, sixty of $5.
    const int stake = id % 3;
    const int buyin = stake == 2 ? 60 : 100;

    const std::uint32_t seed = seedOf(id);
    ASSERT_TRUE(play.firstStart("Ann", seed));
    ASSERT_TRUE(play.chooseMachine(id, stake, buyin, PlayDriver::Payouts::ExtraHigh));
    ASSERT_EQ(play.meters().credits, buyin);
    play.checkMoney("the buy-in");
    // The window maximised by its caption's box: the whole cabinet shows, its coin tray too.
    ASSERT_TRUE(play.maximizeWindow());
    const Features want =
        featuresOf(id, play.read([&] { return hasOverUnderStops(*play.machine(), row->nudge); }));

    // Bet One by its button: one coin from the credits onto the bet; Spin by its button.
    play.clickSprite(zSlotMachine::kBetOneButton);
    ASSERT_TRUE(play.waitIdle());
    EXPECT_EQ(play.meters().bet, 1);
    EXPECT_EQ(play.meters().credits, buyin - 1);
    play.checkMoney("bet one");
    std::vector<PlayDriver::Spin> spins;
    spins.push_back(spinChecked(SpinBy::Button, "a spin by the Spin button"));
    EXPECT_EQ(spins.back().bet, 1);
    // Bet One by its key, the lever pulled; Bet One again, Ctrl+S.
    betOneByKey("bet one by Ctrl+1");
    spins.push_back(spinChecked(SpinBy::Lever, "a spin by the lever"));
    betOneByKey("bet one by Ctrl+1");
    spins.push_back(spinChecked(SpinBy::Keyboard, "a spin by Ctrl+S"));
    // Bet Max by its button: the machine's coins go on, and the reels turn.
    spins.push_back(spinChecked(SpinBy::BetMaxButton, "Bet Max by its button"));
    EXPECT_EQ(spins.back().bet, coins);

    // Play on by Space (Bet Max) until a win has been counted up and the feature has shown.
    bool countedWin = false;
    Features seen;
    auto note = [&](const PlayDriver::Spin& s) {
        countedWin = countedWin || (s.won() > 1 && s.countSteps >= 2);
        seen.respins = seen.respins || s.reelRuns > 1;
        seen.holds = seen.holds || s.reelRuns > 1;
        seen.nudges = seen.nudges || s.nudged;
        seen.wilds = seen.wilds || s.wildPaid;
    };
    for (const PlayDriver::Spin& s : spins)
        note(s);
    auto done = [&] {
        return countedWin && (!want.respins || seen.respins) && (!want.holds || seen.holds) &&
               (!want.nudges || seen.nudges) && (!want.wilds || seen.wilds);
    };
    while (static_cast<int>(spins.size()) < kMostSpins && !done() && !HasFailure()) {
        spins.push_back(spinChecked(SpinBy::BetMaxKey,
                                    "Bet Max by Space, spin " + std::to_string(spins.size() + 1)));
        note(spins.back());
    }
    ASSERT_FALSE(HasFailure());
    const int played = static_cast<int>(spins.size());
    EXPECT_TRUE(countedWin) << "no win counted up in " << played << " spins";
    if (want.respins)
        EXPECT_TRUE(seen.respins) << "no free re-spin in " << played << " spins";
    if (want.holds)
        EXPECT_TRUE(seen.holds) << "no hold in " << played << " spins";
    if (want.nudges)
        EXPECT_TRUE(seen.nudges) << "no nudge in " << played << " spins";
    if (want.wilds)
        EXPECT_TRUE(seen.wilds) << "no pay with a wild in " << played << " spins";
    // A machine without a feature never shows one.
    if (!want.respins && !want.holds)
        EXPECT_FALSE(seen.respins) << "free re-spins on a machine without them";
    if (!want.nudges)
        EXPECT_FALSE(seen.nudges) << "a nudge on a machine without nudges";
    std::printf("machine %d, seed %u: %d spins\n", id, seed, played);

    // Cash out: the coins come out of the slot, fall and come to rest in the tray; the credit
    // meter goes to 0, the money stays.
    const long held = play.meters().credits;
    ASSERT_GT(held, 0);
    play.clickSprite(zSlotMachine::kCashOutButton);
    std::size_t mostCoins = 0;
    int firstTop = 0;
    int lowestTop = 0;
    auto firstCoin = [&]() -> zSprite* {
        zSlotMachine* m = play.machine();
        return m && m->coinSprites && !m->coinSprites->empty() ? m->coinSprites->front() : nullptr;
    };
    ASSERT_TRUE(play.waitFor("the coins coming out", [&] {
        zSlotMachine* m = play.machine();
        if (m && m->coinSprites)
            mostCoins = std::max(mostCoins, m->coinSprites->size());
        if (zSprite* c = firstCoin()) {
            firstTop = lowestTop = c->getBounds().top;
            return true;
        }
        return false;
    }));
    play.run(400);
    EXPECT_TRUE(play.screenshot("machine" + std::to_string(id) + "-cash-out"));
    ASSERT_TRUE(play.waitFor("the selection after the cash out", [&] {
        if (zSprite* c = firstCoin())
            lowestTop = std::max(lowestTop, c->getBounds().top);
        return PlayDriver::dialogTitled("Select Machine") != nullptr;
    }));
    EXPECT_EQ(mostCoins, held <= 10 ? static_cast<std::size_t>(held) : 25u);
    EXPECT_GT(lowestTop, firstTop) << "the first coin never fell";
    // Every coin lies in the tray.
    const int outside = play.read([&] {
        int n = 0;
        zSlotMachine* m = play.machine();
        const zRect tray = play.view()->definitions()->coinTrayArea;
        for (zSprite* c : *m->coinSprites) {
            const zRect b = c->getBounds();
            n += b.bottom <= tray.top || b.top >= tray.bottom || b.right <= tray.left ||
                 b.left >= tray.right;
        }
        return n;
    });
    EXPECT_EQ(outside, 0) << "coins outside the tray";
    EXPECT_EQ(play.meters().credits, 0);
    play.checkMoney("the cash out");

    // Exit Slots from the selection ends the game; the player file keeps the money.
    play.alt('x');
    ASSERT_EQ(play.waitForEnd(), 0);
    PlayerDatabase after(play.playerFile());
    std::string error;
    ASSERT_TRUE(after.load(error)) << error;
    PlayerInfo* ann = after.findPlayer(zString("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->bankroll, play.money.bankroll());
}

INSTANTIATE_TEST_SUITE_P(Machines, MachinePlay, testing::Range(1, 51),
                         [](const testing::TestParamInfo<int>& info) {
                             return "machine" + std::to_string(info.param);
                         });

} // namespace
