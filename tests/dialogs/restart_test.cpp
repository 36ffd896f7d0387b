// The preferences survive a restart: one process chooses everything by keys and clicks and
// stores the player's settings in the player's record of this game in a player file; a new
// process on the same player file and configuration folder reads them back, and the dialog
// shows every choice again, the starting player from the profile included.
#include <spawn.h>
#include <sys/wait.h>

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
#include "zSlotOptionsDlg.h"

extern char** environ;

using namespace dialogtest;

namespace {

using D = zSlotOptionsDlg;
constexpr std::int16_t kPlayer = 3;
const char* const kPrefs = "Tavrin Slots Options";

// The test runs this program again for each phase, in the phase's process with the folder
// both share.
class PreferencesRestart : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (const char* dir = std::getenv("PREFS_RESTART_DIR")) {
            dir_ = dir;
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

// Runs this test again as one phase; answers its exit status.
int runPhase(const std::string& phase, const std::string& dir) {
    std::vector<std::string> args = {"/proc/self/exe",
                                     "--gtest_filter=PreferencesRestart.ChoicesSurviveARestart"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"PREFS_RESTART_DIR=" + dir, "PREFS_RESTART_PHASE=" + phase};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PREFS_RESTART_", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PreferencesRestart, ChoicesSurviveARestart) {
    if (const char* phase = std::getenv("PREFS_RESTART_PHASE")) {
        if (std::string(phase) == "Choose")
            choose();
        else
            readBack();
        return;
    }
    TempDir dir;
    ASSERT_EQ(runPhase("Choose", dir.path()), 0);
    EXPECT_FALSE(dir.read("players.dat").empty());
    EXPECT_NE(dir.read("config/user.reg").find("StartPlayer"), std::string::npos);
    EXPECT_EQ(runPhase("ReadBack", dir.path()), 0);
}

} // namespace
