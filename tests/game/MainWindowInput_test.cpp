// The main window's keys, menu bar and right-click menu through real input: keys and clicks go
// in through the headless backend and through the application's own loop pass (accelerators
// included), on the virtual clock; the window notes each command that reaches it.
#include <functional>
#include <string>
#include <vector>

#include "GameMenus.h"
#include "GameModule.h"
#include "GameProfile.h"
#include "MainWindowInput.h"
#include "plat/desktop.h"
#include "plat/help.h"
#include "plat/menu.h"
#include "PlayerSettings.h"
#include "ScriptedMachine.h"
#include "zBitMap.h"
#include "zPlayerStatsDlg.h"
#include "zSlotContext.h"
#include "zSprite.h"
#include "zSpriteContext.h"

namespace {

constexpr int kMachineId = 7;
const char* const kMachineTopic = "Decima Boost - 5 Coin"; // help topic 7
constexpr std::uint32_t kCtrl = plat::Key::Control;
constexpr std::uint32_t kShift = plat::Key::Shift;

// The menu popup on the screen when its timer pops (timers pop while a menu is tracked): where
// it stands and its pixels.
struct PopupShot : zTimerListener {
    void timerPopped(zTimer&) override {
        plat::Window popup = plat::findWindow("PlatMenuPopup");
        if (!popup)
            return;
        rect = plat::windowRect(popup);
        const plat::Framebuffer& screen = plat::composeDesktop();
        pixels.clear();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(screen.at(x, y));
        taken = true;
    }
    bool taken = false;
    plat::Rect rect{};
    std::vector<std::uint32_t> pixels;
};

class MainWindowInput : public MainWindowInputTest {
protected:
    // A named player at a machine that is made but not started, its commands offered as a
    // started machine offers them.
    void SetUp() override {
        MainWindowInputTest::SetUp();
        ASSERT_TRUE(startRecording());
        startPlayer("Ann");
        machine = new ScriptedMachine(window, true);
        window->setMachine(machine, kMachineId);
        for (int id : {4001, 4002, 4003, 4004})
            enableMenuCommand(window, id, true);
        run();
        takeCommands();
    }
    // Input given, then 400 ms of the clock; a watch looks at the open dialogs at 100 ms and
    // Escape comes at 200 ms (unless told not to), which ends a modal dialog the input opened.
    DialogWatch press(const std::function<void()>& input, bool escape = true) {
        DialogWatch watch;
        zTimer timer(100, &watch, 0, false);
        input();
        if (escape)
            keyLater(200, plat::Key::Escape);
        runFor(400);
        return watch;
    }
    std::vector<int> machineCommands() {
        std::vector<int> out;
        for (const auto& c : machine->commands)
            out.push_back(c.id);
        machine->commands.clear();
        return out;
    }
    // Closes by their close boxes what the input left open (modeless dialogs, the help
    // viewer) and gives the main window the keyboard back by a click on its caption.
    void closeTheRest() {
        for (int round = 0; round < 4; ++round) {
            std::vector<plat::Window> open = slotdlg::openDialogs();
            if (plat::Window help = plat::helpWindow())
                open.push_back(help);
            if (open.empty())
                break;
            clickCloseBox(open.front());
            run();
        }
        EXPECT_TRUE(slotdlg::openDialogs().empty());
        EXPECT_EQ(plat::helpWindow(), nullptr);
        if (plat::activeWindow() != mainNative()) {
            const plat::Rect r = plat::windowRect(mainNative());
            clickAt(plat::Point{(r.left + r.right) / 2, r.top + 8});
            run();
        }
        ASSERT_EQ(plat::activeWindow(), mainNative());
        takeCommands();
    }
    // A point over the cabinet, on the screen.
    plat::Point overTheCabinet() const {
        const plat::Rect r =
            plat::windowRect(reinterpret_cast<plat::Window>(window->cabinetView()->getPeer()));
        return plat::Point{r.left + 150, r.top + 120};
    }

    ScriptedMachine* machine = nullptr;
};

// ---- Accelerators ----

TEST_F(MainWindowInput, EveryAcceleratorReachesItsCommand) {
    // The cabinet's bottom panel picture, as a loaded machine has it.
    zBitMap* tile = zBitMap::create(gameModule(), 101, false);
    new zSprite(tile, 10, 16436, zPoint(0, 0), window->cabinetView()->getContext());
    tile->free();
    auto none = [](const DialogWatch& w) {
        for (const auto& shot : w.shots)
            EXPECT_TRUE(shot.empty()) << shot.front();
    };
    struct Case {
        const char* name;
        std::vector<std::uint32_t> modifiers;
        std::uint32_t key;
        int command;
        std::function<void(const DialogWatch&)> effect;
    };
    const std::vector<Case> cases = {
        {"Ctrl+1", {kCtrl}, '1', 4001, none},
        {"Ctrl+keypad 1", {kCtrl}, plat::Key::Numpad0 + 1, 4001, none},
        {"Space", {}, plat::Key::Space, 4002, none},
        {"Ctrl+M", {kCtrl}, 'M', 4002, none},
        {"Ctrl+S", {kCtrl}, 'S', 4003, none},
        {"Ctrl+C", {kCtrl}, 'C', 4004, none},
        {"Ctrl+I", {kCtrl}, 'I', 4040, none},
        {"F5", {}, plat::Key::F1 + 4, 4062, none},
        {"F4", {}, plat::Key::F4, 4064, none},
        {"Ctrl+L",
         {kCtrl},
         'L',
         4043,
         [&](const DialogWatch& w) {
             EXPECT_TRUE(w.saw("Select Machine"));
             // Cancelled: the machine plays on.
             EXPECT_EQ(window->machine(), machine);
         }},
        {"Ctrl+B",
         {kCtrl},
         'B',
         4050,
         [](const DialogWatch& w) {
             ASSERT_FALSE(w.shots.empty());
             EXPECT_EQ(w.shots[0].size(), 1u); // the picture-only panel
         }},
        {"Ctrl+O",
         {kCtrl},
         'O',
         4057,
         [](const DialogWatch& w) { EXPECT_TRUE(w.saw("Tavrin Slots Options")); }},
        {"Ctrl+N",
         {kCtrl},
         'N',
         4061,
         [](const DialogWatch& w) { EXPECT_TRUE(w.saw("Choose Player")); }},
        {"Ctrl+T",
         {kCtrl},
         'T',
         4063,
         [](const DialogWatch& w) { EXPECT_TRUE(w.saw("Player Stats - [Ann]")); }},
        {"F1",
         {},
         plat::Key::F1,
         4026,
         [](const DialogWatch&) { EXPECT_EQ(plat::helpShownTitle(), kMachineTopic); }},
        {"Shift+F1",
         {kShift},
         plat::Key::F1,
         4027,
         [](const DialogWatch&) { EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Escape would close the help viewer before it is looked at.
        const bool help = c.command == 4026 || c.command == 4027;
        const DialogWatch watch = press([&] { chord(c.modifiers, c.key); }, !help);
        EXPECT_EQ(takeCommands(), std::vector<int>{c.command});
        const std::vector<int> played = machineCommands();
        if (c.command >= 4001 && c.command <= 4004)
            EXPECT_EQ(played, std::vector<int>{c.command});
        else
            EXPECT_TRUE(played.empty());
        c.effect(watch);
        EXPECT_TRUE(alive());
        closeTheRest();
    }
}

// A greyed command takes its key and does nothing: the machine's commands before a machine
// offers them, Cash Out after a failed start, the bottom panel while the whole cabinet shows.
TEST_F(MainWindowInput, GreyedCommandsTakeTheirKeysAndDoNothing) {
    for (int id : {4001, 4002, 4003, 4004})
        enableMenuCommand(window, id, false);
    window->setBounds(zRect(0, 0, 1000, 700));
    run();
    ASSERT_FALSE(isMenuCommandEnabled(window, 4050));
    const DialogWatch watch = press([&] {
        chord({kCtrl}, '1');
        chord({kCtrl}, plat::Key::Numpad0 + 1);
        key(plat::Key::Space);
        chord({kCtrl}, 'M');
        chord({kCtrl}, 'S');
        chord({kCtrl}, 'C');
        chord({kCtrl}, 'B');
    });
    EXPECT_TRUE(takeCommands().empty());
    EXPECT_TRUE(machineCommands().empty());
    for (const auto& shot : watch.shots)
        EXPECT_TRUE(shot.empty());

    // Offered again, the same keys reach them.
    for (int id : {4001, 4002, 4003, 4004})
        enableMenuCommand(window, id, true);
    press([&] {
        chord({kCtrl}, '1');
        key(plat::Key::Space);
        chord({kCtrl}, 'S');
        chord({kCtrl}, 'C');
    });
    EXPECT_EQ(takeCommands(), (std::vector<int>{4001, 4002, 4003, 4004}));
    EXPECT_EQ(machineCommands(), (std::vector<int>{4001, 4002, 4003, 4004}));
}

// ---- The menu bar by keyboard ----

TEST_F(MainWindowInput, EveryMenuItemByKeyboard) {
    const std::uint32_t down = plat::Key::Down;
    const std::uint32_t up = plat::Key::Up;
    const std::uint32_t enter = plat::Key::Return;
    struct Case {
        const char* name;
        char menu; // opened by Alt and this letter; 0: F10 opens the bar
        std::vector<std::uint32_t> keys;
        int command;
    };
    const std::vector<Case> cases = {
        {"Game > Select Machine", 'G', {'S'}, 4043},
        {"Game > Players", 'G', {'P'}, 4061},
        {"Game > Show Player Stats, by arrows", 'G', {down, down, enter}, 4063},
        {"Commands > Bet One", 'C', {'B'}, 4001},
        {"Commands > Bet Max", 'C', {'M'}, 4002},
        {"Commands > Spin", 'C', {'S'}, 4003},
        {"Commands > Cash Out", 'C', {'C'}, 4004},
        {"Commands > Show Bottom Panel, up from the top", 'C', {up, enter}, 4050},
        {"Options > Sound", 'O', {'S'}, 4056},
        {"Options > Preferences", 'O', {'P'}, 4057},
        {"the bar by F10 and arrows: Options > Sound",
         0,
         {plat::Key::Right, plat::Key::Right, down, enter},
         4056},
        {"Help > About, up from the top", 'H', {up, enter}, 4030},
        {"Help > Game Help", 'H', {'G'}, 4026},
        {"Help > Contents", 'H', {'C'}, 4027},
        {"Help > How To Use Help", 'H', {'H'}, 4029},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool soundBefore = isMenuCommandChecked(window, 4056);
        press([&] {
            if (c.menu)
                alt(c.menu);
            else
                key(plat::Key::F10);
            for (std::uint32_t k : c.keys)
                key(k);
        });
        EXPECT_FALSE(plat::menuTracking());
        EXPECT_EQ(takeCommands(), std::vector<int>{c.command});
        if (c.command >= 4001 && c.command <= 4004)
            EXPECT_EQ(machineCommands(), std::vector<int>{c.command});
        if (c.command == 4056) {
            EXPECT_NE(isMenuCommandChecked(window, 4056), soundBefore);
            window->onCommand(4056, 0); // back as it was
        }
        closeTheRest();
    }
}

// A greyed item is shown but cannot be chosen by its mnemonic, nor by Enter on it.
TEST_F(MainWindowInput, GreyedMenuItemsCannotBeChosen) {
    enableMenuCommand(window, 4001, false);
    press([&] {
        alt('C');
        keys({'B', plat::Key::Return, plat::Key::Escape, plat::Key::Escape});
    });
    EXPECT_FALSE(plat::menuTracking());
    EXPECT_TRUE(takeCommands().empty());
    EXPECT_TRUE(machineCommands().empty());
}

// ---- The right-click menu ----

TEST_F(MainWindowInput, ARightClickOverTheMachineOffersItsCommandsAndSendsTheChoice) {
    enableMenuCommand(window, 4003, false); // say the reels are turning
    // The Commands menu of the bar, its first item lit.
    PopupShot commands;
    {
        zTimer timer(100, &commands, 0, false);
        alt('C');
        keyLater(200, plat::Key::Escape);
        keyLater(210, plat::Key::Escape);
        runFor(300);
    }
    ASSERT_TRUE(commands.taken);
    EXPECT_TRUE(takeCommands().empty());

    // A right click over the cabinet, the first item lit, then the second chosen.
    const plat::Point at = overTheCabinet();
    PopupShot popup;
    {
        zTimer timer(100, &popup, 0, false);
        clickAt(at, plat::MouseButton::Right);
        keyLater(50, plat::Key::Down);
        keyLater(200, plat::Key::Down);
        keyLater(210, plat::Key::Return);
        runFor(300);
    }
    EXPECT_FALSE(plat::menuTracking());
    ASSERT_TRUE(popup.taken);
    // At the mouse, its top left corner there; the same items, labels and states as the
    // Commands menu (Spin greyed), drawn alike.
    EXPECT_EQ(popup.rect.left, at.x);
    EXPECT_EQ(popup.rect.top, at.y);
    EXPECT_EQ(popup.rect.right - popup.rect.left, commands.rect.right - commands.rect.left);
    EXPECT_EQ(popup.rect.bottom - popup.rect.top, commands.rect.bottom - commands.rect.top);
    EXPECT_TRUE(popup.pixels == commands.pixels);
    EXPECT_EQ(takeCommands(), std::vector<int>{4002});
    EXPECT_EQ(machineCommands(), std::vector<int>{4002});

    // The greyed item in it cannot be chosen.
    clickAt(at, plat::MouseButton::Right);
    keys({plat::Key::Down, plat::Key::Down, plat::Key::Down, plat::Key::Return, plat::Key::Escape});
    run();
    EXPECT_FALSE(plat::menuTracking());
    EXPECT_TRUE(takeCommands().empty());
    EXPECT_TRUE(machineCommands().empty());
}

// With nothing to choose, or no machine, a right click opens nothing.
TEST_F(MainWindowInput, ARightClickOpensNothingWithoutAMachineOrAnEnabledCommand) {
    auto rightClick = [&] {
        PopupShot popup;
        zTimer timer(100, &popup, 0, false);
        clickAt(overTheCabinet(), plat::MouseButton::Right);
        keyLater(200, plat::Key::Escape);
        runFor(300);
        return popup.taken;
    };
    for (int id : {4001, 4002, 4003, 4004, 4050})
        enableMenuCommand(window, id, false);
    EXPECT_FALSE(rightClick());

    for (int id : {4001, 4002, 4003, 4004, 4050})
        enableMenuCommand(window, id, true);
    window->setMachine(nullptr, 0);
    delete machine;
    machine = nullptr;
    EXPECT_FALSE(rightClick());
    EXPECT_FALSE(plat::menuTracking());
    EXPECT_TRUE(takeCommands().empty());
}

// ---- Quit ----

// Ctrl+Q and Game > Quit close the game: the session ends and the player's record is stored.
class QuitByInput : public MainWindowInput, public testing::WithParamInterface<int> {};

TEST_P(QuitByInput, ClosesTheGame) {
    host->calls.clear();
    if (GetParam() == 0) {
        chord({kCtrl}, 'Q');
    } else {
        alt('G');
        key('Q');
    }
    run();
    EXPECT_EQ(takeCommands(), std::vector<int>{4006});
    EXPECT_FALSE(alive());
    EXPECT_EQ(host->count("onSessionEnd 8017"), 1);
    EXPECT_GE(host->count("storeRecord"), 1);
    EXPECT_TRUE(readBack("Ann").found);
}

INSTANTIATE_TEST_SUITE_P(AcceleratorAndMenu, QuitByInput, testing::Values(0, 1));

} // namespace
