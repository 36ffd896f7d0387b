// The machine selection through the main window, answered by real keys: Select Machine (Ctrl+L)
// opens the dialog; OK with a machine makes that machine and starts it with the chosen stake
// and buy-in; Exit ends the game and keeps the machine to resume; a player switch from the
// Players command leads to the selection again. No machine loads its cabinet here yet, so
// every start takes the failed-start path and the selection is offered again.
#include <algorithm>
#include <string>
#include <vector>

#include "DialogReading.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "LogCapture.h"
#include "MachineDlgTemplate.h"
#include "MainWindowInput.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/input.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "ScriptedMachine.h"
#include "SlotDialogFixture.h"
#include "zPropertyList.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"

namespace {

using namespace machinedlg;
const char* const kSelect = "Select Machine";

class MainWindowSelection : public MainWindowInputTest {
protected:
    static plat::Window dialogTitled(const std::string& title) {
        for (plat::Window w : slotdlg::openDialogs())
            if (plat::windowText(w) == title)
                return w;
        return nullptr;
    }
    static std::string selectedLine(plat::Window dialog) {
        return ::selectedLine(plat::dlgItem(dialog, kList));
    }
    // Steps that press Tab until the dialog's focus is on id (at most a round of its items).
    void tabTo(slotdlg::Script& script, int id) {
        for (int i = 0; i < 16; ++i)
            script.then([this, id] {
                if (focusId(dialogTitled(kSelect)) != id)
                    key(plat::Key::Tab);
            });
        script.then([id] { ASSERT_EQ(focusId(dialogTitled(kSelect)), id); });
    }
    static long setting(const char* key, long absent = -999) {
        long v = absent;
        getPlayerLong(key, v);
        return v;
    }
    // A setting of the player's record as the player file holds it.
    long storedSetting(const char* name, const char* key) const {
        PlayerDatabase second(playerFile());
        std::string error;
        if (!second.load(error))
            return -999;
        PlayerInfo* p = second.findPlayer(zString(name));
        PlayerRecord* record = p ? p->recordOfKind(15) : nullptr;
        const unsigned char* body = nullptr;
        std::uint32_t length = 0;
        if (!record || !record->settingsBody(body, length))
            return -999;
        zPropertyList settings;
        if (!settings.parse(body, length))
            return -999;
        long v = -999;
        settings.getLong(key, v);
        return v;
    }
};

// OK with a machine, a stake and a buy-in chosen by keys: the main window makes that machine
// and starts it with them.
TEST_F(MainWindowSelection, OkStartsTheChosenMachineWithTheChosenStakeAndBuyin) {
    LogCapture log(zLogWindow::LOG_WARN);
    ASSERT_TRUE(startRecording());
    startPlayer("Ann");
    run();
    slotdlg::Script script(app);
    std::string chosen;
    script.then([&] {
        plat::Window d = dialogTitled(kSelect);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(focusId(d), kList);
        key(plat::Key::Down); // from the first machine to the second
    });
    script.then([&] { chosen = selectedLine(dialogTitled(kSelect)); });
    tabTo(script, kStakes);
    script.then([&] { keys({plat::Key::Down, plat::Key::Down}); }); // Quarter, $1, $5
    tabTo(script, kBuyin);
    script.then([&] {
        for (int i = 0; i < 4; ++i)
            key(plat::Key::Back);
        keys({'4', '0'});
    });
    script.then([&] { key(plat::Key::Return); });
    chord({plat::Key::Control}, 'L');
    run();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(takeCommands(), std::vector<int>{4043});
    EXPECT_EQ(chosen, "        Puffwing Rungs - 3 Coin"); // machine 26

    // What OK stored, then the start the main window made of it.
    EXPECT_EQ(storedSetting("Ann", "zMachine.STAKES_COMBO"), 2);
    EXPECT_EQ(storedSetting("Ann", "zMachineDlg.LastBuyin"), 40);
    ASSERT_TRUE(alive());
    EXPECT_EQ(window->machineId(), 26);
    zSlotMachine* started = window->machine();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->coinValue, 500);
    EXPECT_EQ(started->creditTarget, 40);
    EXPECT_TRUE(started->ReelsLoaded());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("did not start") != l.npos; }),
              lines.end());
}

// Exit ends the game: the machine played is kept to resume, with no credits left in it.
TEST_F(MainWindowSelection, ExitEndsTheGameAndKeepsTheMachineToResume) {
    ASSERT_TRUE(startRecording());
    startPlayer("Ann");
    auto* machine = new ScriptedMachine(window, true);
    window->setMachine(machine, 7);
    machine->coinValue = 100;
    machine->credits = 12;
    run();
    slotdlg::Script script(app);
    bool opened = false;
    script.then([&] {
        plat::Window d = dialogTitled(kSelect);
        opened = d != nullptr;
        // The playing machine is preselected.
        EXPECT_EQ(selectedLine(d), "        Decima Boost - 5 Coin");
        alt('X'); // E&xit Slots
    });
    host->calls.clear();
    chord({plat::Key::Control}, 'L');
    run();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(alive());
    EXPECT_EQ(host->count("onSessionEnd 8017"), 1);
    EXPECT_EQ(storedSetting("Ann", "LastMachine"), 7);
    // The close does not put the machine's credits back.
    EXPECT_EQ(storedSetting("Ann", "NCreditWhenLeft"), 0);
}

// Players... switches to another player; the selection that follows is cancelled, so the
// machine plays on for the new player, its credits no more than the new bankroll covers.
TEST_F(MainWindowSelection, APlayerSwitchLeadsToTheSelectionAndTheMachinePlaysOn) {
    ASSERT_TRUE(startRecording());
    PlayerInfo* bob = db->createPlayer(zString("Bob"), 21);
    ASSERT_NE(bob, nullptr);
    startPlayer("Ann");
    auto* machine = new ScriptedMachine(window, true);
    window->setMachine(machine, 7);
    machine->coinValue = 100;
    machine->credits = 9000; // $9000.00 at $1: more than Bob's $5000.00
    setPlayerLong("LastMachine", 7);
    run();
    slotdlg::Script script(app);
    std::vector<std::string> titles;
    script.then([&] {
        for (plat::Window w : slotdlg::openDialogs())
            titles.push_back(plat::windowText(w));
        // Bob, listed after Ann (newest first), is chosen.
        keys({plat::Key::End, plat::Key::Return});
    });
    script.then([&] {
        for (plat::Window w : slotdlg::openDialogs())
            titles.push_back(plat::windowText(w));
        key(plat::Key::Escape);
    });
    host->calls.clear();
    chord({plat::Key::Control}, 'N');
    run();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(titles, (std::vector<std::string>{"Choose Player", kSelect}));
    EXPECT_EQ(takeCommands(), std::vector<int>{4061});
    EXPECT_EQ(db->currentPlayer(), bob);
    EXPECT_EQ(window->getTitle(), zString("Tavrin Slots - [Bob]"));
    EXPECT_TRUE(alive());
    ASSERT_EQ(window->machine(), machine);
    EXPECT_EQ(machine->credits, bob->bankroll / 100);
    bool system = false;
    EXPECT_EQ(window->cabinetView()->getCursor(system), zWindow::CUR_ARROW);
    EXPECT_EQ(storedSetting("Ann", "LastMachine"), 7); // Ann's record, stored as she left
}

} // namespace
