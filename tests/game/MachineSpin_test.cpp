// The spin cycle on a machine installed in the real main window, on the headless backend with
// its virtual clock: the counted win (its steps, its sounds, the last coins at its end), the
// big-win sign, the re-buy and the $5000 offer, the free re-spins and holds with each spin
// booked on its own, and a forced top award that pays nothing.
#include <array>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogWatch.h"
#include "JmbkMachines.h"
#include "MachineScene.h"
#include "plat/msg.h"
#include "PufrMachines.h"
#include "SkyeMachines.h"
#include "SlotDialogFixture.h"
#include "WhrlMachines.h"
#include "zDigSound.h"
#include "zMixerSound.h"
#include "zObjFile.h"
#include "zReel.h"
#include "zReelSymbol.h"
#include "zSndMixer.h"
#include "zTimer.h"
#include "zTimerListener.h"

namespace {

using Stops = std::array<zReelSymbol*, 3>;

// A machine of the catalogue whose coming spins land where the test says and whose coming
// settlements pay what it says (then the machine's own draws and pays), with each settlement
// recorded as it ends.
template <class Base>
class Scripted : public Base {
public:
    explicit Scripted(zSlotMainWnd* w) : Base(w) {}

    struct Settlement {
        std::int32_t win;
        std::int64_t bankroll;
        std::int32_t credits;
        bool respin;
        bool forced;
    };

    void SpinReelEngine() override {
        if (stops.empty()) {
            Base::SpinReelEngine();
            return;
        }
        for (int r = 0; r < 3; ++r)
            this->reelSet.setStop(r, stops.front()[static_cast<std::size_t>(r)]);
        stops.pop_front();
    }
    std::int32_t CalcPay() override {
        if (pays.empty())
            return Base::CalcPay();
        const std::int32_t pay = pays.front();
        pays.pop_front();
        return pay;
    }
    bool FeaturePending() override {
        if (featureOnce) {
            featureOnce = false;
            return true;
        }
        return Base::FeaturePending();
    }
    void SpinReels() override {
        ++spins;
        Base::SpinReels();
    }
    void OnReelsStopped(zReel* reel) override {
        Base::OnReelsStopped(reel);
        for (const auto& r : this->reels)
            if (!r.settled)
                return;
        if (static_cast<int>(settlements.size()) >= spins)
            return;
        PlayerInfo* p = gameState().host ? gameState().host->currentPlayer() : nullptr;
        settlements.push_back({this->win, p ? p->bankroll : 0, this->credits,
                               this->respinTimer != nullptr, this->forcedTopAward != 0});
    }

    std::deque<Stops> stops;
    std::deque<std::int32_t> pays;
    bool featureOnce = false;
    int spins = 0;
    std::vector<Settlement> settlements;
};

// Stops that rest on the centre row and nudge nothing, one per reel: a spin onto them ends as
// soon as the reels may stop.
Stops plainStops(zSlotMachine& m) {
    Stops out{};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < zReelSet::kStops && !out[static_cast<std::size_t>(r)]; ++i) {
            zReelSymbol* s = m.reelSet.stopAt(r, i);
            zReelSymbol* was = m.reelSet.getStop(r);
            m.reelSet.setStop(r, s);
            if (s->image >= 0 && m.IsRestingStop(s) && m.NudgeDirection(r) == 0)
                out[static_cast<std::size_t>(r)] = s;
            m.reelSet.setStop(r, was);
        }
    return out;
}

// Resting stops that nudge nothing (but for symbol 1) whose pay at bet coins satisfies want, and
// whose reels show symbol 1 where the mask (bit r for reel r) says, nowhere else; all null when
// there are none.
template <class Want>
Stops findStops(zSlotMachine& m, int bet, unsigned symbolOneMask, Want want) {
    std::vector<zReelSymbol*> plain[3];
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < zReelSet::kStops; ++i) {
            zReelSymbol* s = m.reelSet.stopAt(r, i);
            m.reelSet.setStop(r, s);
            const bool one = s->symbol == 1;
            if (m.IsRestingStop(s) && (one || m.NudgeDirection(r) == 0) &&
                one == (((symbolOneMask >> r) & 1) != 0))
                plain[r].push_back(s);
        }
    const std::int32_t keptBet = m.lastBet;
    m.lastBet = bet;
    Stops found{};
    for (zReelSymbol* a : plain[0])
        for (zReelSymbol* b : plain[1])
            for (zReelSymbol* c : plain[2]) {
                if (found[0])
                    break;
                m.reelSet.setStop(0, a);
                m.reelSet.setStop(1, b);
                m.reelSet.setStop(2, c);
                if (want(m.CalcPay()))
                    found = {a, b, c};
            }
    m.lastBet = keptBet;
    return found;
}

class MachineSpin : public MachineScene {
protected:
    void SetUp() override {
        MachineScene::SetUp();
        if (HasFatalFailure())
            return;
        // Only the win's own sounds reach the device.
        setPlayerLong("option.snd.spinning", 1);
        setPlayerLong("option.snd.spinstop", 1);
    }

    // A machine of the test's making, installed as the machine selection installs one.
    template <class M>
    M* installMade(int id, int buyin, int coinValue) {
        auto* made = new M(window);
        window->setMachine(made, id);
        window->installMachine(buyin, coinValue);
        EXPECT_EQ(machine(), made) << "machine " << id << " did not start";
        EXPECT_TRUE(runUntilIdle()) << "the buy-in did not end";
        return machine() == made ? made : nullptr;
    }
    // Bets coins with Bet One, then presses Spin; answers when the reels have started.
    void betAndSpin(int coins) {
        for (int i = 0; i < coins; ++i) {
            window->onCommand(4001, 0);
            ASSERT_TRUE(runUntil([&] { return !machine()->betOnePending; }, 2000))
                << "Bet One " << i;
        }
        window->onCommand(4003, 0);
        ASSERT_TRUE(runUntil([&] { return machine()->spinning != 0; }, 2000)) << "no spin";
    }
    bool runUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
        for (std::uint32_t t = 0; t < limitMs; t += kStep) {
            if (done())
                return true;
            run(kStep);
        }
        return done();
    }
    // Samples of the device that are not silence.
    int heard() {
        int n = 0;
        const std::vector<std::uint8_t> bytes = backend.audioDevice().played();
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            n += static_cast<short>(bytes[i] | (bytes[i + 1] << 8)) != 0;
        return n;
    }
    // What the device hears of one coin sound (103) played at full volume.
    int oneCoinHeard() {
        run(500);
        backend.audioDevice().clearRecords();
        zDigSound coin(*zSlotContext::commonLibrary(), 103);
        EXPECT_NE(gameState().mixer->play(&coin, 1, 255, 0), 0);
        run(500);
        return heard();
    }
    static long setting(const char* key) {
        long v = 0;
        getPlayerLong(key, v);
        return v;
    }
};

// ---- the counted win ----

TEST_F(MachineSpin, AWinCountsUpInStepsOfATwentySixthWithACoinSoundEachAndTheRestAtItsEnd) {
    struct Case {
        std::int32_t win;
        int step;  // s
        int steps; // n
    } cases[] = {{25, 1, 25}, {52, 2, 26}, {60, 2, 30}, {79, 3, 26}};
    auto* m = installMade<Scripted<PUFR2CM>>(25, 400, 25);
    ASSERT_NE(m, nullptr);
    const int coinHeard = oneCoinHeard();
    ASSERT_GT(coinHeard, 0);
    std::unique_ptr<zDigSound> coin(new zDigSound(*zSlotContext::commonLibrary(), 103));
    const std::uint32_t coinMs = coin->getLength();

    for (const Case& k : cases) {
        SCOPED_TRACE("win " + std::to_string(k.win));
        m->stops.push_back(plainStops(*m));
        m->pays.push_back(k.win);
        const std::size_t before = m->settlements.size();
        ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
        run(500); // the click of Spin has been heard
        backend.audioDevice().clearRecords();
        const long creditsBefore = m->credits;
        ASSERT_TRUE(runUntil([&] { return m->settlements.size() > before; }, 8000));

        // The paid meter's values while the count runs, and whether the count still ran.
        std::vector<long> seen;
        std::vector<bool> running;
        std::vector<std::uint32_t> at;
        for (int t = 0; t < 10000 && !idle(); t += kStep) {
            const long p = paid();
            if (p > 0 && (seen.empty() || seen.back() != p)) {
                seen.push_back(p);
                running.push_back(m->winSequence != nullptr);
                at.push_back(zTimer::getCurTime());
            }
            run(kStep);
        }
        ASSERT_TRUE(idle());
        if (paid() != (seen.empty() ? 0 : seen.back())) {
            seen.push_back(paid());
            running.push_back(false);
            at.push_back(zTimer::getCurTime());
        }
        std::vector<long> want;
        for (int i = 1; i <= k.steps; ++i)
            want.push_back(static_cast<long>(i) * k.step);
        const bool remainder = k.win != k.step * k.steps;
        if (remainder)
            want.push_back(k.win);
        EXPECT_EQ(seen, want);
        // Every step comes while the count runs; a remainder only at its end.
        for (std::size_t i = 0; i < running.size(); ++i)
            EXPECT_EQ(running[i], !(remainder && i + 1 == running.size())) << "value " << seen[i];
        // Steps are a coin sound apart.
        for (std::size_t i = 1; i < static_cast<std::size_t>(k.steps); ++i)
            EXPECT_NEAR(static_cast<double>(at[i] - at[i - 1]), coinMs, kStep) << "step " << i;
        EXPECT_EQ(m->credits, creditsBefore + k.win);
        EXPECT_EQ(credits(), m->credits);
        EXPECT_EQ(m->pendingCredits, 0);
        run(500); // the device has played what the mixer gave it
        EXPECT_EQ(heard(), k.steps * coinHeard) << "sound 103 " << k.steps << " times";
    }
}

TEST_F(MachineSpin, FiveHundredFlashesTheBigWinSignTwentyTimesAndFourHundredNinetyNineDoesNot) {
    struct Case {
        std::int32_t win;
        int flashes;
    } cases[] = {{499, 0}, {500, 20}};
    auto* m = installMade<Scripted<PUFR2CM>>(25, 400, 25);
    ASSERT_NE(m, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE("win " + std::to_string(k.win));
        m->stops.push_back(plainStops(*m));
        m->pays.push_back(k.win);
        const std::size_t before = m->settlements.size();
        ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
        ASSERT_TRUE(runUntil([&] { return m->settlements.size() > before; }, 8000));
        EXPECT_EQ(m->bigWinSequence != nullptr, k.flashes > 0);
        zSprite* sign = view()->getContext()->findSprite(0x4050);
        ASSERT_NE(sign, nullptr);
        int shown = 0;
        bool was = sign->isVisible();
        std::uint32_t firstAt = 0, lastAt = 0;
        for (int t = 0; t < 15000 && !idle(); t += kStep) {
            run(kStep);
            if (sign->isVisible() && !was) {
                ++shown;
                lastAt = zTimer::getCurTime();
                if (!firstAt)
                    firstAt = lastAt;
            }
            was = sign->isVisible();
        }
        ASSERT_TRUE(idle());
        EXPECT_EQ(shown + (k.flashes > 0 ? 1 : 0), k.flashes) << "the first shows at once";
        if (k.flashes > 0)
            EXPECT_NEAR(static_cast<double>(lastAt - firstAt), (k.flashes - 2) * 400.0, kStep);
        EXPECT_FALSE(sign->isVisible());
        EXPECT_EQ(m->bigWinSequence, nullptr);
        EXPECT_EQ(m->credits, credits());
    }
}

TEST_F(MachineSpin, ACountStillRunningWhenTheNextSpinSettlesIsPaidInFullFirst) {
    // 51 coins count in 51 steps, longer than the next spin takes to settle.
    auto* m = installMade<Scripted<PUFR2CM>>(25, 400, 25);
    ASSERT_NE(m, nullptr);
    m->stops = {plainStops(*m), plainStops(*m)};
    m->pays = {51, 30};
    const long start = m->credits;
    ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
    ASSERT_TRUE(runUntil([&] { return m->settlements.size() == 1; }, 8000));
    run(200);
    ASSERT_NE(m->winSequence, nullptr);
    ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
    ASSERT_NE(m->winSequence, nullptr) << "the first count runs on while the reels spin";
    ASSERT_TRUE(runUntil([&] { return m->settlements.size() == 2; }, 8000));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(m->credits, start - 2 + 51 + 30);
    EXPECT_EQ(credits(), m->credits);
    EXPECT_EQ(paid(), 30) << "the paid meter shows the last spin's win";
    EXPECT_EQ(setting("coins won"), 51 + 30 - 2);
}

// The sounds a game starts (coins, the win, button sounds) are kept in the list the game stops
// them from; once the mixer has played one out it leaves the list, which would otherwise gain
// a handful of ids every game of a session.
TEST_F(MachineSpin, SoundsThatHaveEndedLeaveTheRunningList) {
    auto* m = installMade<Scripted<PUFR2CM>>(25, 400, 25);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(gameState().runningSounds, nullptr);
    const std::vector<int>& running = *gameState().runningSounds;
    std::size_t most = 0;
    for (int game = 0; game < 4; ++game) {
        m->stops.push_back(plainStops(*m));
        m->pays.push_back(6);
        ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
        ASSERT_TRUE(runUntil(
            [&] {
                most = std::max(most, running.size());
                return m->settlements.size() == static_cast<std::size_t>(game + 1);
            },
            8000));
        ASSERT_TRUE(runUntilIdle());
    }
    EXPECT_GT(most, 0u) << "the games played no sound of the list";
    run(3000); // the last coin sounds play out
    EXPECT_TRUE(running.empty()) << running.size() << " ids of ended sounds kept";
}

// ---- the re-buy ----

struct ReBuyCase {
    const char* name;
    int coinValue;
    int buyin;           // coins bought in; one of them is bet
    std::int32_t wallet; // the bankroll in cents once the bet is booked
    long lastBuyin;
    std::int32_t win;
    char answer;        // 0: no question; 'Y' or 'N'
    long credits;       // credits once the win has counted on
    std::int32_t topUp; // cents added to the bankroll
    bool selection;     // the machine selection opens
};

class ReBuy : public MachineSpin, public testing::WithParamInterface<ReBuyCase> {};

TEST_P(ReBuy, CreditsAreFilledUpToTheLastBuyInAndNeverLowered) {
    const ReBuyCase& k = GetParam();
    setPlayerLong("zMachineDlg.LastBuyin", k.lastBuyin);
    player->baseBankroll = k.wallet + k.coinValue; // the bet leaves it at the wallet
    player->recomputeBankroll();
    auto* m = installMade<Scripted<PUFR3CM>>(26, k.buyin, k.coinValue);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->maxBet, 3);
    m->stops.push_back(plainStops(*m));
    m->pays.push_back(k.win);
    const std::size_t boxes = backend.messageBoxes().size();
    ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
    EXPECT_EQ(bankroll(), k.wallet);
    // The box comes up once the reels settle; the key answers it there. A selection that
    // opens is seen and closed.
    ASSERT_TRUE(runUntil([&] { return m->reels[2].stopped != 0; }, 8000));
    if (k.answer)
        keyAt(1000, k.answer == 'Y' ? plat::Key::Return : static_cast<std::uint32_t>('N'));
    DialogWatch box, selection;
    zTimer lookAtBox(900, &box, 0, false);
    zTimer lookAtSelection(2000, &selection, 0, false);
    if (k.selection)
        keyAt(2500, plat::Key::Escape);
    ASSERT_TRUE(runUntil([&] { return !m->settlements.empty(); }, 8000));
    ASSERT_TRUE(runUntilIdle());
    run(3000);

    EXPECT_EQ(backend.messageBoxes().size(), boxes) << "every box was answered by the keys";
    if (k.answer) {
        ASSERT_EQ(box.contents.size(), 1u);
        EXPECT_EQ(box.contents[0].rfind("Please Confirm|", 0), 0u) << box.contents[0];
        EXPECT_NE(box.contents[0].find(
                      "|Do you want me to add $5000 to your Bankroll so you can keep playing?|"),
                  std::string::npos)
            << box.contents[0];
    } else {
        EXPECT_TRUE(box.contents.empty());
    }
    EXPECT_EQ(m->credits, k.credits);
    EXPECT_EQ(credits(), k.credits);
    EXPECT_EQ(bankroll(), k.wallet + k.win * k.coinValue + k.topUp);
    EXPECT_EQ(setting("games played"), 1) << "the spin is counted";
    EXPECT_EQ(selection.contents.empty(), !k.selection);
    EXPECT_EQ(machine(), m) << "the machine plays on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReBuy,
    testing::Values(
        // Credits 2, nothing won, a bankroll below the last buy-in: No keeps the 2 coins.
        ReBuyCase{"declined", 25, 3, 1000, 100, 0, 'N', 2, 0, true},
        // 40 coins of a 100-coin buy-in: Yes adds $5000 and the buy-in is filled.
        ReBuyCase{"accepted", 25, 3, 1000, 100, 0, 'Y', 100, 500000, false},
        // Still short after the $5000: the credits are what the money buys.
        ReBuyCase{"accepted, short", 500, 3, 20000, 2000, 0, 'Y', 1040, 500000, false},
        // No question when the money covers the buy-in.
        ReBuyCase{"no question", 25, 3, 100000, 100, 0, 0, 100, 0, false},
        // A last buy-in of 1 and a 2-coin win: the credits never go below 0.
        ReBuyCase{"win above the buy-in", 25, 1, 100000, 1, 2, 0, 2, 0, false},
        // Holding more than the last buy-in: nothing is taken away.
        ReBuyCase{"holding more", 25, 3, 100000, 1, 0, 0, 2, 0, false}),
    [](const auto& info) {
        std::string s;
        for (const char* c = info.param.name; *c; ++c)
            s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return s;
    });

// ---- free re-spins and holds ----

// Each settlement of a run: its pay, and the bankroll right after it (a free re-spin's bet
// and win have come back; a paid spin's win is booked).
struct FeatureRun {
    std::vector<std::int32_t> wins;
    std::vector<std::int64_t> bankrolls;
};

class Features : public MachineSpin {
protected:
    template <class M>
    void play(M& m, int coins, FeatureRun& out) {
        const std::int64_t before = bankroll();
        const long coinsWon = setting("coins won");
        const long played = setting("games played");
        const long credits0 = m.credits;
        ASSERT_NO_FATAL_FAILURE(betAndSpin(coins));
        ASSERT_TRUE(runUntil(
            [&] { return !m.settlements.empty() && !m.settlements.back().respin && !m.spinning; },
            60000));
        ASSERT_TRUE(runUntilIdle());
        std::int32_t won = 0;
        for (const auto& s : m.settlements) {
            out.wins.push_back(s.win);
            out.bankrolls.push_back(s.bankroll);
            won += s.win;
        }
        EXPECT_EQ(m.spins, static_cast<int>(m.settlements.size()));
        // One game; the stake once, every win.
        EXPECT_EQ(setting("games played"), played + 1);
        EXPECT_EQ(setting("coins won"), coinsWon + won - coins);
        EXPECT_EQ(bankroll(), before + static_cast<std::int64_t>(won - coins) * m.coinValue);
        EXPECT_EQ(m.credits, credits0 - coins + won);
        EXPECT_EQ(credits(), m.credits);
        // Each re-spin's bet and win were given back when it was settled.
        std::int64_t expect = before - coins * m.coinValue;
        for (std::size_t i = 0; i < m.settlements.size(); ++i) {
            const auto& s = m.settlements[i];
            expect += (s.respin ? coins + s.win : s.win) * static_cast<std::int64_t>(m.coinValue);
            EXPECT_EQ(s.bankroll, expect) << "settlement " << i;
            if (s.respin)
                expect -= coins * m.coinValue; // the next spin's stake
        }
    }
};

class SymbolOneOnReelThree : public Features, public testing::WithParamInterface<int> {};

TEST_P(SymbolOneOnReelThree, RespinsUntilSomethingPays) {
    const int id = GetParam();
    Scripted<SKYE2CM>* m2 = nullptr;
    Scripted<SKYE3CM>* m3 = nullptr;
    zSlotMachine* m = nullptr;
    if (id == 1)
        m = m2 = installMade<Scripted<SKYE2CM>>(1, 100, 25);
    else
        m = m3 = installMade<Scripted<SKYE3CM>>(2, 100, 25);
    ASSERT_NE(m, nullptr);
    // Symbol 1 on reel 3 pays something on these machines; the re-spin comes all the same.
    const Stops feature = findStops(*m, 1, 0b100, [](int) { return true; });
    const Stops nothing = findStops(*m, 1, 0, [](int pay) { return pay == 0; });
    const Stops pays = findStops(*m, 1, 0, [](int pay) { return pay > 0; });
    ASSERT_TRUE(feature[0] && nothing[0] && pays[0]);
    FeatureRun run;
    auto go = [&](auto* s) {
        s->stops = {feature, nothing, pays};
        play(*s, 1, run);
        const auto& st = s->settlements;
        ASSERT_EQ(st.size(), 3u);
        EXPECT_TRUE(st[0].respin) << "symbol 1 on reel 3";
        EXPECT_TRUE(st[1].respin) << "a free re-spin that pays nothing";
        EXPECT_FALSE(st[2].respin);
        EXPECT_GT(st[2].win, 0);
    };
    if (m2)
        go(m2);
    else
        go(m3);
}

INSTANTIATE_TEST_SUITE_P(Machines, SymbolOneOnReelThree, testing::Values(1, 2),
                         [](const auto& info) { return "machine" + std::to_string(info.param); });

class SymbolOneAnywhere : public Features, public testing::WithParamInterface<int> {};

TEST_P(SymbolOneAnywhere, AWinWithSymbolOneIsPaidAndRespun) {
    const int id = GetParam();
    auto check = [&](auto* m) {
        ASSERT_NE(m, nullptr);
        // Symbol 1 on reel 1 with a win, then nothing, then a win without symbol 1.
        const Stops first = findStops(*m, 1, 0b001, [](int pay) { return pay > 0; });
        const Stops nothing = findStops(*m, 1, 0, [](int pay) { return pay == 0; });
        const Stops last = findStops(*m, 1, 0, [](int pay) { return pay > 0; });
        ASSERT_TRUE(first[0] && nothing[0] && last[0]);
        m->stops = {first, nothing, last};
        FeatureRun run;
        play(*m, 1, run);
        const auto& st = m->settlements;
        ASSERT_EQ(st.size(), 3u);
        EXPECT_TRUE(st[0].respin);
        EXPECT_GT(st[0].win, 0);
        EXPECT_TRUE(st[1].respin);
        EXPECT_FALSE(st[2].respin);
    };
    if (id == 5)
        check(installMade<Scripted<WHRL2CM>>(5, 100, 25));
    else
        check(installMade<Scripted<WHRL3CM>>(6, 100, 25));
}

INSTANTIATE_TEST_SUITE_P(Machines, SymbolOneAnywhere, testing::Values(5, 6),
                         [](const auto& info) { return "machine" + std::to_string(info.param); });

TEST_F(Features, MachineThreeHoldsThreePJackpotSevenAndPaysItTenTimes) {
    auto* m = installMade<Scripted<JMBK2CM>>(3, 100, 25);
    ASSERT_NE(m, nullptr);
    const char* tokens[3] = {"3P", "JP", "7"};
    Stops held{};
    for (int r = 0; r < 3; ++r) {
        held[static_cast<std::size_t>(r)] =
            m->reelSet.findStopByTokens(r, tokens[r], nullptr, nullptr);
        ASSERT_NE(held[static_cast<std::size_t>(r)], nullptr);
    }
    m->stops.push_back(held);
    FeatureRun run;
    play(*m, 1, run);
    ASSERT_EQ(m->settlements.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(run.wins[i], run.wins[0]) << "settlement " << i;
        EXPECT_EQ(m->settlements[i].respin, i < 9) << "settlement " << i;
    }
    EXPECT_GT(run.wins[0], 0);
    EXPECT_EQ(m->holdPending, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(zReel::reel(r)->centre, held[static_cast<std::size_t>(r)]);
}

// ---- the forced top award ----

class ForcedTopAward : public MachineSpin, public testing::WithParamInterface<int> {};

TEST_P(ForcedTopAward, PayingNothingAtOneCoinSettlesAsALosingSpin) {
    const int id = GetParam();
    setPlayerLong("options.payouts.high", 1);
    setPlayerLong("LOSTTIME3", 15000);
    zSlotMachine* m = install(id, 100, 25);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_NO_FATAL_FAILURE(betAndSpin(1));
    EXPECT_TRUE(m->forcedTopAward) << "the engine forced the top award";
    run(500); // the click of Spin has been heard
    backend.audioDevice().clearRecords();
    ASSERT_TRUE(runUntil([&] { return !m->spinning; }, 8000));
    EXPECT_EQ(m->win, 0);
    EXPECT_EQ(m->winSequence, nullptr) << "no count";
    EXPECT_FALSE(m->forcedTopAward) << "the award is over";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->lostTime[i], 1) << "counter " << i << " grew";
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(heard(), 0) << "no fanfare";
    EXPECT_EQ(paid(), 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, ForcedTopAward, testing::Values(9, 16),
                         [](const auto& info) { return "machine" + std::to_string(info.param); });

TEST_F(MachineSpin, AForcedTopAwardEndingInAFreeRespinIsOverOnceItIsPaid) {
    setPlayerLong("options.payouts.high", 1);
    setPlayerLong("LOSTTIME3", 15000);
    auto* m = installMade<Scripted<SKYE2CM>>(1, 100, 25);
    ASSERT_NE(m, nullptr);
    // The forced spin gets a free re-spin; the re-spin pays naturally.
    const Stops natural = findStops(*m, 2, 0, [](int pay) { return pay > 0 && pay < 85; });
    ASSERT_TRUE(natural[0]);
    m->featureOnce = true;
    ASSERT_NO_FATAL_FAILURE(betAndSpin(2));
    ASSERT_TRUE(m->forcedTopAward);
    m->stops.push_back(natural);
    ASSERT_TRUE(runUntil([&] { return m->settlements.size() == 1; }, 8000));
    EXPECT_TRUE(m->settlements[0].respin);
    EXPECT_GT(m->settlements[0].win, 0);
    EXPECT_FALSE(m->settlements[0].forced) << "cleared once its pay was presented";
    ASSERT_TRUE(runUntil([&] { return m->settlements.size() == 2 && !m->spinning; }, 8000));
    EXPECT_FALSE(m->settlements[1].respin);
    // Settled as a natural win: counter 3 grows rather than every counter starting again.
    EXPECT_EQ(m->lostTime[0], 0);
    EXPECT_EQ(m->lostTime[3], 1);
    ASSERT_TRUE(runUntilIdle());
}

} // namespace
