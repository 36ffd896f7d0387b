#pragma once
// What every end-to-end run of the host program starts from: its own X display of the host's
// desktop size, the program from the output folder with the player file and registry in a
// temporary folder, real input through xdotool and shots of its window, looked at in
// desktop pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "ConfigDir.h"
#include "plat/pixmap.h"
#include "XSession.h"

namespace hostgame {

inline const std::string kOut = PELLAN_OUT_DIR;
inline const std::string kProgram = kOut + "/tavrin-slots";
// The host's desktop (its default size) and the main window's first placement on it: the
// minimum client area (632 x 412) centred, its caption at the top.
constexpr int kDeskW = 1280;
constexpr int kDeskH = 960;
constexpr int kWinTop = (kDeskH - 412) / 2;
constexpr int kCaption = 18;
// A display with room for the window's frame around the desktop: the window then shows the
// desktop unscaled, one desktop pixel to a screen pixel.
constexpr int kUnscaledW = kDeskW + 16;
constexpr int kUnscaledH = kDeskH + 48;

// Waits for a child to end; -1 when it is still running after seconds.
inline int waitExit(int pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// A game that a failed run leaves behind is killed when the run ends.
struct Reap {
    int pid;
    bool ended = false;
    ~Reap() {
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitExit(pid, 10);
        }
    }
};

} // namespace hostgame

class HostGameTest : public testing::Test {
protected:
    HostGameTest() : HostGameTest(hostgame::kDeskW, hostgame::kDeskH) {}
    // A display of the given size (kUnscaledW x kUnscaledH: the desktop unscaled).
    HostGameTest(int displayW, int displayH) : x_(displayW, displayH) {}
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
        return std::stoi(out.substr(at + 6)) / static_cast<double>(hostgame::kDeskW);
    }
    // A click of button at desktop point (x, y).
    void click(unsigned long window, int x, int y, int button = 1) const {
        const double s = scaleOf(window);
        const std::string w = std::to_string(window);
        x_.run({"xdotool", "mousemove", "--window", w, std::to_string(static_cast<int>(x * s)),
                std::to_string(static_cast<int>(y * s))});
        x_.run({"xdotool", "click", "--window", w, std::to_string(button)});
    }
    std::string shoot(unsigned long window, const std::string& name) const {
        std::filesystem::create_directories(E2E_SHOT_DIR);
        const std::string path = std::string(E2E_SHOT_DIR) + "/" + name + ".png";
        std::filesystem::remove(path);
        x_.run({"import", "-window", std::to_string(window), path});
        return path;
    }
    // The host with its sound going to a file (SDL's disk driver), to be measured afterwards;
    // without arguments it chooses its backend itself, as the README's command starts it.
    int spawnGame(const std::vector<std::string>& arguments = {"--backend=sdl"}) const {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", soundFile().c_str(), 1);
        std::vector<std::string> argv = {hostgame::kProgram};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const int pid = x_.spawn(argv);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        return pid;
    }
    std::string soundFile() const { return config_.dir() / "sound.raw"; }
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
    // Shoots the window until the picture passes look, keeping the last shot; null when it
    // does not within seconds.
    std::unique_ptr<plat::Pixmap> shotWhen(unsigned long window, const std::string& name,
                                           const std::function<bool(const plat::Pixmap&)>& look,
                                           int seconds = 20) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            auto picture = plat::readPng(shoot(window, name));
            if (picture && look(*picture))
                return picture;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return nullptr;
    }
    // The splash's picture is deep red at the middle of the desktop, where the main window's
    // tile and every dialog of the start-up are not.
    static bool isSplash(const plat::Pixmap& p, double s) {
        const int cx = static_cast<int>(hostgame::kDeskW / 2 * s);
        const int cy = static_cast<int>(hostgame::kDeskH / 2 * s);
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
    static bool isNavy(std::uint32_t c) {
        return ((c >> 16) & 0xFF) < 40 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) > 100;
    }
    // The widest active (dark blue) caption inside the main window, below its own caption, in
    // desktop pixels: a dialog is up, and its width tells which.
    static int dialogCaptionWidth(const plat::Pixmap& p, double s) {
        using namespace hostgame;
        int widest = 0;
        const int top = static_cast<int>((kWinTop + kCaption + 8) * s);
        const int bottom = std::min(p.height(), static_cast<int>((kWinTop + 430) * s));
        for (int y = top; y < bottom; ++y) {
            int run = 0;
            for (int x = 0; x < p.width(); ++x) {
                run = isNavy(p.rgbAt(x, y)) ? run + 1 : 0;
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
