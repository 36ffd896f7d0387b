// The main window's commands, user messages and machine start, driven through the real window
// over real player services: keys through the headless backend, the virtual clock.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AllMachinesRun.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "MainWindowFixture.h"
#include "plat/msg.h"
#include "PlayerSettings.h"
#include "PufrMachines.h"
#include "SlotDialogFixture.h"
#include "zPlayerStatsDlg.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zTimer.h"
#include "zTimerListener.h"

namespace {

// What dialogs are open a moment after a key, seen from inside their modal loop.
class DialogWatch : public zTimerListener {
public:
    // This runs on the virtual clock while the code that opened a dialog is still blocked in its
    // loop. A pop with no dialog open still adds an empty list, so the size of shots counts the
    // pops.
    void timerPopped(zTimer&) override {
        std::vector<std::string> seen;
        for (plat::Window w : slotdlg::openDialogs())
            seen.push_back(plat::windowText(w));
        shots.push_back(seen);
    }
    std::vector<std::vector<std::string>> shots;
};

// A machine whose start succeeds or fails as the test says, recording what the window asks.
class ScriptedMachine : public PUFR2CM {
public:
    ScriptedMachine(zSlotMainWnd* w, bool starts) : PUFR2CM(w), starts_(starts) {}
    // The base class start is not called, so the test alone decides the outcome and started shows
    // whether the window asked at all.
    bool StartMachine() override {
        started = true;
        return starts_;
    }
    // Answers true for every id without passing it to the base class, so commands is the exact
    // list, in order, of what the window forwarded.
    bool HandleCommand(int id, unsigned long w, long l) override {
        commands.push_back({id, static_cast<long>(w), l});
        return true;
    }
    struct Command {
        int id;
        long w;
        long l;
    };
    std::vector<Command> commands;
    bool started = false;

private:
    bool starts_;
};

class MainWindowCommands : public MainWindowTest {
protected:
    void chord(std::uint32_t modifier, std::uint32_t vk) {
        backend.injectKey(nullptr, modifier, true);
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        backend.injectKey(nullptr, modifier, false);
    }
    // Press and release share one tick, counted from the clock's present time, so the key is still
    // to come when a modal loop starts and that loop takes it.
    void keyAt(std::uint32_t ms, std::uint32_t vk) {
        const plat::Ticks at = backend.now() + ms;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }
    // Titles of the dialogs open 100 ms after now; Escape at 200 ms closes what is open.
    std::vector<std::vector<std::string>> watchThenEscape(const std::function<void()>& act) {
        DialogWatch watch;
        zTimer timer(100, &watch, 0, false);
        // Timer and key must both be set before act runs: a modal act does not return until Escape
        // ends its dialog. If act returns before the timer pops, the result is empty and seen()
        // answers false for any title.
        keyAt(200, plat::Key::Escape);
        act();
        return watch.shots;
    }
    static bool seen(const std::vector<std::vector<std::string>>& shots, const std::string& t) {
        for (const auto& shot : shots)
            if (std::find(shot.begin(), shot.end(), t) != shot.end())
                return true;
        return false;
    }
    // Looks in the queue without removing or dispatching anything, so the message stays until
    // drop() takes it out. The filter's lower and upper bounds are the same number, which leaves
    // out all other messages.
    bool posted(short id) {
        const std::uint32_t msg = plat::Msg::App + static_cast<std::uint32_t>(id);
        plat::Message m;
        return plat::peekMessage(m, plat::Peek::NoRemove,
                                 plat::Filter{reinterpret_cast<plat::Window>(handle), msg, msg});
    }
    // Removes every waiting copy without handling it, so a later posted() cannot be answered by a
    // message from an earlier step.
    void drop(short id) {
        const std::uint32_t msg = plat::Msg::App + static_cast<std::uint32_t>(id);
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove,
                                 plat::Filter{reinterpret_cast<plat::Window>(handle), msg, msg})) {
        }
    }
    // The value starts as absent, a number no test here stores, so a key that was not read shows
    // up as -999 and is not mistaken for the meaningful 0 or -1.
    static long setting(const char* key, long absent = -999) {
        long v = absent;
        getPlayerLong(key, v);
        return v;
    }
};

TEST_F(MainWindowCommands, PreferencesAndStatisticsOpenFromTheirCommands) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    pump();
    // Modal: seen from inside its loop, closed by Escape.
    auto shots = watchThenEscape([&] { EXPECT_TRUE(window->onCommand(4057, 0)); });
    EXPECT_TRUE(seen(shots, "Tavrin Slots Options"));
    EXPECT_TRUE(slotdlg::openDialogs().empty());

    // Modeless: open after the command, Show Player Stats greyed; a second opens no other.
    EXPECT_TRUE(window->onCommand(4063, 0));
    pump();
    EXPECT_FALSE(isMenuCommandEnabled(window, 4063));
    EXPECT_TRUE(window->onCommand(4063, 0));
    pump();
    std::vector<std::string> titles;
    for (plat::Window w : slotdlg::openDialogs())
        titles.push_back(plat::windowText(w));
    // Comparing the whole list, and not looking for one title, is what proves that the second
    // command added no other dialog.
    EXPECT_EQ(titles, std::vector<std::string>{"Player Stats - [Ann]"});
    // Closing the dialog must also enable the menu command again, which is checked once the
    // waiting messages are handled.
    zPlayerStatsDlg::openDialog()->destroy();
    pump();
    EXPECT_TRUE(isMenuCommandEnabled(window, 4063));
}

TEST_F(MainWindowCommands, SoundTogglesItsMarkAndStoresOneForOff) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    ASSERT_TRUE(isMenuCommandChecked(window, 4056));
    EXPECT_TRUE(window->onCommand(4056, 0));
    EXPECT_FALSE(isMenuCommandChecked(window, 4056));
    // The stored value runs opposite to the menu mark: unmarked stores 1, marked stores 0. Code
    // that reads this key must keep that sense.
    EXPECT_EQ(setting("snd.on"), 1);
    EXPECT_TRUE(window->onCommand(4056, 0));
    EXPECT_TRUE(isMenuCommandChecked(window, 4056));
    EXPECT_EQ(setting("snd.on"), 0);
}

TEST_F(MainWindowCommands, UnhandledCommandsAnswerFalse) {
    ASSERT_TRUE(start());
    for (int id : {4040, 4062, 4064, 4001, 4004})
        EXPECT_FALSE(window->onCommand(id, 0)) << id; // no machine for 4001-4004
}

TEST_F(MainWindowCommands, APlayerStartTitlesTheWindowAndRemembersTheName) {
    ASSERT_TRUE(start());
    const zString before = window->getTitle();
    window->sendUserMessage(
        zSlotMainWnd::kPlayerStartMessage, 0,
        reinterpret_cast<long>(db->findPlayer(zString(zSlotMainWnd::kReservedPlayer))));
    // Starting the reserved player leaves the title as it was; only a named player such as Ann
    // appears in it.
    EXPECT_EQ(window->getTitle(), before);
    startPlayer("Ann");
    EXPECT_EQ(window->getTitle(), zString("Tavrin Slots - [Ann]"));
    zString last;
    // The name is read from the game's profile, whereas setting() reads values kept for the
    // current player.
    ASSERT_TRUE(getProfileString(zString("LastPlayerName"), last));
    EXPECT_EQ(last, zString("Ann"));
}

TEST_F(MainWindowCommands, MachineMessagesReachTheMachineAndNeedOne) {
    ASSERT_TRUE(start());
    int result = 0;
    EXPECT_FALSE(window->onUserMessage(4100, 1, 2, result));
    auto* m = new ScriptedMachine(window, true);
    window->setMachine(m, 7);
    EXPECT_TRUE(window->onUserMessage(4100, 1, 2, result));
    EXPECT_TRUE(window->onUserMessage(4048, 3, 4, result));
    // With w 16435 this message reaches the machine as command 4049, not under its own id. With w
    // 99, on the next line, it is answered true but nothing is forwarded.
    EXPECT_TRUE(window->onUserMessage(4045, 16435, 0, result));
    EXPECT_TRUE(window->onUserMessage(4045, 99, 0, result));
    EXPECT_TRUE(window->onCommand(4002, 0));
    // Five calls were answered true but four commands arrived: 4100, 4048, 4049 and 4002. The
    // missing one is 4045 with 99.
    ASSERT_EQ(m->commands.size(), 4u);
    EXPECT_EQ(m->commands[0].id, 4100);
    EXPECT_EQ(m->commands[1].id, 4048);
    EXPECT_EQ(m->commands[1].w, 3);
    EXPECT_EQ(m->commands[2].id, 4049);
    EXPECT_EQ(m->commands[3].id, 4002);
    // Having a machine is not enough: this id is still refused, while 4005 is taken and leads to a
    // posted 4022.
    EXPECT_FALSE(window->onUserMessage(4040, 0, 0, result));
    EXPECT_TRUE(window->onUserMessage(4005, 0, 0, result));
    EXPECT_TRUE(posted(4022));
    drop(4022);
}

TEST_F(MainWindowCommands, ARightClickNeedsAMachine) {
    ASSERT_TRUE(start());
    EXPECT_FALSE(window->onMouseUp(zWindow::BUTTON_RIGHT, 0, zPoint(10, 10)));
    window->setMachine(new ScriptedMachine(window, true), 7);
    // Every command greyed: the menu does not open, yet the click is taken.
    for (int id : {4001, 4002, 4003, 4004, 4050})
        enableMenuCommand(window, id, false);
    // All five commands have to be greyed first. With one enabled the menu could open inside this
    // call, and no key is scheduled to close it.
    EXPECT_TRUE(window->onMouseUp(zWindow::BUTTON_RIGHT, 0, zPoint(10, 10)));
    EXPECT_FALSE(window->onMouseUp(zWindow::BUTTON_LEFT, 0, zPoint(10, 10)));
}

TEST_F(MainWindowCommands, SelectMachineIsIgnoredUnderTheWaitCursor) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    setPlayerLong("LastMachine", 12);
    window->showWaitCursor();
    // The command is answered true, so it counts as handled, but the stored 12 must survive to
    // show that nothing was selected.
    EXPECT_TRUE(window->onCommand(4043, 0));
    EXPECT_EQ(setting("LastMachine"), 12);
}

TEST_F(MainWindowCommands, InstallFeedsTheBuyinOrDropsAMachineThatDidNotStart) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    auto* good = new ScriptedMachine(window, true);
    ASSERT_TRUE(good->ReelsLoaded());
    window->setMachine(good, 9);
    // The first argument is the buy-in in credits and becomes creditTarget, the second is the coin
    // value in cents. After a successful start the machine gets exactly one command, 4008 with w 1
    // and l 0.
    window->installMachine(40, 100);
    EXPECT_TRUE(good->started);
    EXPECT_EQ(good->coinValue, 100);
    EXPECT_EQ(good->creditTarget, 40);
    ASSERT_EQ(good->commands.size(), 1u);
    EXPECT_EQ(good->commands[0].id, 4008);
    EXPECT_EQ(good->commands[0].w, 1);
    EXPECT_EQ(good->commands[0].l, 0);
    EXPECT_EQ(window->machine(), good);

    // setMachine does not delete the machine it replaces, so the test does. The window has to let
    // go of it first, or it would keep a pointer to a deleted object.
    window->setMachine(nullptr, 0);
    delete good;
    auto* bad = new ScriptedMachine(window, false);
    window->setMachine(bad, 9);
    // A stored id and a wait cursor are set up beforehand so that the failed start has something
    // to undo: the id must become 0 and the cursor an arrow.
    setPlayerLong("LastMachine", 9);
    window->showWaitCursor();
    window->installMachine(40, 100);
    // After the failed start the window no longer holds the machine, and the test does not touch
    // bad again.
    EXPECT_EQ(window->machine(), nullptr);
    EXPECT_EQ(window->machineId(), 0);
    for (int id : {4001, 4002, 4003, 4004})
        EXPECT_FALSE(isMenuCommandEnabled(window, id)) << id;
    EXPECT_EQ(setting("LastMachine"), 0);
    bool system = false;
    EXPECT_EQ(window->cabinetView()->getCursor(system), zWindow::CUR_ARROW);
    EXPECT_TRUE(posted(4022));
    drop(4022);
}

// The resume tests: a stored choice the bankroll covers starts without the dialog; anything
// else opens it (Escape cancels it, and with no machine the game ends).
TEST_F(MainWindowCommands, TheLastMachineResumesOnlyWhenEveryTestHolds) {
    // A row resumes when the buy-in times the coin value fits the bankroll: 100 credits at 100
    // cents need exactly 10000, so 9999 is a cent short, and 400 credits at 25 cents also need
    // 10000. The buy-in of 501 costs only 50100 of 1000000, so its range alone refuses it.
    struct Case {
        const char* name;
        // last is a machine id, with 0 and -1 meaning nothing to resume. stake is an index, 0 for
        // 25 cents and 1 for 100. credits is what was left at the machine, -1 for none.
        long last, stake, buyin, credits;
        std::int32_t bankroll;
        bool resumes;
        // The credits the machine is expected to start with. Leftover credits replace the buy-in
        // when the bankroll covers them: 37 is used instead of 100, but 101 credits at 100 cents
        // need 10100, over 10000, so the buy-in of 50 is used.
        int startBuyin;
    } cases[] = {
        {"exact bankroll", 12, 1, 100, -1, 10000, true, 100},
        {"a cent short", 12, 1, 100, -1, 9999, false, 0},
        {"quarters", 3, 0, 400, -1, 10000, true, 400},
        {"credits left", 12, 1, 100, 37, 10000, true, 37},
        {"credits beyond the bankroll", 12, 1, 50, 101, 10000, true, 50},
        {"after a cash-out", -1, 1, 100, -1, 10000, false, 0},
        {"after select machine", 0, 1, 100, -1, 10000, false, 0},
        {"stake out of range", 12, 3, 100, -1, 10000, false, 0},
        {"buy-in out of range", 12, 1, 501, -1, 1000000, false, 0},
    };
    ASSERT_TRUE(start());
    PlayerInfo* ann = startPlayer("Ann");
    // A started machine's buy-in offers no payout choice.
    setPlayerLong("option.highpay2", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bankroll is derived from the base, so it is set through the base and recomputed; the
        // assertion confirms that the row really tests the amount it names.
        ann->baseBankroll = c.bankroll;
        ann->recomputeBankroll();
        ASSERT_EQ(ann->bankroll, c.bankroll);
        // All four values are written for each row because a resumed start changes them, for
        // instance setting NCreditWhenLeft to -1.
        setPlayerLong("LastMachine", c.last);
        setPlayerLong("zMachine.STAKES_COMBO", c.stake);
        setPlayerLong("zMachineDlg.LastBuyin", c.buyin);
        setPlayerLong("NCreditWhenLeft", c.credits);
        if (c.resumes) {
            window->selectMachine();
            EXPECT_TRUE(slotdlg::openDialogs().empty());
            // The machine starts with the stored stakes, after the choice was stored.
            EXPECT_EQ(setting("NCreditWhenLeft"), -1);
            EXPECT_EQ(setting("zMachineDlg.LastBuyin"), c.buyin);
            EXPECT_EQ(setting("LastMachine"), c.last);
            ASSERT_NE(window->machine(), nullptr);
            EXPECT_EQ(window->machineId(), c.last);
            EXPECT_EQ(window->machine()->creditTarget, c.startBuyin);
            EXPECT_EQ(window->machine()->coinValue, c.stake == 0 ? 25 : 100);
            EXPECT_FALSE(posted(4022));
        } else {
            // Rows share one window, so a machine resumed by an earlier row is still there. This
            // is read before the call, since it decides whether cancelling may end the game.
            const bool playing = window->machine() != nullptr;
            auto shots = watchThenEscape([&] { window->selectMachine(); });
            // The titles are joined only to show in the failure message what was open instead.
            std::string all;
            for (const auto& shot : shots)
                for (const std::string& t : shot)
                    all += "[" + t + "]";
            EXPECT_TRUE(seen(shots, "Select Machine")) << all;
            // With nothing to play the game ends; a machine that plays on goes on.
            EXPECT_EQ(posted(4006), !playing);
        }
        drop(4022);
        drop(4006);
    }
}

TEST_F(MainWindowCommands, AnAllMachinesRunTakesTheNextMachineAndResetsAfterFifty) {
    ASSERT_TRUE(start());
    startPlayer("Ann");
    AllMachinesRun& run = allMachinesRun();
    run.active = true;
    // A count other than 0 lets the later check tell a real reset from a value that was never
    // touched.
    run.spins = 10;
    run.nextMachine = 50;
    window->selectMachine();
    // Machine 50 is taken and the counter moves past it to 51. The next call finds 51 beyond the
    // last machine, so it ends the run and sets the counter back to 1 without loading another.
    EXPECT_EQ(run.nextMachine, 51);
    drop(4022);
    window->selectMachine();
    EXPECT_FALSE(run.active);
    EXPECT_EQ(run.spins, 0);
    EXPECT_EQ(run.nextMachine, 1);
    // The run's end leaves its last machine loaded, and the game goes on.
    EXPECT_EQ(window->machineId(), 50);
    EXPECT_FALSE(posted(4006));
}

} // namespace
