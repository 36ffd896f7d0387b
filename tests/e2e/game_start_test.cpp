// The game as a player starts it: the host program from the output folder on a real display,
// the player file and registry in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "ConfigDir.h"
#include "plat/pixmap.h"
#include "PlayerDatabase.h"
#include "PlayerRecord.h"
#include "XSession.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = PELLAN_OUT_DIR;
const std::string kProgram = kOut + "/tavrin-slots";
// The host's desktop (its default size) and the main window's first placement on it: the
// minimum client area (632 x 412) centred, its caption at the top.
constexpr int kDeskW = 1280;
constexpr int kDeskH = 960;
constexpr int kWinTop = (kDeskH - 412) / 2;
constexpr int kCaption = 18;

// Waits for a child to end; -1 when it is still running after seconds.
int waitExit(int pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

class GameStart : public testing::Test {
protected:
    GameStart() : x_(kDeskW, kDeskH) {}
    void SetUp() override {
        if (!x_.ready())
            GTEST_SKIP() << "no X server for the test: " << x_.why();
        // The message bus library's memory, kept for the process's life by the windowed
        // backend, is not the game's to report (a sanitizer build of the program).
        const std::string rules = config_.dir().write("lsan.supp", "leak:libdbus-1.so\n");
        if (const char* old = std::getenv("LSAN_OPTIONS"))
            oldLsan_ = old;
        ::setenv("LSAN_OPTIONS",
                 ((oldLsan_ ? *oldLsan_ + ":" : std::string()) + "suppressions=" + rules).c_str(),
                 1);
    }
    void TearDown() override {
        if (oldLsan_)
            ::setenv("LSAN_OPTIONS", oldLsan_->c_str(), 1);
        else
            ::unsetenv("LSAN_OPTIONS");
    }
    // The window's scale on the display: the desktop is scaled to fit its window.
    double scaleOf(unsigned long window) const {
        std::string out;
        x_.run({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, &out);
        const std::size_t at = out.find("WIDTH=");
        if (at == std::string::npos)
            return 1.0;
        return std::stoi(out.substr(at + 6)) / static_cast<double>(kDeskW);
    }
    void click(unsigned long window, int x, int y) const {
        const double s = scaleOf(window);
        const std::string w = std::to_string(window);
        x_.run({"xdotool", "mousemove", "--window", w, std::to_string(static_cast<int>(x * s)),
                std::to_string(static_cast<int>(y * s))});
        x_.run({"xdotool", "click", "--window", w, "1"});
    }
    std::string shoot(unsigned long window, const std::string& name) const {
        fs::create_directories(E2E_SHOT_DIR);
        const std::string path = std::string(E2E_SHOT_DIR) + "/" + name + ".png";
        fs::remove(path);
        x_.run({"import", "-window", std::to_string(window), path});
        return path;
    }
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

    // The host with its sound going to a file (SDL's disk driver), to be measured afterwards.
    int spawnGame() const {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (config_.dir() / "sound.raw").c_str(), 1);
        const int pid = x_.spawn({kProgram, "--backend=sdl"});
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        return pid;
    }
    // The bytes of sound the device played that were not silence.
    std::uintmax_t soundBytes() const {
        std::ifstream in(config_.dir() / "sound.raw", std::ios::binary);
        std::uintmax_t loud = 0;
        for (char c; in.get(c);)
            loud += c != 0;
        return loud;
    }
    void key(unsigned long window, const std::string& name) const {
        x_.run({"xdotool", "key", "--window", std::to_string(window), name});
    }
    void typeKeys(unsigned long window, const std::string& text) const {
        x_.run({"xdotool", "type", "--window", std::to_string(window), text});
    }
    using Look = bool (*)(const plat::Pixmap&, double);
    // Shoots the window until the picture shows what look looks for, keeping the shot that
    // does; false when it does not come within 20 seconds.
    bool waitForShot(unsigned long window, const std::string& name, Look look) const {
        const double s = scaleOf(window);
        for (int i = 0; i < 100; ++i) {
            auto picture = plat::readPng(shoot(window, name));
            if (picture && look(*picture, s))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    // The splash's picture is deep red at the middle of the desktop, where the main window's
    // tile and every dialog of the start-up are not.
    static bool isSplash(const plat::Pixmap& p, double s) {
        const int cx = static_cast<int>(kDeskW / 2 * s);
        const int cy = static_cast<int>(kDeskH / 2 * s);
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = cy - 20; y < cy + 20; ++y)
            for (int x = cx - 20; x < cx + 20; ++x, ++n) {
                const std::uint32_t c = p.rgbAt(x, y);
                r += (c >> 16) & 0xFF;
                g += (c >> 8) & 0xFF;
                b += c & 0xFF;
            }
        return r / n > 110 && g / n < 80 && b / n < 80;
    }
    // The widest active (dark blue) caption inside the main window, below its own caption, in
    // desktop pixels: a dialog is up, and its width tells which.
    static int dialogCaptionWidth(const plat::Pixmap& p, double s) {
        int widest = 0;
        const int top = static_cast<int>((kWinTop + kCaption + 8) * s);
        const int bottom = std::min(p.height(), static_cast<int>((kWinTop + 430) * s));
        for (int y = top; y < bottom; ++y) {
            int run = 0;
            for (int x = 0; x < p.width(); ++x) {
                const std::uint32_t c = p.rgbAt(x, y);
                const bool navy =
                    ((c >> 16) & 0xFF) < 40 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) > 100;
                run = navy ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return static_cast<int>(widest / s);
    }
    // The two player dialogs are 187 units wide, the selection more than half as wide again.
    static bool isPlayerDialog(const plat::Pixmap& p, double s) {
        const int w = dialogCaptionWidth(p, s);
        return w > 200 && w < 330;
    }
    static bool isSelection(const plat::Pixmap& p, double s) {
        return dialogCaptionWidth(p, s) > 360;
    }

    ConfigDir config_;
    XSession x_;
    std::optional<std::string> oldLsan_;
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

    // A second start finds this one and ends at once with 0. Its window took the display's
    // focus for a moment; the window manager a desktop has would give it back.
    std::string out;
    EXPECT_EQ(x_.run({kProgram, "--backend=sdl"}, &out), 0);
    x_.run({"xdotool", "windowfocus", "--sync", std::to_string(desk)});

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
