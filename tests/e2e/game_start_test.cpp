// The game as a player starts it: the host program from the output folder on a real display,
// the player file and registry in a temporary folder.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostGameTest.h"
#include "PlayerDatabase.h"
#include "PlayerRecord.h"

namespace fs = std::filesystem;

namespace {

using namespace hostgame;

class GameStart : public HostGameTest {
protected:
    // The program's standard error and output, and its exit status.
    int runHeadless(const std::string& program, std::string& output) const {
        return x_.run({"sh", "-c", "'" + program + "' --backend=headless 2>&1"}, &output);
    }
    // A copy of the output folder made of links (the program and the plug-in copied, so that
    // each finds its own folder), with one file left out.
    std::string copyWithout(const std::string& left) const {
        const fs::path copy = fs::path(config_.dir().path()) / "copy";
        fs::create_directories(copy);
        for (const auto& entry : fs::recursive_directory_iterator(kOut)) {
            const fs::path rel = fs::relative(entry.path(), kOut);
            if (entry.is_directory())
                fs::create_directories(copy / rel);
            else if (rel == left)
                continue;
            else if (rel == "tavrin-slots" || rel == "Slot.so")
                fs::copy_file(entry.path(), copy / rel);
            else
                fs::create_symlink(entry.path(), copy / rel);
        }
        return copy.string();
    }
    std::string playerFile() const {
        std::ifstream in(config_.dir() / "players.dat", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int occurrences(const std::string& hay, const std::string& needle) {
        int n = 0;
        for (std::size_t at = hay.find(needle); at != std::string::npos;
             at = hay.find(needle, at + 1))
            ++n;
        return n;
    }
    // The bytes of sound the device played that were not silence.
    std::uintmax_t soundBytes() const {
        std::ifstream in(config_.dir() / "sound.raw", std::ios::binary);
        std::uintmax_t loud = 0;
        for (char c; in.get(c);)
            loud += c != 0;
        return loud;
    }
};

// A first start: the splash with its opening sound, the new-player dialog typed into, the
// machine selection; leaving it with no machine loaded ends the game with 0.
TEST_F(GameStart, AFirstStartRunsTheSplashANewPlayerAndTheSelectionByRealInput) {
    const int pid = spawnGame();
    ASSERT_GT(pid, 0);
    const unsigned long desk = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk, 0u);
    EXPECT_TRUE(waitForShot(desk, "game-splash", isSplash)) << "no splash";
    EXPECT_TRUE(waitForShot(desk, "game-new-player", isPlayerDialog)) << "no new-player dialog";

    // A second start finds this one and ends at once with 0, without a window of its own:
    // one would have taken the display's focus (there is no window manager to give it back).
    auto focused = [this] {
        std::string f;
        return x_.run({"xdotool", "getwindowfocus"}, &f) == 0 ? std::stoul(f) : 0ul;
    };
    ASSERT_EQ(focused(), desk);
    // Another program's window over the game: the second start brings the game up over it,
    // although the new-player dialog holds the game in its own loop.
    const unsigned long cover = x_.openCover();
    ASSERT_TRUE(x_.stackedAbove(cover, desk));
    std::string out;
    EXPECT_EQ(x_.run({kProgram, "--backend=sdl"}, &out), 0);
    EXPECT_EQ(focused(), desk) << "the second start showed a window";
    bool cameForward = false;
    for (int i = 0; i < 100 && !(cameForward = x_.stackedAbove(desk, cover)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(cameForward) << "the running game stayed behind the other window";

    typeKeys(desk, "Ann");
    key(desk, "Return");
    EXPECT_TRUE(waitForShot(desk, "game-select-machine", isSelection)) << "no selection";
    key(desk, "Escape");
    const int code = waitExit(pid, 30);
    if (code < 0)
        ::kill(pid, SIGKILL);
    EXPECT_EQ(code, 0);
    EXPECT_GT(soundBytes(), 0u) << "the opening sound reached the audio device";
    const std::string file = playerFile();
    EXPECT_EQ(occurrences(file, "__tAVriNsLot__"), 1);
    EXPECT_EQ(occurrences(file, "Ann"), 1);
}

// A start over a prepared player file: the splash ended by a click, the choose-player dialog
// answered by keys (the list is newest first, so Down then Enter picks the middle one).
TEST_F(GameStart, AStartWithPlayersChoosesOneByKeysAndOffersTheSelection) {
    {
        PlayerDatabase db(config_.dir() / "players.dat");
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        for (const char* name : {"Ann", "Bob", "Cy"})
            db.createPlayer(zString(name), 21);
        ASSERT_TRUE(db.flush());
    }
    const int pid = spawnGame();
    ASSERT_GT(pid, 0);
    const unsigned long desk = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk, 0u);
    ASSERT_TRUE(waitForShot(desk, "game-splash-players", isSplash)) << "no splash";
    click(desk, kDeskW / 2, kDeskH / 2);
    EXPECT_TRUE(waitForShot(desk, "game-choose-player", isPlayerDialog)) << "no choose dialog";
    // On a busy machine the splash can end by itself before the click reaches it, and the
    // click then selects the list line under it: Home puts the selection back on the first.
    key(desk, "Home");
    key(desk, "Down");
    key(desk, "Return");
    EXPECT_TRUE(waitForShot(desk, "game-select-machine-bob", isSelection)) << "no selection";
    key(desk, "Escape");
    const int code = waitExit(pid, 30);
    if (code < 0)
        ::kill(pid, SIGKILL);
    EXPECT_EQ(code, 0);

    // The player who started is the one whose play was recorded.
    PlayerDatabase after(config_.dir() / "players.dat");
    std::string error;
    ASSERT_TRUE(after.load(error)) << error;
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        SCOPED_TRACE(name);
        PlayerInfo* p = after.findPlayer(zString(name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->recordOfKind(15) != nullptr, std::string(name) == "Bob");
    }
    EXPECT_EQ(occurrences(playerFile(), "__tAVriNsLot__"), 1);
}

TEST_F(GameStart, ACopyWithoutAFileItNeedsNamesIt) {
    for (const char* name : {"Slot.so", "slots/16bit/common.obl", "libPellan12.so"}) {
        SCOPED_TRACE(name);
        const std::string folder = copyWithout(name);
        std::string out;
        const int code = runHeadless(folder + "/tavrin-slots", out);
        EXPECT_NE(code, 0) << out;
        EXPECT_NE(out.find(std::string(name).substr(std::string(name).rfind('/') + 1)),
                  std::string::npos)
            << out;
        fs::remove_all(folder);
    }
}

} // namespace
