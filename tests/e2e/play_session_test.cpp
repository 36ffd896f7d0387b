// A new player's first session on a real display, as the README's command starts the game:
// the host program from the output folder choosing its windowed backend itself, no player
// file yet. The splash is clicked away, a player is made, a machine is picked and ten spins
// are played by mouse (Bet One, Bet Max, Spin and the lever at their places on the cabinet),
// the preferences are opened and closed by keys, the machine cashes out and the game is quit
// by a close box. Every step is shot; the cabinet's read-outs are read off the shots with the
// game's own glyphs, and the session's sound, recorded by SDL's disk driver, is searched for
// the game's own sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CabinetReadouts.h"
#include "HostGameTest.h"
#include "PlayerDatabase.h"
#include "SoundRecording.h"

namespace {

using namespace hostgame;
using Clock = std::chrono::steady_clock;

// The cabinet on the main window's first client area (632 x 412 at 328, 315 of the desktop):
// centred across and, the window being short, lifted by 71 pixels.
constexpr int kCabinetX = 328 + (632 - 1024) / 2;
constexpr int kCabinetY = 315 - 71;
// The places a player clicks, in the cabinet's pixels: the middles of the buttons and the
// lever's knob.
struct Spot {
    int x, y;
};
constexpr Spot kCashOut{421, 469};
constexpr Spot kBetOne{469, 469};
constexpr Spot kSpin{550, 469};
constexpr Spot kBetMax{635, 469};
constexpr Spot kLever{703, 348};
// The reels' windows and the band of the cabinet that moves while a machine plays (reels,
// read-outs, buttons, lever), in the cabinet's pixels.
constexpr int kReelsLeft = 405, kReelsTop = 339, kReelsRight = 623, kReelsBottom = 424;
constexpr int kBandTop = 325, kBandBottom = 483;
// The part of the cabinet the window shows across.
constexpr int kShownLeft = 328 - kCabinetX, kShownRight = 328 + 632 - kCabinetX;
// The lever, pulled or not.
constexpr int kLeverLeft = 673, kLeverTop = 329, kLeverRight = 740, kLeverBottom = 483;
// Bet One's picture, enabled.
constexpr int kBetOneLeft = 443, kBetOneTop = 451, kBetOneRight = 495, kBetOneBottom = 483;
// Where the player picks a machine in the selection, on the desktop: the seventh line of its
// list ("Taffelo Rungs - 3 Coin", a 3-coin machine of one line) and OK; Extra High in the
// payout choice.
constexpr Spot kMachineLine{529, 443};
constexpr Spot kSelectionOk{779, 560};
constexpr Spot kExtraHigh{698, 511};
constexpr Spot kSelectionClose{838, 331};
// The main window's close box, on the desktop.
constexpr Spot kMainClose{949, 286};
// The new-player dialog's OK, on the desktop.
constexpr Spot kNewPlayerOk{575, 528};
constexpr int kCoinCents = 25;
constexpr int kMaxBet = 3;

enum class Pull { SpinButton, Lever, BetMax };
struct Play {
    int betOnes;
    Pull pull;
};
// Ten spins by every way the cabinet offers.
constexpr Play kPlays[] = {{1, Pull::SpinButton}, {0, Pull::BetMax}, {1, Pull::Lever},
                           {2, Pull::SpinButton}, {0, Pull::BetMax}, {1, Pull::Lever},
                           {3, Pull::SpinButton}, {0, Pull::BetMax}, {2, Pull::Lever},
                           {1, Pull::SpinButton}};

// What the cabinet's read-outs show.
struct Meters {
    std::optional<long> credit, bet, paid, bankroll;
};

class PlaySession : public HostGameTest {
protected:
    PlaySession()
        : HostGameTest(kUnscaledW, kUnscaledH), readouts_(kOut + "/slots/16bit/common.obl") {}

    std::unique_ptr<plat::Pixmap> grab(const std::string& name) const {
        return plat::readPng(shoot(desk_, name));
    }
    std::unique_ptr<plat::Pixmap> shotWhen(const std::string& name,
                                           const std::function<bool(const plat::Pixmap&)>& look,
                                           int seconds = 20) const {
        return HostGameTest::shotWhen(desk_, name, look, seconds);
    }
    // Eight shots back to back, to be looked at afterwards: reading a shot takes longer than
    // taking it, and what they catch lasts a second or so.
    std::vector<std::string> burst() const {
        std::vector<std::string> files;
        for (int k = 0; k < 8; ++k)
            files.push_back(shoot(desk_, "session-burst-" + std::to_string(k)));
        return files;
    }
    static void keep(const std::string& file, const std::string& name) {
        std::filesystem::copy_file(file, std::string(E2E_SHOT_DIR) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void clickAt(Spot desktop) const { click(desk_, desktop.x, desktop.y); }
    void clickCabinet(Spot cabinet) const {
        click(desk_, kCabinetX + cabinet.x, kCabinetY + cabinet.y);
    }
    Meters meters(const plat::Pixmap& p) const {
        return {readouts_.number(p, kCabinetX, kCabinetY, CabinetReadouts::kCredit),
                readouts_.number(p, kCabinetX, kCabinetY, CabinetReadouts::kBet),
                readouts_.number(p, kCabinetX, kCabinetY, CabinetReadouts::kPaid),
                readouts_.cents(p, kCabinetX, kCabinetY)};
    }
    // Pixels of a block of the cabinet that differ between two shots.
    static long changed(const plat::Pixmap& a, const plat::Pixmap& b, int left, int top, int right,
                        int bottom) {
        long n = 0;
        for (int y = kCabinetY + top; y < kCabinetY + bottom; ++y)
            for (int x = kCabinetX + left; x < kCabinetX + right; ++x)
                n += a.rgbAt(x, y) != b.rgbAt(x, y);
        return n;
    }
    bool betOneEnabled(const plat::Pixmap& p) const {
        return changed(p, *enabled_, kBetOneLeft, kBetOneTop, kBetOneRight, kBetOneBottom) == 0;
    }
    // Waits until the machine is idle again: Bet One enabled and the playing band of the
    // cabinet still between two shots. Answers the last shot, kept as name, or null. Until
    // countSeen is set, the first shot whose paid meter shows less than it ends at is kept
    // as countName: a win part way through its count.
    std::unique_ptr<plat::Pixmap> settle(const std::string& name, const std::string& countName,
                                         bool& countSeen) const {
        namespace fs = std::filesystem;
        const std::string dir = E2E_SHOT_DIR;
        std::unique_ptr<plat::Pixmap> last;
        std::optional<long> firstPaid;
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            auto now = grab(name);
            if (!now)
                continue;
            const std::optional<long> paid = meters(*now).paid;
            if (paid && !firstPaid && !countSeen) {
                firstPaid = paid;
                fs::copy_file(dir + "/" + name + ".png", dir + "/" + countName + ".png",
                              fs::copy_options::overwrite_existing);
            }
            if (last && betOneEnabled(*now) &&
                changed(*now, *last, kShownLeft, kBandTop, kShownRight, kBandBottom) == 0) {
                countSeen = countSeen || (firstPaid && paid && *firstPaid < *paid);
                return now;
            }
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return nullptr;
    }

    CabinetReadouts readouts_;
    unsigned long desk_ = 0;
    std::unique_ptr<plat::Pixmap> enabled_;
};

TEST_F(PlaySession, ANewPlayerPlaysTenSpinsByMouseAndQuits) {
    ASSERT_TRUE(readouts_.ready()) << "the glyphs of common.obl could not be read";
    const std::string common = kOut + "/slots/16bit/common.obl";
    const auto started = Clock::now();

    // The README's command: the program alone, which finds the display and opens its window.
    const int pid = spawnGame({});
    ASSERT_GT(pid, 0);
    Reap reap{pid};
    desk_ = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk_, 0u);
    ASSERT_DOUBLE_EQ(scaleOf(desk_), 1.0) << "the desktop is shown scaled";

    ASSERT_TRUE(waitForShot(desk_, "session-splash", isSplash)) << "no splash";
    click(desk_, kDeskW / 2, kDeskH / 2);
    ASSERT_TRUE(waitForShot(desk_, "session-new-player", isPlayerDialog)) << "no new player";
    auto empty = grab("session-new-player");
    ASSERT_TRUE(empty);
    typeKeys(desk_, "Dora");
    // The name shows in the dialog's edit.
    ASSERT_TRUE(shotWhen("session-new-player-typed", [&](const plat::Pixmap& p) {
        long n = 0;
        for (int y = kWinTop; y < kWinTop + 430; ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.rgbAt(x, y) != empty->rgbAt(x, y);
        return isPlayerDialog(p, 1.0) && n > 40;
    })) << "the typed name does not show";
    clickAt(kNewPlayerOk);

    ASSERT_TRUE(waitForShot(desk_, "session-select-machine", isSelection)) << "no selection";
    clickAt(kMachineLine);
    clickAt(kSelectionOk);
    // After the buy-in has counted up the machine offers the payout choice once.
    ASSERT_TRUE(shotWhen(
        "session-select-payouts",
        [&](const plat::Pixmap& p) {
            const int w = dialogCaptionWidth(p, 1.0);
            return w > 100 && w < 330;
        },
        60))
        << "no payout choice after the start";
    clickAt(kExtraHigh);

    enabled_ = shotWhen("session-cabinet", [&](const plat::Pixmap& p) {
        const Meters m = meters(p);
        return dialogCaptionWidth(p, 1.0) < 100 && m.credit == 100 && m.bet == 0;
    });
    ASSERT_TRUE(enabled_) << "no cabinet with the 100 coins bought in";
    const Meters now = meters(*enabled_);
    EXPECT_EQ(now.bankroll, 500000) << "the new player's $5,000.00";
    EXPECT_FALSE(now.paid) << "the paid meter shows before any win";

    // Ten spins by mouse; after each the meters agree with what the player staked and won.
    auto idle = std::move(enabled_);
    enabled_ = grab("session-cabinet");
    int betOneClicks = 0, spinClicks = 0, betMaxClicks = 0, leverPulls = 0, betMaxCoins = 0;
    long wins = 0, winSounds = 0, staked = 0;
    bool countSeen = false, winShot = false;
    for (std::size_t i = 0; i < std::size(kPlays); ++i) {
        const Play& play = kPlays[i];
        SCOPED_TRACE("spin " + std::to_string(i + 1));
        const Meters before = meters(*idle);
        ASSERT_TRUE(before.credit && before.bankroll);
        for (int k = 0; k < play.betOnes; ++k) {
            clickCabinet(kBetOne);
            ++betOneClicks;
            // The coin moves from the credits to the bet once Bet One's sounds have played.
            ASSERT_TRUE(shotWhen("session-bet",
                                 [&](const plat::Pixmap& p) {
                                     const Meters m = meters(p);
                                     return m.bet == k + 1 &&
                                            m.credit == *before.credit - (k + 1) &&
                                            betOneEnabled(p) == (k + 1 < kMaxBet);
                                 }))
                << "Bet One did not add coin " << k + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        const int bet = play.pull == Pull::BetMax ? kMaxBet : play.betOnes;
        auto placed = grab("session-bet");
        ASSERT_TRUE(placed);
        const Spot where = play.pull == Pull::BetMax  ? kBetMax
                           : play.pull == Pull::Lever ? kLever
                                                      : kSpin;
        clickCabinet(where);
        if (play.pull == Pull::BetMax) {
            ++betMaxClicks;
            betMaxCoins += kMaxBet;
        } else if (play.pull == Pull::Lever) {
            ++leverPulls;
        } else {
            ++spinClicks;
        }
        // The lever's arm goes down and up in 440 ms before the reels start, and the reels
        // turn for a second or two.
        const std::vector<std::string> shots = burst();
        auto isTurning = [&](const plat::Pixmap& p) {
            return !betOneEnabled(p) &&
                   changed(p, *placed, kReelsLeft, kReelsTop, kReelsRight, kReelsBottom) > 2000;
        };
        const std::string turningName = i == 0 ? "session-reels-mid-spin" : "session-reels-turning";
        long leverMoved = 0;
        std::unique_ptr<plat::Pixmap> turning;
        for (const std::string& file : shots) {
            auto p = plat::readPng(file);
            if (!p)
                continue;
            const long moved =
                changed(*p, *placed, kLeverLeft, kLeverTop, kLeverRight, kLeverBottom);
            if (play.pull == Pull::Lever && moved > leverMoved) {
                leverMoved = moved;
                keep(file, leverPulls == 1 ? "session-lever-pulled" : "session-lever");
            }
            if (!turning && isTurning(*p)) {
                keep(file, turningName);
                turning = std::move(p);
            }
        }
        for (const std::string& file : shots)
            std::filesystem::remove(file);
        if (play.pull == Pull::Lever)
            EXPECT_GT(leverMoved, 200) << "the lever did not move";
        // The reels turn: their windows change while Bet One is greyed.
        if (!turning)
            turning = shotWhen(turningName, isTurning);
        ASSERT_TRUE(turning) << "the reels did not turn";
        idle = settle(i == 0 ? "session-reels-stopped" : "session-stopped", "session-win-counting",
                      countSeen);
        ASSERT_TRUE(idle) << "the machine did not come to rest";
        const Meters after = meters(*idle);
        const long won = after.paid.value_or(0);
        EXPECT_EQ(after.credit, *before.credit - bet + won);
        EXPECT_EQ(after.bankroll, *before.bankroll + kCoinCents * (won - bet));
        staked += bet;
        if (won > 0) {
            wins += won;
            // One coin sound per counted step, steps of a 26th of the win (at least a coin).
            winSounds += won / std::max(1L, won / 26);
            if (!winShot) {
                shoot(desk_, "session-win-counted");
                winShot = true;
            }
        }
    }
    // With extra-high payouts the engine forces a win after six losing spins.
    EXPECT_GT(wins, 0) << "ten spins without a win";
    // A short win counts up faster than shots are taken: a shot part way is kept only when
    // one was caught.
    if (!countSeen)
        std::filesystem::remove(std::string(E2E_SHOT_DIR) + "/session-win-counting.png");
    std::printf("won %ld coins of %ld staked; a count caught part way: %s\n", wins, staked,
                countSeen ? "yes" : "no");
    auto rested = grab("session-after-ten-spins");
    ASSERT_TRUE(rested);
    const Meters last = meters(*rested);
    EXPECT_EQ(last.credit, 100 - staked + wins);
    EXPECT_EQ(last.bankroll, 500000 + kCoinCents * (wins - staked));

    // The preferences by their accelerator; Escape closes them and leaves the machine as it was.
    key(desk_, "ctrl+o");
    ASSERT_TRUE(shotWhen("session-preferences", [&](const plat::Pixmap& p) {
        const int w = dialogCaptionWidth(p, 1.0);
        return w > 300 && w < 360;
    })) << "Ctrl+O: no preferences";
    key(desk_, "Escape");
    auto closed = shotWhen("session-preferences-closed",
                           [&](const plat::Pixmap& p) { return dialogCaptionWidth(p, 1.0) < 100; });
    ASSERT_TRUE(closed) << "Escape left the preferences up";
    EXPECT_EQ(changed(*closed, *rested, kShownLeft, kBandTop, kShownRight, kBandBottom), 0)
        << "the cabinet changed under the preferences";

    // Cash out: the credit meter counts down to 0, then the selection opens.
    const long held = *last.credit;
    clickCabinet(kCashOut);
    bool countingDown = false;
    for (const std::string& file : burst()) {
        auto p = plat::readPng(file);
        const std::optional<long> credit = p ? meters(*p).credit : std::nullopt;
        if (!countingDown && credit && 0 < *credit && *credit < held) {
            countingDown = true;
            keep(file, "session-cashing-out");
        }
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(countingDown) << "the credits did not count down";
    ASSERT_TRUE(waitForShot(desk_, "session-select-after-cash-out", isSelection))
        << "no selection after the cash out";
    const long shownBankroll = *last.bankroll;

    // The main window's close box does nothing while the selection is up, as a modal dialog
    // has it; the selection's own close box ends the game, the machine having cashed out.
    clickAt(kMainClose);
    EXPECT_EQ(waitExit(pid, 2), -1) << "the main window closed under the selection";
    EXPECT_TRUE(waitForShot(desk_, "session-select-after-main-close", isSelection))
        << "the selection went away";
    const auto quit = Clock::now();
    clickAt(kSelectionClose);
    const int code = waitExit(pid, 30);
    reap.ended = code >= 0;
    ASSERT_EQ(code, 0);
    std::printf("session: %.1f s in all, quit to exit %.2f s\n",
                std::chrono::duration<double>(Clock::now() - started).count(),
                std::chrono::duration<double>(Clock::now() - quit).count());

    // The player file holds Dora with the bankroll the screen showed.
    PlayerDatabase db(config_.dir() / "players.dat");
    std::string error;
    ASSERT_TRUE(db.load(error)) << error;
    PlayerInfo* dora = db.findPlayer(zString("Dora"));
    ASSERT_NE(dora, nullptr);
    EXPECT_EQ(dora->bankroll, shownBankroll);

    // The sound: the game's own sounds, found sample for sample where each played alone.
    const SoundRecording heard(soundFile());
    ASSERT_GT(heard.loudSamples(), 0u) << "the session was silent";
    const auto click = SoundRecording::gameSound(common, 102);
    const auto coin = SoundRecording::gameSound(common, 103);
    const auto stop = SoundRecording::gameSound(common, 108);
    ASSERT_FALSE(click.empty() || coin.empty() || stop.empty());
    // The device may now and then have run short under load and played a little silence in
    // the middle of a sound; a sound cut so is not found whole, so a few may be missing.
    const std::size_t clicks = heard.find(click).size();
    const std::size_t wantClicks = betOneClicks + spinClicks + betMaxClicks;
    EXPECT_LE(clicks, wantClicks);
    EXPECT_GE(clicks + 1, wantClicks) << "button clicks";

    // Coins: one per Bet One, one per coin of Bet Max, one per step of each counted win, and
    // the buy-in's and the cash out's timed counts of 1500 ms each.
    const std::size_t timed = 1500 * SoundRecording::kRate / 1000 / coin.size();
    const std::size_t wantCoins = betOneClicks + betMaxCoins + winSounds + 2 * timed;
    const std::size_t coins = heard.find(coin).size();
    std::printf("clicks %zu of %zu, coins %zu of %zu\n", clicks, wantClicks, coins, wantCoins);
    EXPECT_LE(coins, wantCoins);
    EXPECT_GE(coins + 3, wantCoins) << "coin sounds";

    // The lever's ratchet, once a pull.
    const std::size_t levers = heard.find(SoundRecording::gameSound(common, 109)).size() +
                               heard.find(SoundRecording::gameSound(common, 110)).size();
    EXPECT_LE(levers, static_cast<std::size_t>(leverPulls));
    EXPECT_GE(levers + 1, static_cast<std::size_t>(leverPulls)) << "lever sounds";

    // The spin: the loop, the reels' stops over it and the last stop alone.
    const std::size_t head = SoundRecording::kRate / 10;
    // Each spin ends with its last reel's stop, which rings out alone once the loop has
    // stopped: its samples after the first 30% are found whole.
    const std::size_t cut = stop.size() * 3 / 10;
    const SoundRecording::Samples tail(stop.begin() + static_cast<long>(cut), stop.end());
    const auto lastStops = heard.find(tail);
    EXPECT_GE(lastStops.size() + 1, std::size(kPlays)) << "last reel stops";
    EXPECT_LE(lastStops.size(), std::size(kPlays));

    // Each spin starts one of the three loops, which repeats at its own length until the last
    // reel stops it. Silence that a shortage put in between does not count.
    struct Spin {
        std::size_t start;
        SoundRecording::Samples loop;
    };
    std::vector<Spin> spins;
    int repeats = 0;
    for (int record = 105; record <= 107; ++record) {
        const auto loop = SoundRecording::gameSound(common, record);
        ASSERT_GT(loop.size(), head);
        const auto starts = heard.find(SoundRecording::Samples(loop.begin(), loop.begin() + head));
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const bool stoppedBetween =
                k == 0 || std::any_of(lastStops.begin(), lastStops.end(), [&](std::size_t at) {
                    return at > starts[k - 1] && at < starts[k];
                });
            if (stoppedBetween) {
                spins.push_back({starts[k], loop});
                continue;
            }
            // A start spoilt by a shortage leaves a whole number of lengths in between.
            const std::size_t played =
                starts[k] - starts[k - 1] - heard.silence(starts[k - 1], starts[k], 8);
            const std::size_t rounds = (played + loop.size() / 2) / loop.size();
            EXPECT_GE(rounds, 1u);
            EXPECT_NEAR(static_cast<double>(played), static_cast<double>(rounds * loop.size()), 8)
                << "loop " << record << " started again off its length";
            ++repeats;
        }
    }
    std::sort(spins.begin(), spins.end(),
              [](const Spin& a, const Spin& b) { return a.start < b.start; });
    EXPECT_EQ(spins.size(), std::size(kPlays)) << "spin loops started";
    EXPECT_GE(repeats, static_cast<int>(std::size(kPlays)) - 1) << "spin loops repeated";

    int earlierStops = 0;
    for (std::size_t k = 0; k < spins.size(); ++k) {
        const std::size_t from = spins[k].start;
        const auto it = std::lower_bound(lastStops.begin(), lastStops.end(), from);
        if (it == lastStops.end() || (k + 1 < spins.size() && *it > spins[k + 1].start))
            continue;
        // The first two reels' stops sound over the loop.
        const auto over = heard.findOver(stop, spins[k].loop, from, *it - cut);
        earlierStops += static_cast<int>(over.size());
        EXPECT_EQ(over.size(), 2u) << "spin " << k + 1 << ": the first two reels' stops";
    }
    std::printf("spins %zu, loop repeats %d, last stops %zu, earlier stops %d, %.1f s of sound\n",
                spins.size(), repeats, lastStops.size(), earlierStops, heard.seconds());
}

} // namespace
