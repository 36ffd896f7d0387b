// Every machine of the catalogue played at its largest bet in the extra-high-payout mode,
// where the engine forces wins after losing runs. After every spin (a paid one and each free
// re-spin) the bankroll is what the test's own ledger of the spins says; after each game the
// credits and the statistics agree with what the game staked and won, the meters show it, and
// the machine is idle again. Run under the sanitizers, it also shows the spin cycle's
// sequences, timers and sounds leave nothing behind; in a long run, the resident memory stays
// where the warm-up left it.
//
// MACHINE_SOAK_SPINS sets the spins per machine, the paid ones and the free re-spins alike: 100
// by default; more for a longer soak. The game under way when the count is reached is played out.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MachineScene.h"
#include "ResidentMemory.h"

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
    static constexpr std::int64_t kTopUp = 500000; // cents the $5000 offer adds
    // The memory after the warm-up (the game that reaches the first tenth of the spins) against
    // the memory at the end. The heap in use (under the sanitizers) says something from a
    // thousand spins on. The resident pages need a longer warm-up: the sanitizer's quarantine
    // holds freed memory up to its size (256 MiB unless set otherwise) and fills over the first
    // several hundred games.
    static constexpr int kHeapCheckSpins = 1000;
    static constexpr int kResidentCheckSpins = 10000;
    // What a long run may add to the warm-up's figure: allocator caches settle within it, a
    // leak of a kilobyte a game does not.
    static constexpr double kMemoryGrowthShare = 0.10;
    // A long run tells how far it got this often.
    static constexpr int kProgressGames = 1000;

    // The clock in larger steps than the fixture's: the reels catch up a whole step at a time,
    // as they do on a busy machine.
    void runFast(std::uint32_t ms) {
        constexpr std::uint32_t kFastStep = 100;
        for (std::uint32_t t = 0; t < ms; t += kFastStep) {
            backend.advance(std::min(kFastStep, ms - t));
            pump();
            app.processIdle(0);
            pump();
            // The fake sound device keeps a copy of all it played, for the tests that listen;
            // over a long soak that copy, not the game, would fill the memory.
            backend.audioDevice().clearRecords();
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

    const int target = soakSpins();
    const int warmUpSpins = std::min(target, std::max(100, target / 10));
    int warmUpGames = 0;
    const auto began = std::chrono::steady_clock::now();
    std::size_t rssFirstSpin = 0;
    std::size_t rssWarm = 0;
    std::size_t heapWarm = 0;

    // The money, in cents. The coins held on the machine are not apart from the bankroll: a
    // buy-in moves no money, each spin books its stake off the player's record as it starts
    // and its win (and a free re-spin's returned stake) as it settles, so the credits are a
    // share of the bankroll, never more. The identity "bankroll + credits held = start + added
    // + wins - bets" therefore reads here: bankroll = start + added + wins - bets, with
    // credits x coin value <= bankroll beside it.
    std::int64_t ledger = bankroll();
    std::size_t boxesSeen = backend.messageBoxes().size();
    long stake = 0; // coins staked by the spin on the reels
    int spins = 0;
    int won = 0;
    int games = 0;
    for (int game = 0; spins < target; ++game) {
        SCOPED_TRACE("machine " + std::to_string(id) + ", game " + std::to_string(game));
        const long coinsWon0 = setting("coins won");
        const long played0 = setting("games played");
        bool wasSpinning = m->spinning;
        bool wasWaiting = m->respinTimer != nullptr;
        // Bet Max pays out a count still running first, once the credits shown cover the
        // bet; until the count has brought that many it stays greyed, and the player waits.
        window->onCommand(4002, 0);
        for (int t = 0; t < 60000 && m->pendingCredits > 0; t += 100) {
            runFast(100);
            window->onCommand(4002, 0);
        }
        const long held0 = m->credits + m->pendingCredits + m->bet;
        ASSERT_EQ(m->pendingCredits, 0);
        // A game ends with its last free re-spin; on machines 5 and 6 symbol 1 can keep a run
        // of them going for minutes.
        bool started = false;
        for (int t = 0; t < 1800000 && !(started && !m->spinning); t += 100) {
            runFast(100);
            const bool spinning = m->spinning;
            const bool waiting = m->respinTimer != nullptr;
            started = started || spinning;
            if (spinning && (!wasSpinning || (wasWaiting && !waiting))) {
                // A spin started (the paid one, or a re-spin when its timer ran out).
                stake = m->bet;
                ledger -= stake * kCoinValue;
                ++spins;
                ASSERT_EQ(bankroll(), ledger) << "after the stake of spin " << spins;
            }
            if ((wasSpinning && !spinning) || (!wasWaiting && waiting)) {
                // A spin settled: its win, and its stake back when a free re-spin follows.
                ledger += static_cast<std::int64_t>(m->win) * kCoinValue;
                if (waiting)
                    ledger += stake * kCoinValue;
                const auto boxes = backend.messageBoxes();
                for (; boxesSeen < boxes.size(); ++boxesSeen) {
                    ASSERT_NE(boxes[boxesSeen].text.find("add $5000"), std::string::npos)
                        << boxes[boxesSeen].text;
                    ledger += kTopUp; // answered by its default button, Yes
                }
                ASSERT_EQ(bankroll(), ledger) << "after spin " << spins << " settled";
                ASSERT_LE(static_cast<std::int64_t>(m->credits + m->pendingCredits) * kCoinValue,
                          bankroll());
                if (rssFirstSpin == 0)
                    rssFirstSpin = residentBytes();
            }
            wasSpinning = spinning;
            wasWaiting = waiting;
        }
        ASSERT_TRUE(started && !m->spinning) << "the game did not end";
        ASSERT_EQ(machine(), m);

        const long net = setting("coins won") - coinsWon0;
        EXPECT_EQ(setting("games played"), played0 + 1);
        // The coins held: what was held, less the stake, plus the wins ("coins won" moved by
        // just that); a re-buy fills them up to the last buy-in when less than a bet is left.
        const long held = held0 + net;
        const long want = held < m->maxBet ? std::max<long>(held, kBuyin) : held;
        EXPECT_EQ(m->credits + m->pendingCredits, want);
        EXPECT_EQ(m->bet, 0);
        EXPECT_EQ(bet(), m->lastBet) << "the bet meter shows the coins last played";
        EXPECT_EQ(m->lastBet, m->maxBet);
        won += m->win > 0;
        // The recording host's lists of calls and records grow with every booking; they are
        // the test's, not the game's memory.
        host->calls.clear();
        host->stored.clear();
        games = game + 1;
        if (warmUpGames == 0 && spins >= warmUpSpins) {
            warmUpGames = games;
            rssWarm = residentBytes();
            heapWarm = heapInUseBytes();
        }
        if (games % kProgressGames == 0 && spins < target) {
            std::printf("soak: machine %d: game %d, %d spins, %d won, resident KiB: %zu\n", id,
                        game + 1, spins, won, residentBytes() / 1024);
            std::fflush(stdout);
        }
        if (HasFailure())
            break;
    }
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(credits(), m->credits);
    EXPECT_EQ(paid(), m->win);
    EXPECT_EQ(m->pendingCredits, 0);
    // The extra-high mode forces a win after six losing games at most.
    EXPECT_GE(won, games / 7) << "wins in " << games << " games";

    const std::size_t rssEnd = residentBytes();
    const std::size_t heapEnd = heapInUseBytes();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: machine %d: %d games, %d spins, %d won, %.1f s; resident KiB: %zu after "
                "the first spin, %zu after %d games, %zu at the end",
                id, games, spins, won, seconds, rssFirstSpin / 1024, rssWarm / 1024, warmUpGames,
                rssEnd / 1024);
    if (heapInUseKnown())
        std::printf("; heap in use KiB: %zu after %d games, %zu at the end", heapWarm / 1024,
                    warmUpGames, heapEnd / 1024);
    std::printf("\n");
    const auto grewLittle = [](std::size_t warm, std::size_t end) {
        return static_cast<double>(end) <= static_cast<double>(warm) * (1.0 + kMemoryGrowthShare);
    };
    if (spins >= kHeapCheckSpins && heapInUseKnown())
        EXPECT_TRUE(grewLittle(heapWarm, heapEnd))
            << "the heap in use grew from " << heapWarm / 1024 << " KiB after " << warmUpGames
            << " games to " << heapEnd / 1024 << " KiB after " << games << " (" << spins
            << " spins)";
    if (spins >= kResidentCheckSpins)
        EXPECT_TRUE(grewLittle(rssWarm, rssEnd))
            << "resident memory grew from " << rssWarm / 1024 << " KiB after " << warmUpGames
            << " games to " << rssEnd / 1024 << " KiB after " << games << " (" << spins
            << " spins)";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Soak, testing::Range(1, 51),
                         [](const auto& info) { return "machine" + std::to_string(info.param); });

} // namespace
