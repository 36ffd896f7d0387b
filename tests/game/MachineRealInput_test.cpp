// A player at a machine, by real input only: keys and mouse clicks through the headless
// backend on the sprite buttons and the lever, message boxes and the machine dialog answered
// by scripted keys. After every step, with the machine idle, the meters show the machine's
// credits, bet and paid; the bankroll has moved by the coins won less the coins staked (plus
// the accepted $5000 offers); the coins in the machine are the buy-in plus won less staked,
// counted again from a re-buy; and they are never worth more than the bankroll.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MachineScene.h"
#include "plat/msg.h"
#include "PlayerSettings.h"
#include "SlotDialogFixture.h"
#include "zTimer.h"
#include "zTimerListener.h"

namespace {

constexpr int kMachine = 26; // three coins, one line
constexpr int kCoinValue = 100;
constexpr int kBuyin = 10;
constexpr int kLastBuyin = 30;        // what a re-buy fills up to
constexpr std::int32_t kStart = 2000; // cents: less than a re-buy's worth, so it asks first
constexpr std::int64_t kOffer = 500000;

class RealInput : public MachineScene {
protected:
    void key(std::uint32_t vk, std::uint32_t modifier = 0) {
        if (modifier)
            backend.injectKey(nullptr, modifier, true);
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        if (modifier)
            backend.injectKey(nullptr, modifier, false);
        // As the message loop takes them: the accelerators first.
        app.handleWaitingMessages();
    }
    // Coins the machine holds: its credits, the bet and the win still counting.
    std::int64_t coins() const {
        zSlotMachine* m = machine();
        return std::int64_t(m->credits) + m->bet + m->pendingCredits;
    }
    // The step has run to its end; then every rule holds.
    void settle(const char* step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(runUntilIdle()) << "the machine did not come to rest";
        zSlotMachine* m = machine();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(credits(), m->credits);
        // The bet meter keeps the last spin's bet until the next one is placed.
        EXPECT_EQ(bet(), m->bet > 0 || m->lastBet < 0 ? m->bet : m->lastBet);
        EXPECT_EQ(paid(), m->paid);
        EXPECT_EQ(bankroll() - startBankroll, std::int64_t(kCoinValue) * (won - staked) + offers);
        EXPECT_EQ(coins(), countFrom + wonSince - stakedSince);
        EXPECT_LE(coins() * kCoinValue, bankroll());
    }
    // A spin started by act: its stake is the bet meter's when it has settled, its win the
    // paid meter's.
    void spin(const char* step, const std::function<void()>& act) {
        SCOPED_TRACE(step);
        const std::int64_t before = coins();
        const int spinsBefore = spins;
        act();
        ASSERT_TRUE(runUntilIdle());
        ++spins;
        ASSERT_EQ(spins, spinsBefore + 1);
        const long stake = bet();
        ASSERT_GT(stake, 0);
        const long win = paid();
        staked += stake;
        won += win;
        const std::int64_t expected = before - stake + win;
        if (coins() != expected) {
            // A re-buy: the credits were filled up to the last buy-in and the count starts
            // again; the offer, when it was needed, was answered by the scripted Return.
            ++rebuys;
            EXPECT_EQ(coins(), std::max<std::int64_t>(kLastBuyin, expected));
            countFrom = coins();
            wonSince = stakedSince = 0;
            if (!backend.canAnswerBoxes() && !offerCounted) {
                offers += kOffer;
                offerCounted = true;
            }
        } else {
            stakedSince += stake;
            wonSince += win;
        }
        lastWin = win;
        settle(step);
    }

    std::int64_t startBankroll = 0;
    std::int64_t staked = 0, won = 0, offers = 0;
    std::int64_t countFrom = kBuyin, stakedSince = 0, wonSince = 0;
    long lastWin = 0;
    int spins = 0;
    int rebuys = 0;
    bool offerCounted = false;
};

// What the machine shows while the machine dialog of the cash out's end is open.
class AtTheDialog : public zTimerListener {
public:
    explicit AtTheDialog(std::function<void()> check) : check_(std::move(check)) {}
    void timerPopped(zTimer&) override {
        for (plat::Window w : slotdlg::openDialogs())
            if (plat::windowText(w) == "Select Machine" && !seen) {
                seen = true;
                check_();
            }
    }
    bool seen = false;

private:
    std::function<void()> check_;
};

TEST_F(RealInput, BetSpinWinRebuyAndCashOut) {
    player->baseBankroll = kStart;
    player->recomputeBankroll();
    setPlayerLong("zMachineDlg.LastBuyin", kLastBuyin);
    startBankroll = bankroll();
    zSlotMachine* m = installAndSettle(kMachine, kBuyin, kCoinValue);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->maxBet, 3);
    settle("buy-in");
    EXPECT_EQ(credits(), kBuyin);

    // Bet One by a click on its button; Bet Max by Space fills the bet and spins.
    clickSprite(zSlotMachine::kBetOneButton);
    settle("bet one");
    EXPECT_EQ(bet(), 1);
    EXPECT_EQ(credits(), kBuyin - 1);
    spin("bet max", [&] { key(plat::Key::Space); });
    EXPECT_EQ(bet(), 3);
    EXPECT_EQ(m->bet, 0);

    // Ctrl+1 bets one; the Spin button spins; then again with the lever.
    key('1', plat::Key::Control);
    settle("ctrl+1");
    EXPECT_EQ(bet(), 1);
    EXPECT_EQ(m->bet, 1);
    spin("spin button", [&] { clickSprite(zSlotMachine::kSpinButton); });
    EXPECT_EQ(bet(), 1);
    key('1', plat::Key::Control);
    settle("ctrl+1 again");
    spin("lever", [&] { clickSprite(zSlotMachine::kLeverId); });

    // A win: with the high payouts on, a run of losses is ended by a paying spin.
    setPlayerLong("options.payouts.high", 1);
    m->lostTime[0] = zSlotMachine::kLostTimeThreshold[0];
    key('1', plat::Key::Control);
    settle("bet one for the win");
    spin("ctrl+s, a win", [&] { key('S', plat::Key::Control); });
    EXPECT_GT(lastWin, 0);
    setPlayerLong("options.payouts.high", 0);

    // Play at the maximum bet until the credits run short and the machine re-buys; the
    // $5000 question is answered Yes by a Return that waits for it.
    const plat::Ticks far = backend.now() + 3600000;
    backend.injectKeyAt(far, nullptr, plat::Key::Return, true);
    backend.injectKeyAt(far, nullptr, plat::Key::Return, false);
    for (int i = 0; i < 40 && rebuys == 0; ++i) {
        if (m->credits + m->bet < m->maxBet)
            break;
        spin("bet max to the re-buy", [&] { key(plat::Key::Space); });
    }
    ASSERT_EQ(rebuys, 1);
    EXPECT_EQ(offers, kOffer);
    EXPECT_FALSE(backend.canAnswerBoxes()); // the Return was the box's

    // One more spin on the re-bought coins.
    clickSprite(zSlotMachine::kBetOneButton);
    settle("bet one after the re-buy");
    spin("spin after the re-buy", [&] { clickSprite(zSlotMachine::kSpinButton); });

    // Cash Out by its button: the coins fall, the credits count down to 0, and the machine
    // dialog opens (Escape: no other machine, the game ends).
    const std::int64_t bankrollBefore = bankroll();
    const std::int64_t cashed = coins();
    // When the dialog opens, the count is over and the coins lie in the tray.
    AtTheDialog watch([&] {
        EXPECT_EQ(credits(), 0);
        EXPECT_EQ(bankroll(), bankrollBefore);
    });
    zTimer timer(50, &watch, 0, true);
    backend.injectKeyAt(backend.now() + 3600000, nullptr, plat::Key::Escape, true);
    backend.injectKeyAt(backend.now() + 3600000, nullptr, plat::Key::Escape, false);
    clickSprite(zSlotMachine::kCashOutButton);
    EXPECT_TRUE(m->busy);
    for (int i = 0; i < 150 && credits() >= cashed; ++i)
        run(10);
    EXPECT_LT(credits(), cashed); // counting down
    // One falling coin per coin up to 10, else 25, each in the cabinet.
    ASSERT_NE(m->coinSprites, nullptr);
    EXPECT_EQ(m->coinSprites->size(), cashed <= 10 ? std::size_t(cashed) : 25u);
    for (zSprite* coin : *m->coinSprites)
        EXPECT_EQ(coin->getContext(), view()->getContext());
    for (int i = 0; i < 1000 && !watch.seen && alive(); ++i)
        run(10);
    EXPECT_TRUE(watch.seen);
    // Cashing out books nothing: the coins' worth is in the bankroll already. The game has
    // ended: the player's record holds the bankroll.
    pump();
    EXPECT_FALSE(alive());
    const ReadBack stored = readBack("Ann");
    ASSERT_TRUE(stored.found);
    EXPECT_EQ(stored.bankroll, bankrollBefore);
    EXPECT_EQ(stored.bankroll, startBankroll + std::int64_t(kCoinValue) * (won - staked) + offers);
}

} // namespace
