// The preferences' OK over a cabinet with its bankroll read-out: the read-out is shown or
// hidden at once, not only at the next machine's load.
#include <memory>

#include "DialogScript.h"
#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameState.h"
#include "MachineCatalogue.h"
#include "PlayerHost.h"
#include "PufrMachines.h"
#include "zBitMap.h"
#include "zError.h"
#include "zFSdir.h"
#include "zGlyphSprite.h"
#include "zObjFile.h"
#include "zPalette.h"
#include "zSlotContext.h"
#include "zSlotOptionsDlg.h"
#include "zSndMixer.h"
#include "zSoundPlayer.h"
#include "zSpriteControl.h"

using namespace dialogtest;

namespace {

// The player services as far as the read-out uses them: a current player.
struct OnePlayerHost : PlayerHost {
    PlayerInfo player;
    // The list points at the member above it, so a copy of this host would still list the
    // original's player.
    std::vector<PlayerInfo*> list{&player};
    void deletePlayer(const zString&) override {}
    PlayerInfo* findPlayer(const zString&) override { return nullptr; }
    PlayerInfo* currentPlayer() override { return &player; }
    PlayerManager* playerManager() override { return nullptr; }
    const std::vector<PlayerInfo*>& players() override { return list; }
    bool onGameStart() override { return true; }
    void onGameEnd() override {}
    PlayerInfo* createPlayer(const zString&, int) override { return nullptr; }
    void selectPlayer(PlayerInfo*) override {}
    void onSessionEnd(zWindow*, int, const SessionTotals&) override {}
    void storeRecord(const PlayerRecord&) override {}
};

// Machine 25, its cabinet art left out.
struct BareMachine : PUFR2CM {
    BareMachine() : PUFR2CM(nullptr) {}
    bool LoadCabinet() override { return true; }
};

// The game state keeps raw pointers to host and machine, both members here, so they must outlive
// every use of that state. TearDown resets it before the fixture's members are destroyed.
class PreferencesOverCabinet : public DialogTest {
protected:
    void SetUp() override {
        // An error thrown while loading becomes a fatal failure with its own text, and the test
        // body is then not run.
        try {
            setUpCabinet();
        } catch (const zError& e) {
            FAIL() << e.text(zString(""), true).c_str();
        }
    }
    void setUpCabinet() {
        DialogTest::SetUp();
        zSpriteControl::registerClass(nullptr);
        frame->setVisible(true);
        app.appendFileSearchPath(zFSdir(zString(MACHINES_DATA_DIR)));
        checkMenuCommand(frame, kSoundCommand, true);
        palette = std::make_unique<zPalette>(dataFilePath("slots.pal"));
        frame->setPalette(palette.get());
        GameState& state = gameState();
        state.mainWindow = frame;
        state.host = &host;
        // The amount is in cents: 250075 has to read "$2,500.75" at the end of the test.
        host.player.bankroll = 250075;
        state.machine = &machine;
        // The view needs the cabinet's size, which is taken from the first picture in common.obl.
        // The size is copied out before the picture is freed, and the inner block closes the file
        // straight after.
        zSize cabinet;
        {
            zObjFile common(dataFilePath("common.obl"));
            zBitMap* picture = createResourceBitmap(&common, 0);
            cabinet = picture->getSize();
            picture->free();
        }
        view = new zSlotContext(frame, 1, frame->getClientBounds(), cabinet, palette.get());
        view->show(true);
        ASSERT_TRUE(view->loadMachine(*machineInfo(25)));
        ASSERT_EQ(gameState().cabinetView, view);
    }
    void TearDown() override {
        // The view goes first, while the palette, the machine and the game state it was built on
        // still exist. If set-up failed early it is null, and the delete does nothing.
        delete view;
        GameState& state = gameState();
        if (state.mixer)
            state.mixer->destroy();
        // This drops the mixer pointer too, so the mixer has to be destroyed before it.
        state = GameState();
        zSoundPlayer::get().shutdown();
        DialogTest::TearDown();
    }

    OnePlayerHost host;
    BareMachine machine;
    std::unique_ptr<zPalette> palette;
    zSlotContext* view = nullptr;
};

TEST_F(PreferencesOverCabinet, OkShowsOrHidesTheReadoutAtOnce) {
    zGlyphSprite* readout = view->bankrollReadout();
    ASSERT_NE(readout, nullptr);
    // Hidden earlier: the read-out stays hidden until the preferences show it again.
    setPlayerLong("option.bankroll.show", 1);
    // The stored value is inverted: 1 means hidden. Even an explicit request to show must then
    // leave the priority at -1.
    view->showBankroll(true);
    ASSERT_EQ(readout->getPriority(), -1);
    // The order matters, since each pass clicks the same box and starts from what the last one
    // stored: 1 becomes 0 and priority 100, then 0 becomes 1 and priority -1.
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        script.then([&] {
            plat::Window d = window("Tavrin Slots Options");
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(checked(d, zSlotOptionsDlg::ID_SHOW_BANKROLL), !show);
            click(d, zSlotOptionsDlg::ID_SHOW_BANKROLL);
            key(plat::Key::Return);
        });
        script.start();
        // The constructor runs the whole dialog, so the script must be started before it and has
        // finished when the delete comes.
        delete new zSlotOptionsDlg(frame);
        EXPECT_TRUE(script.done());
        // No machine is loaded between OK and this check, so the change can only come from the
        // dialog.
        EXPECT_EQ(readout->getPriority(), show ? 100 : -1);
        EXPECT_EQ(setting("option.bankroll.show"), show ? 0 : 1);
        if (show)
            EXPECT_STREQ(readout->getText().c_str(), "$2,500.75");
    }
}

} // namespace
