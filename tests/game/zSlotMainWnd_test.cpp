// The main window over real player services: start-up, money booking, player records, close,
// activation, the status bar and the file sounds.
#include <climits>

#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "GameRandom.h"
#include "MainWindowFixture.h"
#include "PlayerSettings.h"
#include "PufrMachines.h"
#include "SessionTotals.h"
#include "zControl.h"
#include "zDialog.h"
#include "zDigSound.h"
#include "zError.h"
#include "zMenu.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSequence.h"
#include "zSlotContext.h"
#include "zSndMixer.h"
#include "zStatusBarEx.h"

namespace {

using MainWindow = MainWindowTest;

TEST_F(MainWindow, AFirstStandAloneStartMakesTheReservedPlayerAndOpensTheWindow) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(alive());
    // With an empty player database, the stand-alone start creates this player itself and makes it
    // current, so the name constant is enough to find it.
    PlayerInfo* reserved = db->findPlayer(zString(zSlotMainWnd::kReservedPlayer));
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(db->currentPlayer(), reserved);
    // Money is counted in cents, so 500000 is a starting bankroll of $5000.
    EXPECT_EQ(reserved->baseBankroll, 500000);
    EXPECT_EQ(reserved->bankroll, 500000);
    // This stops the test before calls[0] or calls[1] could read past the end. Only the first two
    // host calls are fixed, in this order; more may follow.
    ASSERT_GE(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0], "onGameStart");
    EXPECT_EQ(host->calls[1], "createPlayer __tAVriNsLot__ 21");
    EXPECT_EQ(window->getTitle(), zString("Tavrin Slots"));
    EXPECT_EQ(window->gameKind(), 15);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->cabinetView(), nullptr);
    EXPECT_EQ(gameState().mainWindow, window);
    EXPECT_NE(gameState().mixer, nullptr);
    for (zDigSound* s : gameState().commonSounds)
        EXPECT_NE(s, nullptr);
    // Placed by the minimum-size rule on an empty registry, and held to the minimum client
    // size from then on.
    zRect r = window->getClientBounds();
    EXPECT_EQ(r.width(), 632);
    EXPECT_EQ(r.height(), 412);
    // The menu bar: Game, Commands, Options, and Help last; the machine's commands greyed,
    // Sound checked.
    zMenu* bar = window->getMenu();
    ASSERT_NE(bar, nullptr);
    // Three, not four: the count leaves out Help, which is reached through getHelpMenu().
    ASSERT_EQ(bar->getCount(), 3);
    EXPECT_EQ(bar->getItem(0)->getLabel(), zString("&Game"));
    EXPECT_EQ(bar->getItem(1)->getLabel(), zString("&Commands"));
    EXPECT_EQ(bar->getItem(2)->getLabel(), zString("&Options"));
    ASSERT_NE(window->getHelpMenu(), nullptr);
    EXPECT_EQ(window->getHelpMenu()->getLabel(), zString("&Help"));
    for (int id : {4001, 4002, 4003})
        EXPECT_FALSE(isMenuCommandEnabled(window, id)) << id;
    EXPECT_TRUE(isMenuCommandEnabled(window, 4004));
    EXPECT_TRUE(isMenuCommandChecked(window, 4056));
    EXPECT_TRUE(isMenuCommandEnabled(window, 4030)); // in the help menu
}

// Both players exist before start(), and Ann is the later one, so the window has to look the
// reserved player up by name instead of taking the last one made. The size stays at 2 because a
// found player is not created again.
TEST_F(MainWindow, ALaterStartSelectsTheReservedPlayerItFinds) {
    db->createPlayer(zString(zSlotMainWnd::kReservedPlayer), 21);
    db->createPlayer(zString("Ann"), 21);
    ASSERT_TRUE(start());
    EXPECT_EQ(host->count("selectPlayer"), 1);
    EXPECT_EQ(db->currentPlayer()->name, zString(zSlotMainWnd::kReservedPlayer));
    EXPECT_EQ(db->players().size(), 2u);
}

TEST_F(MainWindow, AHostedStartTakesTheRectangleAndTheHostedTitleAndKeepsNoPlacement) {
    zRect bounds(40, 30, 840, 630);
    ASSERT_TRUE(start(1, &bounds));
    EXPECT_FALSE(window->isStandAlone());
    EXPECT_EQ(window->getBounds(), bounds);
    EXPECT_EQ(window->getTitle(), zString("Ivory Felt Classic [Tavrin Slots]"));
    EXPECT_EQ(host->count("onGameStart"), 0);
    // A hosted start creates no reserved player and does not report onGameStart, although
    // onGameEnd still comes at the close.
    EXPECT_TRUE(db->players().empty());
    plat::sendMessage(reinterpret_cast<plat::Window>(handle), plat::Msg::Close, 0, 0);
    // The close handler returns before the window is gone. It is destroyed through the message
    // queue, so alive() turns false only after this pump.
    pump();
    EXPECT_FALSE(alive());
    long value = 0;
    // The same key is found after a stand-alone close, so its absence here shows that a hosted
    // window leaves its placement unsaved.
    EXPECT_FALSE(zApp::getProfileValue(zString("zSlotMainWnd.left"), value, true, zString("Slot")));
    EXPECT_EQ(host->count("onGameEnd"), 1);
}

// One row pairs the screen depth with the colour mode and the data directory the game must derive
// from it.
struct ColourCase {
    int depth;
    int mode;
    const char* tree;
};

class ColourMode : public MainWindowTest, public testing::WithParamInterface<ColourCase> {
protected:
    // This override is how a row's depth reaches the fixture; the test body sets nothing itself.
    int depth() const override { return GetParam().depth; }
};

TEST_P(ColourMode, TheScreenDepthChoosesTheDataTree) {
    ASSERT_TRUE(start());
    EXPECT_EQ(gameColorMode(), GetParam().mode);
    EXPECT_EQ(dataFilePath("common.obl"), zString(GetParam().tree) + zString("common.obl"));
    EXPECT_TRUE(alive());
}

INSTANTIATE_TEST_SUITE_P(Screens, ColourMode,
                         testing::Values(ColourCase{8, 8, "slots/8bit/"},
                                         ColourCase{16, 15, "slots/16bit/"},
                                         ColourCase{32, 15, "slots/16bit/"}),
                         [](const testing::TestParamInfo<ColourCase>& i) {
                             // Gives names such as depth32. Test names must be unique within the
                             // suite and made of letters, digits and underscores.
                             return "depth" + std::to_string(i.param.depth);
                         });

// ---- Money ----

struct BookingCase {
    // Also the source of the test's name, after the characters gtest does not accept are replaced.
    const char* what;
    std::uint32_t lost, won; // the totals before
    // Signed, because money can run backwards on either side: a bet is a negative wonDelta, as in
    // 0, -500, and the refund row is a negative lostDelta of -75.
    std::int32_t lostDelta, wonDelta;
    std::uint32_t wantLost, wantWon; // the totals after
};

class Booking : public MainWindowTest, public testing::WithParamInterface<BookingCase> {};

// A booking adds both deltas and then nets the two totals, so at most one of them is nonzero
// afterwards. Starting from won 200, a bet of 500 leaves 200 - 500 = -300, which is kept as lost
// 300 and won 0. The same figures must turn up in the window's totals, the player's record and the
// stored copy.
TEST_P(Booking, TotalsBankrollAndTheStoredRecordAgree) {
    const BookingCase& c = GetParam();
    ASSERT_TRUE(start());
    PlayerInfo* ann = startPlayer("Ann");
    ASSERT_EQ(db->currentPlayer(), ann);
    // Set only after startPlayer, because a player start takes the session's totals from the
    // player's record.
    window->totals().lost = c.lost;
    window->totals().won = c.won;
    window->bookMoney(c.lostDelta, c.wonDelta);

    EXPECT_EQ(window->totals().lost, c.wantLost);
    EXPECT_EQ(window->totals().won, c.wantWon);
    ASSERT_NE(ann->records, nullptr);
    // Booking keeps one record per player for this game; a second entry would count the money
    // twice.
    EXPECT_EQ(ann->records->size(), 1u);
    PlayerRecord* rec = ann->recordOfKind(15);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->lost, c.wantLost);
    EXPECT_EQ(rec->won, c.wantWon);
    EXPECT_EQ(rec->kindFlag, 1);
    EXPECT_EQ(rec->playerId, ann->id);
    // The braces widen to 64 bits before the subtraction, which in unsigned 32-bit arithmetic
    // would wrap for every losing row. The most negative win gives 500000 - 2147483648 =
    // -2146983648.
    const std::int64_t want = 500000 + std::int64_t{c.wantWon} - c.wantLost;
    EXPECT_EQ(ann->bankroll, want);
    // The checks above read the live objects; these read what was stored, so a booking that
    // changed memory alone would fail here.
    ReadBack r = readBack("Ann");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.lost, c.wantLost);
    EXPECT_EQ(r.won, c.wantWon);
    EXPECT_EQ(r.bankroll, want);
}

// The buy-in row adds 2500 to both sides, giving 2500 against 3500, which nets to won 1000.
// INT32_MIN has no positive counterpart in 32 signed bits, so its loss of 2147483648 fits only
// because the totals are unsigned. Winnings stop at 1999500000, which with the 500000 start makes
// a bankroll of exactly 2000000000: 1999000000 + 1000000 is 500000 too much and is cut back.
INSTANTIATE_TEST_SUITE_P(
    Rows, Booking,
    testing::Values(BookingCase{"a bet against a win", 0, 200, 0, -500, 300, 0},
                    BookingCase{"a win after losses", 300, 0, 0, 1000, 0, 700},
                    BookingCase{"a refund", 75, 0, -75, 0, 0, 0},
                    BookingCase{"the $5000 top-up", 0, 0, 0, 500000, 0, 500000},
                    BookingCase{"a buy-in", 0, 1000, 2500, 2500, 0, 1000},
                    BookingCase{"an edited bankroll", 0, 0, 0, -12345, 12345, 0},
                    BookingCase{"the largest loss", 0, 0, INT32_MAX, 0, 2147483647u, 0},
                    BookingCase{"the most negative win", 0, 0, 0, INT32_MIN, 2147483648u, 0},
                    BookingCase{"a win into the cap", 0, 1999000000, 0, 1000000, 0, 1999500000},
                    BookingCase{"the largest win, capped", 0, 0, 0, INT32_MAX, 0, 1999500000}),
    [](const testing::TestParamInfo<BookingCase>& i) {
        // Turns each character that is not a letter or digit into an underscore, so "the $5000
        // top-up" becomes the__5000_top_up. The cast to unsigned char is needed because isalnum is
        // undefined for negative values.
        std::string n;
        for (const char* p = i.param.what; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST_F(MainWindow, ASessionEndsAtTheStartBankrollPlusCoinsOutLessCoinsIn) {
    ASSERT_TRUE(start());
    PlayerInfo* ann = startPlayer("Ann");
    const std::int32_t coin = 100; // $1 a coin
    // Copied before the first booking, because ann->bankroll changes with each one.
    const std::int32_t startBankroll = ann->bankroll;
    int coinsIn = 0;
    int coinsOut = 0;
    window->bookMoney(40 * coin, 40 * coin); // buy-in: bankroll to credits, nothing won or lost
    // The bets add up to 12 coins and the wins to 12 as well, so the expected bankroll is again
    // the 500000 the session began with, although it moves in between.
    const int bets[] = {3, 3, 1, 3, 2};
    const int wins[] = {0, 10, 0, 2, 0};
    for (int i = 0; i < 5; ++i) {
        window->bookMoney(0, -bets[i] * coin);
        coinsIn += bets[i];
        // A spin that wins nothing books its bet and no second entry.
        if (wins[i]) {
            window->bookMoney(0, wins[i] * coin);
            coinsOut += wins[i];
        }
    }
    // A refunded spin: the bet comes back.
    window->bookMoney(0, -2 * coin);
    window->bookMoney(0, 2 * coin);
    // The cash-out moves credits to the bankroll and books nothing.
    const std::int32_t expected = startBankroll + (coinsOut - coinsIn) * coin;
    EXPECT_EQ(ann->bankroll, expected);
    EXPECT_EQ(readBack("Ann").bankroll, expected);

    // Closing keeps the money: the zero-money record of the close adds nothing.
    plat::sendMessage(reinterpret_cast<plat::Window>(handle), plat::Msg::Close, 0, 0);
    pump();
    EXPECT_FALSE(alive());
    // The close stores one more record for the player, so the figure is read back a second time to
    // show that this write left the money alone.
    EXPECT_EQ(readBack("Ann").bankroll, expected);
    EXPECT_EQ(gameState().mainWindow, nullptr);
}

// ---- Player start and leave ----

// A record of this game for Ann with the given settings bytes.
void giveRecord(PlayerDatabase& db, PlayerInfo* p, const std::string& settings, std::uint32_t lost,
                std::uint32_t won) {
    // Also leaves p as the current player when the function returns.
    db.selectPlayer(p);
    PlayerRecord r;
    r.playerId = p->id;
    r.gameKind = 15;
    r.kindFlag = 1;
    r.lost = lost;
    r.won = won;
    // The length is passed explicitly because the bytes can contain zeros, as the length prefix
    // does, and a C string would end at the first one.
    r.setSettings(settings.data(), static_cast<std::uint32_t>(settings.size()));
    db.storeRecord(r);
}

// Serializes in two passes: the call with a null buffer only reports the size in n, and the second
// fills a string of exactly that size. The list must not change between the calls.
std::string serialSettings(long reelSpeed) {
    zPropertyList list;
    list.setLong("ReelSpeed", reelSpeed);
    unsigned long n = 0;
    list.serialize(nullptr, n);
    std::string body(n, '\0');
    list.serialize(reinterpret_cast<unsigned char*>(body.data()), n);
    return body;
}

// The prefix is a free parameter rather than body.size(), so that callers can build settings whose
// stated length is wrong.
std::string withPrefix(const std::string& body, std::uint32_t prefix) {
    std::string s(4, '\0');
    writeLongBE(reinterpret_cast<unsigned char*>(s.data()), prefix);
    return s + body;
}

struct SettingsCase {
    const char* what;
    std::string settings;
    // True when ReelSpeed must come out of the record; false when the settings must be ignored as
    // a whole.
    bool parsed;
};

class SettingsRule : public MainWindowTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsRule, SettingsAreTakenOnlyWhenLongerThanFourAndPrefixPlusFour) {
    ASSERT_TRUE(start());
    // Created directly rather than with startPlayer, so that the record is already in the database
    // when the start message arrives.
    PlayerInfo* ann = db->createPlayer(zString("Ann"), 21);
    giveRecord(*db, ann, GetParam().settings, 300, 1000);
    // A refused record must not leave this 9 in force. The lookup below then finds no value at
    // all, so the start clears the old settings before it judges the new ones.
    setPlayerLong("ReelSpeed", 9); // what a previous player left
    // The player travels as a pointer in the message's last argument. The message is sent, not
    // posted, so it has been handled when the call returns and no pump is needed.
    window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(ann));
    long speed = 0;
    EXPECT_EQ(getPlayerLong("ReelSpeed", speed), GetParam().parsed);
    if (GetParam().parsed)
        EXPECT_EQ(speed, 3);
    // The record's money starts the session's totals either way.
    EXPECT_EQ(window->totals().lost, 300u);
    EXPECT_EQ(window->totals().won, 1000u);
}

// The speed is 3 so that it cannot be confused with the 9 left by the previous player.
const std::string kBody = serialSettings(3);

// For a body of n bytes the whole is n + 4 long, and only the prefix n fits it; n - 1 and n + 1
// are refused. The prefix alone is 4 bytes long and satisfies 0 + 4, so only the longer-than-four
// rule turns it away. The three-byte row gives its length explicitly, because a string built from
// the bare literal would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SettingsRule,
    testing::Values(SettingsCase{"well formed", withPrefix(kBody, kBody.size()), true},
                    SettingsCase{"prefix alone", withPrefix("", 0), false},
                    SettingsCase{"three bytes", std::string("\0\0\0", 3), false},
                    SettingsCase{"prefix one short", withPrefix(kBody, kBody.size() - 1), false},
                    SettingsCase{"prefix one long", withPrefix(kBody, kBody.size() + 1), false},
                    SettingsCase{"empty", std::string(), false}),
    [](const testing::TestParamInfo<SettingsCase>& i) {
        // Replacing spaces is enough here, since the case names hold only letters and spaces.
        std::string n;
        for (const char* p = i.param.what; *p; ++p)
            n += *p == ' ' ? '_' : *p;
        return n;
    });

TEST_F(MainWindow, ALeavingPlayerStoresAZeroMoneyRecordAndADeletedOneNothing) {
    ASSERT_TRUE(start());
    PlayerInfo* ann = startPlayer("Ann");
    window->bookMoney(0, -700);
    EXPECT_EQ(ann->bankroll, 500000 - 700);
    // Counted after the booking, so that the comparison below sees only what the leave stores.
    const std::size_t stores = host->stored.size();
    window->sendUserMessage(zSlotMainWnd::kPlayerLeaveMessage, 0, reinterpret_cast<long>(ann));
    ASSERT_EQ(host->stored.size(), stores + 1);
    EXPECT_EQ(host->stored.back().lost, 0u);
    EXPECT_EQ(host->stored.back().won, 0u);
    EXPECT_EQ(ann->bankroll, 500000 - 700) << "the leave must not wipe the money";
    EXPECT_EQ(readBack("Ann").bankroll, 500000 - 700);

    // The player was deleted in the dialog: the leave has nobody to book.
    window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(ann));
    // From here on ann is only passed along as a message argument; the test does not read through
    // it.
    db->deletePlayer(zString("Ann"));
    ASSERT_EQ(db->currentPlayer(), nullptr);
    // The first leave carries a null player, the second the pointer of the deleted one. Neither
    // may store a record.
    window->sendUserMessage(zSlotMainWnd::kPlayerLeaveMessage, 0,
                            reinterpret_cast<long>(db->currentPlayer()));
    window->sendUserMessage(zSlotMainWnd::kPlayerLeaveMessage, 0, reinterpret_cast<long>(ann));
    EXPECT_EQ(host->stored.size(), stores + 1);
}

// ---- Close ----

TEST_F(MainWindow, ACloseWithoutAMachineStoresTheRecordButEndsNoSession) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    window->bookMoney(0, 2500);
    // Forgets the calls made by the start and the booking, so that the counts below belong to the
    // close alone. host->stored is not cleared, but its last entry is the one the close wrote.
    host->calls.clear();
    plat::sendMessage(reinterpret_cast<plat::Window>(handle), plat::Msg::Close, 0, 0);
    // The session end is reported for a machine, and none was set here; the test that closes with
    // a resting machine expects this very call.
    EXPECT_EQ(host->count("onSessionEnd 8017"), 0);
    EXPECT_EQ(host->count("storeRecord"), 1);
    EXPECT_EQ(host->count("onGameEnd"), 1);
    long lost = 0;
    EXPECT_FALSE(getPlayerLong("LOSTTIME0", lost));
    EXPECT_FALSE(getPlayerLong("NCreditWhenLeft", lost));
    EXPECT_EQ(host->stored.back().lost, 0u);
    EXPECT_EQ(host->stored.back().won, 0u);
    // The mixer and the common sounds are gone at once; the window with the queue.
    EXPECT_EQ(gameState().mixer, nullptr);
    EXPECT_EQ(gameState().commonSounds[0], nullptr);
    // The window object can still be read here because nothing has been pumped yet. After the pump
    // below the test relies on the fixture and the database instead.
    EXPECT_TRUE(window->isClosing());
    pump();
    EXPECT_FALSE(alive());
    // 500000 at the start plus the 2500 booked above.
    EXPECT_EQ(readBack("Ann").bankroll, 502500);
    EXPECT_TRUE(db->gameEnded());
    // Stand-alone, the placement is saved.
    long left = -1;
    EXPECT_TRUE(zApp::getProfileValue(zString("zSlotMainWnd.left"), left, true, zString("Slot")));
}

TEST_F(MainWindow, ASecondCloseGoesStraightToTheBaseClose) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    // Calls onClose directly and pumps only at the end, because a pump between the two calls would
    // destroy the window before the second one.
    ASSERT_TRUE(window->onClose(false));
    const std::size_t stores = host->stored.size();
    ASSERT_TRUE(window->onClose(false));
    EXPECT_EQ(host->stored.size(), stores); // no second record
    // The record is stored by the first close alone, while the host hears onGameEnd from both.
    EXPECT_EQ(host->count("onGameEnd"), 2);
    pump();
    EXPECT_FALSE(alive());
}

// ---- Activation ----

TEST_F(MainWindow, ApplicationDeactivationAndActivationReachTheWindow) {
    ASSERT_TRUE(start());
    pump();
    // Before any sound went through the mixer it is left alone.
    ASSERT_FALSE(gameState().mixerUsed);
    // The injected event only waits in the queue; the window learns of it in the pump that
    // follows.
    backend.injectAppActivation(false);
    pump();
    EXPECT_FALSE(window->isAppActive());
    EXPECT_FALSE(gameState().appActive);
    backend.injectAppActivation(true);
    pump();
    EXPECT_TRUE(window->isAppActive());
    EXPECT_TRUE(gameState().appActive);
    settle();
    EXPECT_FALSE(backend.audioDevice().running()) << "an unused mixer was opened";

    // Once the cabinet's first sound has opened the mixer, the device closes while the
    // application is in the background and opens again when it comes back.
    gameState().mixer->quiesce(false);
    gameState().mixerUsed = true;
    settle();
    ASSERT_TRUE(backend.audioDevice().running());
    backend.injectAppActivation(false);
    settle();
    EXPECT_FALSE(backend.audioDevice().running());
    backend.injectAppActivation(true);
    settle();
    EXPECT_TRUE(backend.audioDevice().running());
}

// A host may run the game twice in one process: the second game starts a run of its own. What
// the last run left (its mixer resumed, its payout dialogs offered) would otherwise have the
// first activation open the device before the splash plays on it, and never offer the payouts.
TEST_F(MainWindow, ASecondGameInTheProcessStartsAFreshRun) {
    // Set before start(), as if an earlier game in this process had left them. The start has to
    // reset all three flags.
    gameState().mixerUsed = true;
    gameState().payoutChoiceOffered = true;
    gameState().payoutWarningShown = true;
    ASSERT_TRUE(start());
    backend.injectAppActivation(false);
    backend.injectAppActivation(true);
    settle();
    EXPECT_FALSE(backend.audioDevice().running()) << "the last run's mixer state opened it";
    EXPECT_FALSE(gameState().payoutChoiceOffered);
    EXPECT_FALSE(gameState().payoutWarningShown);
}

// ---- Status bar and finished sequences ----

TEST_F(MainWindow, StatusTextNeedsAStatusBarAndABarHasTwoPanes) {
    ASSERT_TRUE(start());
    try {
        window->setStatusText(zString("x"));
        // FAIL() records the failure and returns from the test, so it does not end up in the catch
        // block below.
        FAIL() << "no status bar: must throw";
    } catch (const zError& e) {
        // find returns -1 when the text is absent, so any other value means the message contains
        // it.
        EXPECT_NE(e.text(zString(""), false).find("Status bar not initialized!"), -1);
    }
    auto* bar = new zStatusBarEx(window, zRect(0, 0, 400, 20));
    window->setStatusBar(bar);
    window->setStatusText(zString("Ready"));
    // Pane numbers are one behind control numbers: pane 0 is control 1 and pane 1 is control 2.
    // The status text goes to pane 0 and gets a space in front, while pane 1 gets its space
    // behind, as in "$5.00 ".
    EXPECT_EQ(bar->getControl(1)->getText(), zString(" Ready"));
    bar->setText(1, zString("$5.00"));
    EXPECT_EQ(bar->getControl(2)->getText(), zString("$5.00 "));
    // The nearest values outside the valid range of 0 to 1, one at each end.
    for (int pane : {-1, 2}) {
        try {
            bar->setText(pane, zString("x"));
            FAIL() << "pane " << pane;
        } catch (const zError& e) {
            EXPECT_NE(e.text(zString(""), false)
                          .find("Illegal pane id: use 0 for the first pane and 1 for the second"),
                      -1);
        }
    }
    // A refused pane number leaves the text already shown as it was.
    EXPECT_EQ(bar->getControl(1)->getText(), zString(" Ready"));
}

// Reports its own deletion through a counter that belongs to the test. The counter must outlive
// the sequence, which holds because the pump deletes it before the test returns.
struct CountedSequence : zSequence {
    explicit CountedSequence(int* deleted) : zSequence(nullptr, 1, nullptr, 0), deleted(deleted) {}
    ~CountedSequence() override { ++*deleted; }
    int* deleted;
};

TEST_F(MainWindow, AFinishedSequenceIsDeletedByMessage8082) {
    ASSERT_TRUE(start());
    int deleted = 0;
    // Ownership goes with the message: the handler deletes the sequence, so the test must not.
    window->postUserMessage(8082, 0, reinterpret_cast<long>(new CountedSequence(&deleted)));
    window->postUserMessage(8082, 0, 0); // nothing to delete
    pump();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(alive());
}

// ---- File sounds ----

struct WaitingDialog : zDialog {
    explicit WaitingDialog(zWindow* parent) : zDialog(parent, true) {}
    // Packs both arguments into one number, id * 10 + code, so that a whole command can be
    // compared at once. Command 4051 with code 0 is recorded as 40510.
    bool onCommand(int id, int code) override {
        commands.push_back(id * 10 + code);
        return true;
    }
    std::vector<int> commands;
};

TEST_F(MainWindow, AFileSoundPlaysAndTellsItsDialogWhenItEnds) {
    ASSERT_TRUE(start());
    WaitingDialog dialog(window);
    const zString file(SOUND_DATA_DIR "/tone_22050_16_1.wav");
    window->playFileSound(file, &dialog);
    ASSERT_NE(window->fileSound(), nullptr);
    // Moves the test clock on in steps of 10 and delivers messages after each. The limit of 400
    // steps turns a notification that does not come into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 400 && dialog.commands.empty(); ++i) {
        backend.advance(10);
        pump();
    }
    EXPECT_FALSE(backend.audioDevice().played().empty());
    EXPECT_EQ(dialog.commands, std::vector<int>{40510});
    // The window drops the sound when it ends, so a null here means finished as well as never
    // started.
    EXPECT_EQ(window->fileSound(), nullptr);

    // Stopped, it tells nobody; a missing file plays nothing and throws nothing.
    dialog.commands.clear();
    window->playFileSound(file, &dialog);
    window->stopFileSound();
    // Lets time pass after the stop, so that a late notification would have the chance to arrive
    // and be noticed.
    backend.advance(3000);
    pump();
    EXPECT_TRUE(dialog.commands.empty());
    window->playFileSound(zString("no/such.wav"), &dialog);
    EXPECT_EQ(window->fileSound(), nullptr);
}

TEST_F(MainWindow, AFileSoundTheDeviceCannotPlayIsDropped) {
    // Set before start(), so that the game meets the device in this state from the beginning.
    backend.audioDevice().setFormats(0); // the device plays no format at all
    ASSERT_TRUE(start());
    WaitingDialog dialog(window);
    window->playFileSound(zString(SOUND_DATA_DIR "/tone_22050_16_1.wav"), &dialog);
    // Checked without a pump: the sound is given up inside playFileSound, not later through the
    // queue.
    EXPECT_EQ(window->fileSound(), nullptr);
}

// ---- Host deletion ----

TEST_F(MainWindow, TheHostDeletingAHostedGameRunsItsDestructorOnce) {
    zRect bounds(0, 0, 800, 600);
    ASSERT_TRUE(start(1, &bounds));
    ASSERT_TRUE(alive());
    // No close message is sent and nothing is pumped. Deleting the game alone must take down the
    // window, the mixer and the common sounds at once.
    delete game;
    // Cleared, like handle below, so that the fixture keeps no pointer to what has been deleted.
    game = nullptr;
    EXPECT_FALSE(plat::isWindow(reinterpret_cast<plat::Window>(handle)));
    EXPECT_EQ(gameState().mainWindow, nullptr);
    EXPECT_EQ(gameState().mixer, nullptr);
    EXPECT_EQ(gameState().commonSounds[0], nullptr);
    handle = nullptr;
}

TEST_F(MainWindow, GetInfoIsAllZero) {
    ASSERT_TRUE(start());
    RuntimeInfo info = game->getInfo();
    for (std::uint32_t w : info.words)
        EXPECT_EQ(w, 0u);
    // 16 bytes are four 32-bit words; the size is fixed here along with the contents.
    EXPECT_EQ(sizeof info, 16u);
}

} // namespace

namespace {

TEST_F(MainWindowTest, TheCabinetViewFollowsTheClientAreaAndTallWindowsGreyTheBottomPanel) {
    ASSERT_TRUE(start());
    zSlotContext* view = window->cabinetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSize(),
              zSize(window->getClientBounds().width(), window->getClientBounds().height()));
    EXPECT_TRUE(isMenuCommandEnabled(window, 4050)); // 412 high: the bottom is cut off
    window->setBounds(zRect(0, 0, 1000, 700));
    pump();
    // The 700 set above is the height of the whole window, and the client area is smaller. This
    // confirms that it is still tall enough for the bottom panel before the command is expected to
    // be grey.
    EXPECT_GE(window->getClientBounds().height(), 530);
    EXPECT_EQ(view->getSize(),
              zSize(window->getClientBounds().width(), window->getClientBounds().height()));
    EXPECT_FALSE(isMenuCommandEnabled(window, 4050));
}

} // namespace

namespace {

// Machine 25 at the window, its reels turning or at rest as the test sets them.
struct SpinningMachine : PUFR2CM {
    explicit SpinningMachine(zSlotMainWnd* w) : PUFR2CM(w) {}
};

TEST_F(MainWindowTest, ClosingWhileTheReelsSpinIsRefusedAndChangesNothing) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    // Handed over to the window, which deletes it in the close that succeeds. The pointer must not
    // be used after that.
    auto* machine = new SpinningMachine(window);
    window->setMachine(machine, 25);
    machine->spinning = 1;
    machine->credits = 17;
    // The index becomes part of the settings key, so this counter is saved as LOSTTIME2.
    machine->lostTime[2] = 44;
    host->calls.clear();
    plat::sendMessage(reinterpret_cast<plat::Window>(handle), plat::Msg::Close, 0, 0);
    pump();
    EXPECT_TRUE(alive());
    EXPECT_FALSE(window->isClosing());
    EXPECT_EQ(window->machine(), machine);
    // The refusal has to come before any side effect: no session end, no record and no game end
    // may have reached the host.
    EXPECT_TRUE(host->calls.empty());
    EXPECT_NE(gameState().mixer, nullptr);

    // At rest the close goes on: counters and credits kept, the session ended, the machine
    // deleted, the record stored.
    machine->spinning = 0;
    // The window is read below without a pump, while the closed object still exists.
    plat::sendMessage(reinterpret_cast<plat::Window>(handle), plat::Msg::Close, 0, 0);
    long value = 0;
    EXPECT_EQ(window->machine(), nullptr);
    EXPECT_EQ(gameState().machine, nullptr);
    // The order matters as well as the count: session end, then the record, then the game end.
    ASSERT_EQ(host->calls.size(), 3u);
    EXPECT_EQ(host->calls[0], "onSessionEnd 8017");
    EXPECT_EQ(host->calls[1], "storeRecord");
    EXPECT_EQ(host->calls[2], "onGameEnd");
    // The stored record carries the settings as they were before they were cleared.
    zPropertyList stored;
    const unsigned char* body = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(host->stored.back().settingsBody(body, length));
    ASSERT_TRUE(stored.parse(body, length));
    EXPECT_TRUE(stored.getLong("LOSTTIME2", value));
    EXPECT_EQ(value, 44);
    EXPECT_TRUE(stored.getLong("NCreditWhenLeft", value));
    EXPECT_EQ(value, 17);
    EXPECT_FALSE(getPlayerLong("LOSTTIME2", value)) << "the settings are cleared at close";
    pump();
    EXPECT_FALSE(alive());
}

TEST_F(MainWindowTest, ACloseDuringACashOutLeavesNoCredits) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    auto* machine = new SpinningMachine(window);
    window->setMachine(machine, 25);
    machine->credits = 17;
    // Stands for a cash-out in progress. Unlike spinning it does not refuse the close, but the 17
    // credits are then saved as 0, where a machine at rest saves all 17.
    machine->busy = 1;
    ASSERT_TRUE(window->onClose(false));
    zPropertyList stored;
    const unsigned char* body = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(host->stored.back().settingsBody(body, length));
    ASSERT_TRUE(stored.parse(body, length));
    // Starts at -1, so that the 0 checked below can only have come from the stored settings.
    long value = -1;
    EXPECT_TRUE(stored.getLong("NCreditWhenLeft", value));
    EXPECT_EQ(value, 0);
    pump();
}

} // namespace

namespace {

TEST_F(MainWindowTest, AProcessSeedReplacesTheClockForTheGamesGenerator) {
    // Must come before start(), which seeds the generator. It holds for the whole process, so the
    // second start below uses it without another call.
    zRandom::setProcessSeed(12345);
    ASSERT_TRUE(start());
    EXPECT_EQ(gameRandom().getSeed(), 12345);
    // The draws compare only because both are the first the test takes after a start; an extra
    // draw in one of the runs would shift the sequence.
    const int first = gameRandom().rand(1000);
    delete game;
    game = nullptr;
    handle = nullptr;
    ASSERT_TRUE(start());
    EXPECT_EQ(gameRandom().rand(1000), first) << "the same seed gives the same draws";
}

} // namespace
