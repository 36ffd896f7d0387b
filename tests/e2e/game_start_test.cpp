// The game as a player starts it: the host program from the output folder on a real display,
// the player file and registry in a temporary folder.
#include <gtest/gtest.h>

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
#include "XSession.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = PELLAN_OUT_DIR;
const std::string kProgram = kOut + "/tavrin-slots";
// The host's desktop (its default size) and the main window's first placement on it: the
// minimum client area (632 x 412) centred, the frame around it.
constexpr int kDeskW = 1280;
constexpr int kDeskH = 960;
constexpr int kWinLeft = (kDeskW - 632) / 2;
constexpr int kWinTop = (kDeskH - 412) / 2;
constexpr int kWinRight = kWinLeft + 632 + 2 * 4;
constexpr int kFrame = 4;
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
    void clickCloseBox(unsigned long window) const {
        click(window, kWinRight - kFrame - 6, kWinTop + kFrame + kCaption / 2);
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

    ConfigDir config_;
    XSession x_;
    std::optional<std::string> oldLsan_;
};

TEST_F(GameStart, TheMainWindowOpensAndItsCloseBoxEndsTheGameWithZero) {
    const int pid = x_.spawn({kProgram, "--backend=sdl"});
    ASSERT_GT(pid, 0);
    const unsigned long desk = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk, 0u);
    // Painting the cabinet takes a moment in a sanitizer build.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string shot = shoot(desk, "game-main-window");
    auto picture = plat::readPng(shot);
    ASSERT_TRUE(picture);
    const double s = scaleOf(desk);
    // Inside the client area the tile covers the view: not the desktop's colour.
    const std::uint32_t desktop = picture->rgbAt(5, 5) & 0xFFFFFF;
    const std::uint32_t inside = picture->rgbAt(static_cast<int>((kWinLeft + 300) * s),
                                                static_cast<int>((kWinTop + 250) * s)) &
                                 0xFFFFFF;
    EXPECT_NE(inside, desktop);

    // A second start finds this one and ends at once with 0.
    std::string out;
    EXPECT_EQ(x_.run({kProgram, "--backend=sdl"}, &out), 0);

    clickCloseBox(desk);
    EXPECT_EQ(waitExit(pid, 30), 0);
    const std::string first = playerFile();
    EXPECT_EQ(occurrences(first, "__tAVriNsLot__"), 1);

    // A restart finds the reserved player and makes no other.
    const int again = x_.spawn({kProgram, "--backend=sdl"});
    const unsigned long desk2 = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk2, 0u);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    clickCloseBox(desk2);
    const int code = waitExit(again, 30);
    if (code < 0)
        ::kill(again, SIGKILL);
    EXPECT_EQ(code, 0);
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
