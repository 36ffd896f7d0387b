// Every machine of the catalogue played at its largest bet in the extra-high-payout mode,
// where the engine forces wins after losing runs: after each game the bankroll, the credits
// and the statistics agree with what the game staked and won, the meters show it, and the
// machine is idle again. Run under the sanitizers, it also shows the spin cycle's sequences,
// timers and sounds leave nothing behind.
//
// MACHINE_SOAK_SPINS sets the games per machine: 100 by default (about half a minute a machine
// under the sanitizers); more for a longer soak.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MachineScene.h"

namespace {

int soakSpins() {
    const char* text = std::getenv("MACHINE_SOAK_SPINS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}

long setting(const char* key) {
    long v = 0;
    getPlayerLong(key, v);
    return v;
}

class Soak : public MachineScene, public testing::WithParamInterface<int> {
protected:
    static constexpr int kBuyin = 400;
    static constexpr int kCoinValue = 25;

    // The clock in larger steps than the fixture's: the reels catch up a whole step at a time,
    // as they do on a busy machine.
    void runFast(std::uint32_t ms) {
        constexpr std::uint32_t kFastStep = 100;
        for (std::uint32_t t = 0; t < ms; t += kFastStep) {
            backend.advance(std::min(kFastStep, ms - t));
            pump();
            app.processIdle(0);
            pump();
        }
    }
};

TEST_P(Soak, GamesAtTheLargestBetKeepMoneyCreditsAndMetersInStep) {
    const int id = GetParam();
    setPlayerLong("options.payouts.high", 1);
    setPlayerLong("ReelSpeed", 2);
    setPlayerLong("zMachineDlg.LastBuyin", kBuyin);
    player->baseBankroll = 10000000;
    player->recomputeBankroll();
    zSlotMachine* m = install(id, kBuyin, kCoinValue);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(runUntilIdle());

    const int games = soakSpins();
    int won = 0;
    for (int game = 0; game < games; ++game) {
        SCOPED_TRACE("machine " + std::to_string(id) + ", game " + std::to_string(game));
        const std::int64_t bankroll0 = bankroll();
        const long coinsWon0 = setting("coins won");
        const long played0 = setting("games played");
        const std::size_t boxes0 = backend.messageBoxes().size();
        // Bet Max pays out a count still running first.
        window->onCommand(4002, 0);
        const long held0 = m->credits + m->pendingCredits + m->bet;
        ASSERT_EQ(m->pendingCredits, 0);
        // A game ends with its last free re-spin; on machines 5 and 6 symbol 1 can keep a run
        // of them going for minutes.
        bool started = false;
        for (int t = 0; t < 1800000 && !(started && !m->spinning); t += 100) {
            runFast(100);
            started = started || m->spinning;
        }
        ASSERT_TRUE(started && !m->spinning) << "the game did not end";
        ASSERT_EQ(machine(), m);

        const long net = setting("coins won") - coinsWon0;
        const std::int64_t topUps =
            static_cast<std::int64_t>(backend.messageBoxes().size() - boxes0) * 500000;
        EXPECT_EQ(setting("games played"), played0 + 1);
        EXPECT_EQ(bankroll(), bankroll0 + net * kCoinValue + topUps);
        // The coins held: what was held, less the stake, plus the wins ("coins won" moved by
        // just that); a re-buy fills them up to the last buy-in when less than a bet is left.
        const long held = held0 + net;
        const long want = held < m->maxBet ? std::max<long>(held, kBuyin) : held;
        EXPECT_EQ(m->credits + m->pendingCredits, want);
        EXPECT_EQ(m->bet, 0);
        EXPECT_EQ(bet(), m->lastBet) << "the bet meter shows the coins last played";
        EXPECT_EQ(m->lastBet, m->maxBet);
        EXPECT_LE(static_cast<std::int64_t>(m->credits + m->pendingCredits) * kCoinValue,
                  bankroll());
        won += m->win > 0;
        if (HasFailure())
            break;
    }
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(credits(), m->credits);
    EXPECT_EQ(paid(), m->win);
    EXPECT_EQ(m->pendingCredits, 0);
    // The extra-high mode forces a win after six losing games at most.
    EXPECT_GE(won, games / 7) << "wins in " << games << " games";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Soak, testing::Range(1, 51),
                         [](const auto& info) { return "machine" + std::to_string(info.param); });

} // namespace
