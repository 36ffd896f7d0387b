// The preferences survive a restart: one process chooses everything by keys and clicks and
// stores the player's settings in the player's record of this game in a player file; a new
// process on the same player file and configuration folder reads them back, and the dialog
// shows every choice again, the starting player from the profile included.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DialogScript.h"
#include "GameKinds.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "TempDir.h"
#include "TestPhase.h"
#include "zSlotOptionsDlg.h"

using namespace dialogtest;

namespace {

using D = zSlotOptionsDlg;
constexpr std::int16_t kPlayer = 3;
const char* const kPrefs = "Tavrin Slots Options";
const char* const kTest = "PreferencesRestart.ChoicesSurviveARestart";
const char* const kPhases = "PREFS_RESTART";

// The test runs this program again for each phase, in the phase's process with the folder
// both share.
class PreferencesRestart : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (!testPhase(kPhases).empty()) {
            dir_ = testPhaseDir(kPhases);
            // The fixture's own configuration folder gives way to the one both phases share.
            ::setenv("TAVRIN_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        }
    }
    void choose();
    void readBack();
    std::string playerFile() const { return dir_ + "/players.dat"; }
    void runPreferences() {
        script.start();
        delete new zSlotOptionsDlg(frame);
        EXPECT_TRUE(script.done());
    }

    std::string dir_;
};

void PreferencesRestart::choose() {
    checkMenuCommand(frame, kSoundCommand, true);
    script.then([&] {
        plat::Window d = window(kPrefs);
        ASSERT_NE(d, nullptr);
        click(d, D::ID_PAY_HIGH);
        alt('i'); // no warning: High Payout Info off
        click(d, D::ID_LAST_PLAYER);
        alt('f');
        click(d, D::ID_SHOW_BANKROLL);
        alt('n'); // Reel Spinning Sounds off
    });
    script.then([&] { key(plat::Key::Return); });
    runPreferences();

    // What the game stores at each booking and at close: the settings' serial form behind its
    // length, in the player's record of this game.
    unsigned long n = 0;
    playerSettings().serialize(nullptr, n);
    std::string settings(4 + n, '\0');
    for (int i = 0; i < 4; ++i)
        settings[static_cast<std::size_t>(i)] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
    playerSettings().serialize(reinterpret_cast<unsigned char*>(settings.data() + 4), n);
    PlayerRecord record;
    record.playerId = kPlayer;
    record.gameKind = kSlotGameKind;
    record.kindFlag = static_cast<std::int16_t>(gameKindFlag(kSlotGameKind));
    ASSERT_TRUE(record.setSettings(settings.data(), static_cast<std::uint32_t>(settings.size())));
    std::string bytes;
    record.encode(bytes);
    std::ofstream(playerFile(), std::ios::binary) << bytes;
}

void PreferencesRestart::readBack() {
    std::string bytes;
    bool missing = true;
    ASSERT_TRUE(PlayerManager::readFile(playerFile(), bytes, missing));
    ASSERT_FALSE(missing);
    std::vector<PlayerRecord*> records;
    ASSERT_TRUE(PlayerManager::readRecords(bytes, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->playerId, kPlayer);
    ASSERT_EQ(records[0]->gameKind, kSlotGameKind);
    const unsigned char* body = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(records[0]->settingsBody(body, length));
    ASSERT_TRUE(playerSettings().parse(body, length));
    for (PlayerRecord* r : records)
        delete r;
    // The player's start puts the Sound command as the settings have it.
    checkMenuCommand(frame, kSoundCommand, setting("snd.on", 0) != 1);

    script.then([&] {
        plat::Window d = window(kPrefs);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(checked(d, D::ID_PAY_HIGH));
        EXPECT_FALSE(checked(d, D::ID_PAY_TRUE));
        EXPECT_TRUE(enabled(d, D::ID_HIGHPAY_INFO));
        EXPECT_FALSE(checked(d, D::ID_HIGHPAY_INFO));
        EXPECT_TRUE(checked(d, D::ID_LAST_PLAYER));
        EXPECT_TRUE(checked(d, D::ID_SPEED_FASTEST));
        EXPECT_FALSE(checked(d, D::ID_SHOW_BANKROLL));
        EXPECT_FALSE(checked(d, D::ID_SND_SPINNING));
        EXPECT_TRUE(checked(d, D::ID_SND_SPINSTOP));
        EXPECT_TRUE(checked(d, D::ID_SND_ALL));
        key(plat::Key::Escape);
    });
    runPreferences();
    long start = 0;
    EXPECT_TRUE(getProfileLong(zString("StartPlayer"), start));
    EXPECT_EQ(start, 1);
}

TEST_F(PreferencesRestart, ChoicesSurviveARestart) {
    const std::string phase = testPhase(kPhases);
    if (phase == "Choose") {
        choose();
        return;
    }
    if (phase == "ReadBack") {
        readBack();
        return;
    }
    TempDir dir;
    ASSERT_EQ(runTestPhase(kTest, kPhases, "Choose", dir.path()), 0);
    EXPECT_FALSE(dir.read("players.dat").empty());
    EXPECT_NE(dir.read("config/user.reg").find("StartPlayer"), std::string::npos);
    EXPECT_EQ(runTestPhase(kTest, kPhases, "ReadBack", dir.path()), 0);
}

} // namespace
