// The preferences survive a restart of the game, end to end: a named player is started in the
// game, Ctrl+O opens the preferences through the main window's accelerator, every choice is
// changed by keys and taken with Enter, and the close box ends the game, which stores the
// player's record itself. A second process starts the game over the same player file and
// configuration folder, starts the player again, and finds every choice in the dialog.
#include <cstdlib>
#include <string>

#include "GameMenus.h"
#include "GameProfile.h"
#include "MainWindowInput.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "PlayerSettings.h"
#include "SlotDialogFixture.h"
#include "TempDir.h"
#include "TestPhase.h"
#include "zSlotOptionsDlg.h"

namespace {

using D = zSlotOptionsDlg;
const char* const kPrefs = "Tavrin Slots Options";
const char* const kTest = "GameRestart.EveryPreferenceComesBack";
const char* const kPhases = "GAME_RESTART";

class GameRestart : public MainWindowInputTest {
protected:
    void SetUp() override {
        if (!testPhase(kPhases).empty()) {
            dir_ = testPhaseDir(kPhases);
            // The fixture's own configuration folder gives way to the one both phases share.
            ::setenv("TAVRIN_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        }
        MainWindowInputTest::SetUp();
        if (!dir_.empty()) {
            db = std::make_unique<PlayerDatabase>(dir_ + "/players.dat");
            std::string error;
            ASSERT_TRUE(db->load(error)) << error;
            host = std::make_unique<RecordingHost>(*db);
        }
    }
    void choose();
    void check();

    static plat::Window prefs() {
        for (plat::Window w : slotdlg::openDialogs())
            if (plat::windowText(w) == kPrefs)
                return w;
        return nullptr;
    }
    static bool checked(int id) {
        return plat::sendMessage(plat::dlgItem(prefs(), id), plat::ButtonMsg::GetCheck, 0, 0) ==
               plat::ButtonState::Checked;
    }
    static bool enabled(int id) { return plat::isWindowEnabled(plat::dlgItem(prefs(), id)); }

    std::string dir_;
};

void GameRestart::choose() {
    ASSERT_TRUE(startRecording());
    startPlayer("Ann");
    run();
    slotdlg::Script script(app);
    bool opened = false;
    script.then([&] {
        opened = prefs() != nullptr;
        alt('L'); // Last Player
        alt('H'); // Extra High Payouts, which offers High Payout Info
        alt('I'); // ... taken off: no warning
        alt('F'); // Fastest
        alt('N'); // Reel Spinning Sounds off
        alt('A'); // All Other Sounds off
        alt('K'); // the bankroll readout off
    });
    script.then([&] { key(plat::Key::Return); });
    chord({plat::Key::Control}, 'O');
    run();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(takeCommands(), std::vector<int>{4057});
    ASSERT_TRUE(slotdlg::openDialogs().empty());

    clickCloseBox(mainNative());
    run();
    EXPECT_FALSE(alive());
}

void GameRestart::check() {
    ASSERT_TRUE(startRecording());
    PlayerInfo* ann = db->findPlayer(zString("Ann"));
    ASSERT_NE(ann, nullptr);
    window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(ann));
    run();
    // One sound box stayed on: the Sound command is still on.
    EXPECT_TRUE(isMenuCommandChecked(window, 4056));

    slotdlg::Script script(app);
    bool opened = false;
    script.then([&] {
        opened = prefs() != nullptr;
        EXPECT_TRUE(checked(D::ID_LAST_PLAYER));
        EXPECT_FALSE(checked(D::ID_PROMPT));
        EXPECT_TRUE(checked(D::ID_PAY_HIGH));
        EXPECT_FALSE(checked(D::ID_PAY_TRUE));
        EXPECT_TRUE(enabled(D::ID_HIGHPAY_INFO));
        EXPECT_FALSE(checked(D::ID_HIGHPAY_INFO));
        EXPECT_TRUE(checked(D::ID_SPEED_FASTEST));
        EXPECT_FALSE(checked(D::ID_SPEED_NORMAL));
        EXPECT_FALSE(checked(D::ID_SND_SPINNING));
        EXPECT_TRUE(checked(D::ID_SND_SPINSTOP));
        EXPECT_FALSE(checked(D::ID_SND_ALL));
        EXPECT_FALSE(checked(D::ID_SHOW_BANKROLL));
        key(plat::Key::Escape);
    });
    chord({plat::Key::Control}, 'O');
    run();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(slotdlg::openDialogs().empty());

    long startPlayer = 0;
    EXPECT_TRUE(getProfileLong(zString("StartPlayer"), startPlayer));
    EXPECT_EQ(startPlayer, 1);
    zString last;
    EXPECT_TRUE(getProfileString(zString("LastPlayerName"), last));
    EXPECT_EQ(last, zString("Ann"));
}

TEST_F(GameRestart, EveryPreferenceComesBack) {
    const std::string phase = testPhase(kPhases);
    if (phase == "Choose") {
        choose();
        return;
    }
    if (phase == "Check") {
        check();
        return;
    }
    TempDir dir;
    ASSERT_EQ(runTestPhase(kTest, kPhases, "Choose", dir.path()), 0);
    EXPECT_FALSE(dir.read("players.dat").empty());
    EXPECT_EQ(runTestPhase(kTest, kPhases, "Check", dir.path()), 0);
}

} // namespace
