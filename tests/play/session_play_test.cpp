// The player's services through the real host, by real input only: the preferences changed in
// their dialog and honoured by the game, the statistics shown and reset, a second player made,
// chosen and deleted, the about box with its credits, the bottom panel and the help, then a
// quit and a new start that finds everything as it was left. After every step the credit
// meter, the read-out and the booked money agree with the player's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MachineDlgTemplate.h"
#include "plat/help.h"
#include "PlayDriver.h"
#include "PlayerDatabase.h"
#include "SessionSteps.h"
#include "zChoosePlayerDlg.h"
#include "zGlyphSprite.h"
#include "zMachineDlg.h"
#include "zPlayerStatsDlg.h"
#include "zReel.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotOptionsDlg.h"
#include "zSplashDlg.h"
#include "zSprite.h"
#include "zSpriteContext.h"

namespace {

using namespace session;
using Options = zSlotOptionsDlg;
using SpinBy = PlayDriver::SpinBy;

const std::string kPrefs = "Tavrin Slots Options";
const std::string kSelect = "Select Machine";
const std::string kChoose = "Choose Player";
const std::string kNewPlayer = "New Player";
constexpr int kSoundCommand = 4056;
constexpr int kStatsCommand = 4063;
constexpr int kAboutCommand = 4030;
constexpr int kBottomPanelCommand = 4050;

// A plain one-line machine of quarters, without features, so that every spin is one game.
constexpr int kMachine = 25;
constexpr int kBuyin = 200;

// What a game's spin let the device hear, by its phases: while the reels turn (from a little
// after their start, when the button's click has passed, to the first reel's stop), while they
// stop (the first reel's stop to the last one's), and from the key press to the rest.
struct Heard {
    std::uint32_t turnedMs = 0; // the reels' start to the last reel's stop
    std::size_t turning = 0;
    std::size_t stopping = 0;
    std::size_t all = 0;
    PlayDriver::Spin spin;
};

// The button's click has played out this long after the reels started.
constexpr std::uint32_t kClickPassedMs = 300;

// The preferences opened by their accelerator, changed by mnemonics, closed by Return.
void preferences(PlayDriver& d, const std::string& mnemonics) {
    d.ctrl('O');
    ASSERT_TRUE(d.waitForDialog(kPrefs));
    for (char c : mnemonics)
        d.alt(c);
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialogGone(kPrefs));
}
// The check marks the preferences show when opened again (then left by Escape).
std::vector<bool> shownChoices(PlayDriver& d, std::initializer_list<int> ids) {
    d.ctrl('O');
    std::vector<bool> out;
    if (!d.waitForDialog(kPrefs))
        return out;
    for (int id : ids)
        out.push_back(itemChecked(d, kPrefs, id));
    d.key(plat::Key::Escape);
    EXPECT_TRUE(d.waitForDialogGone(kPrefs));
    return out;
}

// One game of one coin by the keyboard, heard phase by phase.
Heard heardGame(PlayDriver& d) {
    Heard h;
    const std::size_t before = d.soundHeard();
    plat::Ticks started = 0;
    plat::Ticks stopped = 0;
    std::size_t atTurning = 0;
    std::size_t atFirstStop = 0;
    std::size_t atLastStop = 0;
    bool turningMarked = false;
    bool firstStopMarked = false;
    h.spin = playOneCoin(d, SpinBy::Keyboard, [&] {
        zSlotMachine* m = d.machine();
        if (!m)
            return;
        const plat::Ticks now = d.backend().now();
        if (!started && m->spinning)
            started = now;
        if (started && !turningMarked && now - started >= kClickPassedMs) {
            atTurning = d.heardSoFar();
            turningMarked = true;
        }
        if (started && !firstStopMarked && m->reels[0].stopped && !m->reelsStoppedTime) {
            atFirstStop = d.heardSoFar();
            firstStopMarked = true;
        }
        if (started && !stopped && m->reelsStoppedTime) {
            stopped = now;
            atLastStop = d.heardSoFar();
        }
    });
    EXPECT_TRUE(h.spin.ok && turningMarked && firstStopMarked && stopped);
    h.turnedMs = static_cast<std::uint32_t>(stopped - started);
    h.turning = atFirstStop - atTurning;
    h.stopping = atLastStop - atFirstStop;
    // What the rest plays (the coins of a win) is heard too.
    d.run(500);
    h.all = d.soundHeard() - before;
    return h;
}

// The bankroll read-out's place on the screen; empty when there is none.
plat::Rect readoutRect(PlayDriver& d) {
    return d.read([&] {
        zSlotContext* v = d.view();
        zGlyphSprite* r = v ? v->bankrollReadout() : nullptr;
        if (!r)
            return plat::Rect{};
        const zRect b = r->getBounds();
        const zPoint tl = v->getContext()->translate2Window(zPoint(b.left, b.top));
        const zPoint br = v->getContext()->translate2Window(zPoint(b.right, b.bottom));
        auto w = reinterpret_cast<plat::Window>(v->getPeer());
        const plat::Point a = plat::clientToScreen(w, plat::Point{tl.x, tl.y});
        const plat::Point z = plat::clientToScreen(w, plat::Point{br.x, br.y});
        return plat::Rect{a.x, a.y, z.x, z.y};
    });
}
bool readoutDrawn(PlayDriver& d) {
    return d.read([&] {
        zGlyphSprite* r = d.view() ? d.view()->bankrollReadout() : nullptr;
        return r && r->isVisible() && r->getPriority() >= 0;
    });
}

class Session : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(d.firstStart("Ann"));
        d.checkMoney("Ann made");
        ASSERT_TRUE(d.chooseMachine(machineToPlay(), 0, kBuyin));
        d.checkMoney("the buy-in");
    }
    virtual int machineToPlay() const { return kMachine; }

    PlayDriver d;
};

// ---- preferences ----

TEST_F(Session, TheReelSpeedChosenInThePreferencesSetsHowLongTheReelsTurn) {
    const std::uint32_t normal = heardGame(d).turnedMs;
    d.checkMoney("a game at normal speed");
    struct Step {
        const char* name;
        char mnemonic;
        int radio;
        int speed;
    };
    const Step steps[] = {
        {"Fastest", 'f', Options::ID_SPEED_FASTEST, 2},
        {"Faster", 'r', Options::ID_SPEED_FASTER, 1},
        {"Normal", 'm', Options::ID_SPEED_NORMAL, 0},
    };
    std::vector<std::uint32_t> turned;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        preferences(d, std::string(1, s.mnemonic));
        EXPECT_EQ(shownChoices(d, {s.radio}), std::vector<bool>{true});
        turned.push_back(heardGame(d).turnedMs);
        d.checkMoney(std::string("a game at ") + s.name);
        // The reels turn at least as long as the speed asks of the last reel.
        EXPECT_GE(turned.back(), zReel::minimumSpinTime(s.speed, 2));
    }
    std::printf("reels turned: normal %u ms, fastest %u, faster %u, normal again %u\n", normal,
                turned[0], turned[1], turned[2]);
    EXPECT_LT(turned[0], turned[1]) << "Fastest against Faster";
    EXPECT_LT(turned[1], normal) << "Faster against Normal";
    EXPECT_GE(turned[2], zReel::minimumSpinTime(0, 2)) << "back to Normal";
}

// Each sound box silences its own sounds; all three off turn the game's sound off, and the
// Sound command turns it on again with the boxes as they were.
TEST_F(Session, EachSoundChoiceSilencesItsOwnSoundsAndTheSoundCommandAllOfThem) {
    struct Step {
        const char* name;
        std::string mnemonics; // in the preferences; empty: Options > Sound by the keyboard
        bool soundCommand;
        bool spinning, stops, other; // the boxes as the dialog shows them afterwards
    };
    const Step steps[] = {
        {"as they come", "", true, true, true, true},
        {"reel spinning off", "n", true, false, true, true},
        {"reel stops off too", "s", true, false, false, true},
        {"all other off too", "a", false, false, false, false},
        {"Options > Sound", "", true, false, false, true},
        {"spinning and stops on", "ns", true, true, true, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.name);
        if (!s.mnemonics.empty()) {
            preferences(d, s.mnemonics);
        } else if (i > 0) {
            d.alt('o');
            d.key('S');
            d.run(100);
        }
        EXPECT_EQ(menuChecked(d, kSoundCommand), s.soundCommand);
        EXPECT_EQ(shownChoices(
                      d, {Options::ID_SND_SPINNING, Options::ID_SND_SPINSTOP, Options::ID_SND_ALL}),
                  (std::vector<bool>{s.spinning, s.stops, s.other}));
        const Heard h = heardGame(d);
        d.checkMoney(std::string("a game with ") + s.name);
        std::printf("%s: turning %zu, stopping %zu, all %zu\n", s.name, h.turning, h.stopping,
                    h.all);
        EXPECT_EQ(h.turning > 0, s.spinning) << "the spin loop while the reels turn";
        EXPECT_EQ(h.stopping > 0, s.stops) << "the reels' stops";
        EXPECT_EQ(h.all > 0, s.spinning || s.stops || s.other) << "the whole game";
    }
}

// The read-out under the reels goes from the screen with its box unticked, stays away while the
// money changes, and comes back showing the money as it is then.
TEST_F(Session, TheBankrollReadoutLeavesTheScreenAndComesBackWithItsBox) {
    const plat::Rect at = readoutRect(d);
    ASSERT_GT(at.right - at.left, 0);
    const Shot shown = shoot(d, "readout-shown");
    ASSERT_TRUE(readoutDrawn(d));
    EXPECT_GE(shown.coloursIn(at), 3u) << "the digits are drawn";

    preferences(d, "k");
    EXPECT_EQ(shownChoices(d, {Options::ID_SHOW_BANKROLL}), std::vector<bool>{false});
    EXPECT_FALSE(readoutDrawn(d));
    const Shot hidden = shoot(d, "readout-hidden");
    EXPECT_GT(hidden.changedIn(shown, at), 0.05) << "the digits went";

    // The money moves while it is hidden: nothing shows it.
    for (int game = 0; game < 3; ++game) {
        ASSERT_TRUE(playOneCoin(d).ok);
        d.checkMoney("a game with the read-out hidden");
    }
    EXPECT_EQ(shoot(d).changedIn(hidden, at), 0) << "the hidden read-out was drawn";

    preferences(d, "k");
    EXPECT_TRUE(readoutDrawn(d));
    const Shot back = shoot(d, "readout-back");
    EXPECT_GT(back.changedIn(hidden, at), 0.05) << "the digits came back";
    EXPECT_EQ(d.readout(), zSlotContext::bankrollText(d.money.bankroll()).c_str());
    d.checkMoney("the read-out back");
}

// A machine that seldom pays at one coin (about one game in twelve), so that losing runs are
// long and common.
class LosingRuns : public Session {
protected:
    int machineToPlay() const override { return 15; }
};

// Extra high payouts never let a run of losing games reach the engine's limit (the next game
// is made to win); true payouts do not step in.
TEST_F(LosingRuns, ExtraHighPayoutsEndEveryLosingRunAndTruePayoutsLetItRun) {
    constexpr int kLimit = zSlotMachine::kLostTimeThreshold[0];
    // Quicker games: the fastest reels, no sound.
    preferences(d, "fnsa");
    // Extra High with its information on shows the warning; Return leaves it.
    d.ctrl('O');
    ASSERT_TRUE(d.waitForDialog(kPrefs));
    d.alt('h');
    EXPECT_TRUE(itemEnabled(d, kPrefs, Options::ID_HIGHPAY_INFO));
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialog("Payouts Warning"));
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialogGone("Payouts Warning"));
    ASSERT_TRUE(d.waitForDialogGone(kPrefs));
    EXPECT_EQ(shownChoices(d, {Options::ID_PAY_HIGH}), std::vector<bool>{true});

    // Games until the engine has had to step in a few times.
    int run = 0;
    int longest = 0;
    int endedAtTheLimit = 0;
    int games = 0;
    for (; games < 100 && endedAtTheLimit < 2; ++games) {
        const PlayDriver::Spin spin = playOneCoin(d);
        ASSERT_TRUE(spin.ok) << "game " << games;
        d.checkMoney("an extra high game");
        if (spin.won() > 0) {
            endedAtTheLimit += run == kLimit;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    d.checkMoney("extra high payouts");
    EXPECT_LE(longest, kLimit) << "a losing run outlasted the limit";
    EXPECT_GE(endedAtTheLimit, 1) << "no losing run reached the limit: the test shows nothing";

    preferences(d, "t");
    EXPECT_EQ(shownChoices(d, {Options::ID_PAY_TRUE}), std::vector<bool>{true});
    run = 0;
    longest = 0;
    int trueGames = 0;
    for (; trueGames < 150 && longest <= kLimit; ++trueGames) {
        const PlayDriver::Spin spin = playOneCoin(d);
        ASSERT_TRUE(spin.ok) << "game " << trueGames;
        d.checkMoney("a true game");
        run = spin.won() > 0 ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    d.checkMoney("true payouts");
    std::printf("extra high: %d games, true: %d games\n", games, trueGames);
    EXPECT_GT(longest, kLimit) << "true payouts never let a losing run pass the limit";
}

// ---- statistics ----

std::string coinsText(long coins) {
    return coins < 0 ? "(" + std::to_string(-coins) + ") coins" : std::to_string(coins) + " coins";
}

TEST_F(Session, TheStatisticsShowEveryGameAndResetWithTheBankroll) {
    using Stats = zPlayerStatsDlg;
    const std::string title = "Player Stats - [Ann]";
    long played = 0;
    long won = 0;
    long coins = 0;
    auto count = [&](const PlayDriver::Spin& spin) {
        ++played;
        won += spin.won() > 0;
        coins += spin.won() - spin.bet;
    };
    for (SpinBy how : {SpinBy::Button, SpinBy::Lever, SpinBy::Keyboard}) {
        const PlayDriver::Spin spin = playOneCoin(d, how);
        ASSERT_TRUE(spin.ok) << "spin by " << static_cast<int>(how);
        count(spin);
        d.checkMoney("a game");
    }

    const Shot before = shoot(d);
    d.ctrl('T');
    ASSERT_TRUE(d.waitForDialog(title));
    EXPECT_TRUE(seenOnScreen(before, shoot(d, "statistics"), dialogRect(d, title)));
    auto shown = [&] {
        return std::vector<std::string>{itemText(d, title, Stats::ID_PLAYED),
                                        itemText(d, title, Stats::ID_WON),
                                        itemText(d, title, Stats::ID_NET)};
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(played), std::to_string(won),
                                                 coinsText(coins)}));
    EXPECT_FALSE(menuEnabled(d, kStatsCommand)) << "Show Player Stats while they are shown";

    // A game while they are shown (they hold the keyboard: the cabinet's buttons are clicked):
    // they follow it.
    const PlayDriver::Spin spin = playOneCoin(d, SpinBy::Button);
    ASSERT_TRUE(spin.ok);
    count(spin);
    EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(played), std::to_string(won),
                                                 coinsText(coins)}));
    d.checkMoney("a game with the statistics shown");
    // The main window has the keyboard now: Show Player Stats by its key opens no second one.
    d.ctrl('T');
    d.run(200);
    const std::vector<std::string> open = d.dialogs();
    EXPECT_EQ(std::count(open.begin(), open.end(), title), 1) << "a second statistics dialog";

    // Reset, clicked (the cabinet has the keyboard since its buttons were): the statistics and
    // the bankroll start over from the player's $5000.
    d.click(itemCentre(d, title, Stats::ID_RESET));
    d.run(200);
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "0", "0 coins"}));
    d.money.added += PlayDriver::kStartingMoney - d.money.bankroll();
    d.checkMoney("the statistics reset");
    EXPECT_EQ(d.readout(), "$5,000.00");

    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(title));
    EXPECT_TRUE(menuEnabled(d, kStatsCommand));

    // Play goes on from there, and the statistics count again from nothing.
    const PlayDriver::Spin after = playOneCoin(d);
    ASSERT_TRUE(after.ok);
    d.checkMoney("a game after the reset");
    d.ctrl('T');
    ASSERT_TRUE(d.waitForDialog(title));
    EXPECT_EQ(shown(), (std::vector<std::string>{"1", after.won() > 0 ? "1" : "0",
                                                 coinsText(after.won() - after.bet)}));
    d.key(plat::Key::Return);
    EXPECT_TRUE(d.waitForDialogGone(title));
}

// ---- players ----

TEST_F(Session, ASecondPlayerIsMadeChosenAndDeleted) {
    using Choose = zChoosePlayerDlg;
    ASSERT_TRUE(playOneCoin(d).ok);
    d.checkMoney("Ann's game");
    const PlayDriver::Ledger ann = d.money;

    // Players..., New..., a name: Bob starts at Ann's machine; the selection offered to him is
    // left by Escape and the machine plays on.
    d.ctrl('N');
    ASSERT_TRUE(d.waitForDialog(kChoose));
    EXPECT_EQ(listLines(d, kChoose, Choose::ID_LIST), std::vector<std::string>{"Ann"});
    d.alt('n');
    ASSERT_TRUE(d.waitForDialog(kNewPlayer));
    d.type("Bob");
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialogGone(kNewPlayer));
    ASSERT_TRUE(d.waitForDialogGone(kChoose));
    ASSERT_TRUE(d.waitForDialog(kSelect));
    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(kSelect));
    EXPECT_EQ(mainTitle(d), "Tavrin Slots - [Bob]");
    EXPECT_EQ(d.machineId(), kMachine);
    d.money = PlayDriver::Ledger{};
    d.checkMoney("Bob made");
    ASSERT_TRUE(playOneCoin(d).ok);
    d.checkMoney("Bob's game");

    // Back to Ann: the newest player first and the current one selected; Down, Return. Ann
    // has a last machine, so she sits down at it again with her stake, without the selection.
    d.ctrl('N');
    ASSERT_TRUE(d.waitForDialog(kChoose));
    EXPECT_EQ(listLines(d, kChoose, Choose::ID_LIST), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(listSelected(d, kChoose, Choose::ID_LIST), "Bob");
    d.key(plat::Key::Down);
    EXPECT_EQ(listSelected(d, kChoose, Choose::ID_LIST), "Ann");
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialogGone(kChoose));
    ASSERT_TRUE(d.waitFor("Ann at her machine again", [&] {
        return d.machine() && d.window()->machineId() == kMachine && d.machine()->credits > 0 &&
               d.atRest();
    }));
    EXPECT_FALSE(d.dialogUp(kSelect));
    EXPECT_EQ(mainTitle(d), "Tavrin Slots - [Ann]");
    d.money = ann;
    d.checkMoney("Ann again, as she left");
    ASSERT_TRUE(playOneCoin(d).ok);
    d.checkMoney("Ann's next game");

    // Bob deleted from the list; Cancel then leaves Ann playing.
    d.ctrl('N');
    ASSERT_TRUE(d.waitForDialog(kChoose));
    EXPECT_EQ(listSelected(d, kChoose, Choose::ID_LIST), "Ann");
    d.key(plat::Key::Up);
    EXPECT_EQ(listSelected(d, kChoose, Choose::ID_LIST), "Bob");
    d.alt('d');
    d.run(100);
    EXPECT_EQ(listLines(d, kChoose, Choose::ID_LIST), std::vector<std::string>{"Ann"});
    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(kChoose));
    d.run(500);
    EXPECT_FALSE(d.dialogUp(kSelect));
    EXPECT_EQ(mainTitle(d), "Tavrin Slots - [Ann]");
    d.checkMoney("Bob deleted");
    PlayerDatabase file(d.playerFile() + ".copy");
    std::filesystem::copy_file(d.playerFile(), d.playerFile() + ".copy");
    std::string error;
    ASSERT_TRUE(file.load(error)) << error;
    EXPECT_EQ(file.findPlayer(zString("Bob")), nullptr) << "Bob is still in the player file";
    EXPECT_NE(file.findPlayer(zString("Ann")), nullptr);
}

// ---- about, credits, bottom panel, help ----

TEST_F(Session, TheAboutBoxAndItsCreditsOpenByTheMenuAndCloseByTheKeyboard) {
    const std::string about = "About Tavrin Slots";
    const Shot before = shoot(d);
    // Help, then up from its top to About..., Return.
    d.alt('h');
    d.key(plat::Key::Up);
    d.key(plat::Key::Return);
    ASSERT_TRUE(d.waitForDialog(about));
    const plat::Rect aboutAt = dialogRect(d, about);
    const Shot open = shoot(d, "about");
    EXPECT_TRUE(seenOnScreen(before, open, aboutAt));
    const std::vector<std::string> versions = listLines(d, about, 8062);
    ASSERT_EQ(versions.size(), 2u);
    for (const std::string& line : versions)
        EXPECT_NE(line.find(" version:  "), std::string::npos) << line;
    EXPECT_FALSE(menuEnabled(d, kAboutCommand));

    // Credits, clicked where it shows: the credits scroll.
    d.click(itemCentre(d, about, 8060));
    ASSERT_TRUE(d.waitForDialog(""));
    const plat::Rect creditsAt = dialogRect(d, "");
    const Shot credits = shoot(d, "credits");
    EXPECT_TRUE(seenOnScreen(open, credits, creditsAt));
    EXPECT_FALSE(itemEnabled(d, about, 8060));
    d.run(1000);
    const Shot later = shoot(d, "credits-later");
    EXPECT_GT(later.changedIn(credits, creditsAt), 0.01) << "the credits did not scroll";

    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(""));
    EXPECT_TRUE(d.dialogUp(about));
    EXPECT_TRUE(itemEnabled(d, about, 8060));
    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(about));
    EXPECT_TRUE(menuEnabled(d, kAboutCommand));
    EXPECT_EQ(shoot(d).changedIn(before, aboutAt), 0) << "the about box left a mark";
    d.checkMoney("about and credits");
}

// The window opens smaller than the cabinet: its bottom is cut off, and the bottom panel shows
// it; once the window is made tall enough for the whole cabinet the panel is no longer offered.
TEST_F(Session, TheBottomPanelShowsWhatTheWindowCutsOffAndOnlyThen) {
    auto clientHeight = [&] {
        return d.read([&] { return d.window()->getClientBounds().height(); });
    };
    const int client = clientHeight();
    ASSERT_LT(client, 530) << "the cabinet shows whole at the start";
    ASSERT_TRUE(menuEnabled(d, kBottomPanelCommand));

    const Shot before = shoot(d, "cut-off");
    d.ctrl('B');
    ASSERT_TRUE(d.waitForDialog(""));
    EXPECT_TRUE(seenOnScreen(before, shoot(d, "bottom-panel"), dialogRect(d, "")));
    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(""));
    EXPECT_EQ(shoot(d).changedIn(before, plat::Rect{0, 0, before.fb.width, before.fb.height}), 0)
        << "the panel left a mark";

    // The window's lower edge dragged down until the whole cabinet shows.
    const plat::Rect frame =
        rectOf(d, [&] { return reinterpret_cast<plat::Window>(d.window()->getPeer()); });
    const int x = (frame.left + frame.right) / 2;
    d.drag(plat::Point{x, frame.bottom - 2}, plat::Point{x, frame.bottom - 2 + (560 - client)});
    d.run(200);
    EXPECT_GE(clientHeight(), 530);
    EXPECT_FALSE(menuEnabled(d, kBottomPanelCommand));
    shoot(d, "whole-cabinet");
    d.ctrl('B');
    d.run(200);
    EXPECT_FALSE(d.dialogUp("")) << "the bottom panel opened while the cabinet shows whole";
    ASSERT_TRUE(playOneCoin(d, SpinBy::Button).ok);
    d.checkMoney("a game in the larger window");
}

TEST_F(Session, HelpShowsTheMachinesTopicAndTheContentsAndClosesByEscape) {
    std::ifstream in(std::string(PELLAN_OUT_DIR) + "/help/slots.hlp", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    plat::HelpFile help;
    std::string error;
    ASSERT_TRUE(plat::parseHelp(text, help, error)) << error;
    ASSERT_NE(help.topic(kMachine), nullptr);

    struct Case {
        const char* name;
        std::vector<std::uint32_t> modifiers;
        std::string title;
    };
    const Case cases[] = {
        {"F1: the machine's topic", {}, help.topic(kMachine)->title},
        {"Shift+F1: the contents", {plat::Key::Shift}, help.title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot before = shoot(d);
        d.chord(c.modifiers, plat::Key::F1);
        ASSERT_TRUE(d.waitFor("the help viewer", [] { return plat::helpWindow() != nullptr; }));
        EXPECT_EQ(d.read([] { return plat::helpShownTitle(); }), c.title);
        const plat::Rect at = rectOf(d, [] { return plat::helpWindow(); });
        EXPECT_TRUE(seenOnScreen(
            before, shoot(d, c.modifiers.empty() ? "help-topic" : "help-contents"), at));
        d.key(plat::Key::Escape);
        ASSERT_TRUE(
            d.waitFor("the help viewer closed", [] { return plat::helpWindow() == nullptr; }));
    }
    ASSERT_TRUE(playOneCoin(d).ok);
    d.checkMoney("a game after the help");
}

// ---- quit and start again ----

// The player's session, quit by Ctrl+Q, and the game started again on the files it left: the
// last player starts without being asked, with her money, statistics, preferences (and what
// they do) and hot list as she left them.
TEST(Restart, ANewStartFindsThePlayerHerMoneyStatisticsPreferencesAndHotList) {
    using Stats = zPlayerStatsDlg;
    const std::string stats = "Player Stats - [Ann]";
    auto first = std::make_unique<PlayDriver>();
    ASSERT_TRUE(first->firstStart("Ann"));
    ASSERT_TRUE(first->chooseMachine(kMachine, 0, kBuyin));

    // The fastest reels, no reel spinning sound, the read-out hidden, the last player at start.
    preferences(*first, "fnkl");
    // The machine the selection shows goes onto the hot list; Escape leaves the machine playing.
    first->ctrl('L');
    ASSERT_TRUE(first->waitForDialog(kSelect));
    const std::string hot = listSelected(*first, kSelect, machinedlg::kList);
    ASSERT_FALSE(hot.empty());
    first->alt('a');
    const std::string marked = listSelected(*first, kSelect, machinedlg::kList);
    EXPECT_NE(marked, hot) << "the line was not marked";
    first->key(plat::Key::Escape);
    ASSERT_TRUE(first->waitForDialogGone(kSelect));
    for (int game = 0; game < 3; ++game) {
        ASSERT_TRUE(playOneCoin(*first).ok);
        first->checkMoney("a game of the first run");
    }
    first->ctrl('T');
    ASSERT_TRUE(first->waitForDialog(stats));
    const std::vector<std::string> shownBefore = {itemText(*first, stats, Stats::ID_PLAYED),
                                                  itemText(*first, stats, Stats::ID_WON),
                                                  itemText(*first, stats, Stats::ID_NET)};
    EXPECT_EQ(shownBefore[0], "3");
    first->key(plat::Key::Escape);
    ASSERT_TRUE(first->waitForDialogGone(stats));

    first->ctrl('Q');
    ASSERT_EQ(first->waitForEnd(), 0);
    const PlayDriver::Ledger ledger = first->money;
    const session::KeptFiles files(*first);
    first.reset();

    PlayDriver d;
    files.into(d);
    d.money = ledger;
    ASSERT_TRUE(d.start(2));
    ASSERT_TRUE(d.waitFor("the splash", [] { return zSplashDlg::waitingSplash() != nullptr; }));
    d.key(plat::Key::Escape);
    bool asked = false;
    ASSERT_TRUE(d.waitFor("the selection", [&] {
        asked = asked || PlayDriver::dialogTitled(kChoose) || PlayDriver::dialogTitled(kNewPlayer);
        return PlayDriver::dialogTitled(kSelect) != nullptr;
    }));
    EXPECT_FALSE(asked) << "the player was asked for though the last one starts";
    EXPECT_EQ(mainTitle(d), "Tavrin Slots - [Ann]");
    EXPECT_EQ(itemText(d, kSelect, machinedlg::kBankroll),
              zMachineDlg::moneyText(ledger.bankroll()).c_str());
    // The hot list alone: the machine marked before.
    d.alt('l');
    const std::vector<std::string> hotOnly = listLines(d, kSelect, machinedlg::kList);
    EXPECT_NE(std::find(hotOnly.begin(), hotOnly.end(), marked), hotOnly.end());
    EXPECT_LE(hotOnly.size(), 2u) << "a header and the one machine";
    d.alt('l');
    EXPECT_GT(listLines(d, kSelect, machinedlg::kList).size(), hotOnly.size());

    ASSERT_TRUE(d.chooseMachine(kMachine, 0, 100));
    d.checkMoney("the second run's buy-in");
    EXPECT_FALSE(readoutDrawn(d)) << "the read-out shows though it was hidden";
    d.ctrl('T');
    ASSERT_TRUE(d.waitForDialog(stats));
    EXPECT_EQ((std::vector<std::string>{itemText(d, stats, Stats::ID_PLAYED),
                                        itemText(d, stats, Stats::ID_WON),
                                        itemText(d, stats, Stats::ID_NET)}),
              shownBefore);
    d.key(plat::Key::Escape);
    ASSERT_TRUE(d.waitForDialogGone(stats));
    EXPECT_EQ(shownChoices(d, {Options::ID_SPEED_FASTEST, Options::ID_SND_SPINNING,
                               Options::ID_SND_SPINSTOP, Options::ID_SHOW_BANKROLL,
                               Options::ID_LAST_PLAYER}),
              (std::vector<bool>{true, false, true, false, true}));
    // And the game does as they say: the reels turn for less than the normal speed's least,
    // without their spinning sound.
    const Heard h = heardGame(d);
    EXPECT_LT(h.turnedMs, zReel::minimumSpinTime(0, 2));
    EXPECT_EQ(h.turning, 0u);
    EXPECT_GT(h.stopping, 0u);
    d.checkMoney("a game in the second run");
    d.ctrl('Q');
    EXPECT_EQ(d.waitForEnd(), 0);
}

} // namespace
