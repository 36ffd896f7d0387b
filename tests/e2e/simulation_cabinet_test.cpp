// The simulation dialog over a machine's loaded cabinet in the game's own main window, on a
// real (virtual) X display: shot while a long run goes and after it was stopped. Around the
// dialog the screen must still show the cabinet as it stood before the dialog opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MachineCatalogue.h"
#include "MainWindowOnScreen.h"
#include "plat/controls.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zSlotMachine.h"
#include "zSlotSimDlg.h"

namespace {

constexpr int deskW = 1280;
constexpr int deskH = 960;
const char* const title = "Simulation cabinet test";
const std::string simTitle = "SlotMachine Simulation Dialog - [";

// What the ticking timer sees of the dialog while its own loop runs.
struct Seen {
    plat::Rect rect{};
    plat::Rect results{};   // the report's list box
    bool stopShown = false; // Start read "&Stop Simulation" at some tick
    std::string status;     // the progress text at the last tick
    std::string ended;      // a file made once the run has ended, for the shots' script
};
Seen g_seen;

plat::Window simDialog() {
    plat::Window found = nullptr;
    plat::enumThreadWindows([&](plat::Window w) {
        if (plat::isWindowVisible(w) && plat::windowText(w).rfind(simTitle, 0) == 0) {
            found = w;
            return false;
        }
        return true;
    });
    return found;
}
void watch(plat::TimerId, plat::Ticks) {
    if (plat::Window d = simDialog()) {
        g_seen.rect = plat::windowRect(d);
        g_seen.results = plat::windowRect(plat::dlgItem(d, zSlotSimDlg::ID_RESULTS));
        g_seen.stopShown |=
            plat::windowText(plat::dlgItem(d, zSlotSimDlg::ID_START)) == "&Stop Simulation";
        g_seen.status = plat::windowText(plat::dlgItem(d, zSlotSimDlg::ID_STATUS));
        // Start reads Start again once the stopped run has written its report.
        if (g_seen.stopShown && !g_seen.ended.empty() &&
            plat::windowText(plat::dlgItem(d, zSlotSimDlg::ID_START)) != "&Stop Simulation" &&
            !std::filesystem::exists(g_seen.ended))
            std::ofstream(g_seen.ended) << "ended\n";
    }
}

class SimulationOverCabinet : public MainWindowOnScreen {
protected:
    SimulationOverCabinet() : MainWindowOnScreen(title, deskW, deskH) {}
};

TEST_F(SimulationOverCabinet, RunningAndAfterARun) {
    if (!ready())
        return;
    zSlotMachine* machine = createMachine(25, window_);
    ASSERT_NE(machine, nullptr);
    install(machine, 25);
    ASSERT_TRUE(machine->ReelsLoaded());
    auto cabinet = grab("simulation-cabinet-before");
    ASSERT_TRUE(cabinet);

    const std::string shots = E2E_SHOT_DIR;
    const std::string mid = shots + "/simulation-over-cabinet-running.png";
    const std::string after = shots + "/simulation-over-cabinet-after-run.png";
    std::filesystem::remove(mid);
    std::filesystem::remove(after);
    const std::string log =
        (std::filesystem::temp_directory_path() / "simulation-cabinet-e2e.txt").string();
    std::filesystem::remove(log);
    const std::string ended =
        (std::filesystem::temp_directory_path() / "simulation-cabinet-e2e.ended").string();
    std::filesystem::remove(ended);

    // The dialog runs its own loop, so the keys and the shots come from outside: twenty
    // million spins (far more than the run is given), the log in the temporary folder,
    // Start; a shot while it runs; Stop; once the run has ended (a busy machine can take
    // seconds to get there), a shot of the report; Escape.
    const std::string w = std::to_string(xwindow_);
    const std::string key = "xdotool key --delay 30 --window " + w + " ";
    std::string script = "sleep 2; xdotool windowfocus --sync " + w + "; " + key +
                         "Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                         "2 0 0 0 0 0 0 0; " +
                         key + "Tab Tab Tab Tab End";
    for (int i = 0; i < 12; ++i)
        script += " BackSpace";
    script += "; xdotool type --window " + w + " '" + log + "'; " + key + "Return; sleep 3; " +
              "import -window " + w + " '" + mid + "'; " + key + "Return; " +
              "i=0; while [ ! -e '" + ended + "' ] && [ $i -lt 300 ]; do sleep 0.1; " +
              "i=$((i+1)); done; sleep 1; " + "import -window " + w + " '" + after + "'; " + key +
              "Escape";
    x_.spawn({"sh", "-c", script});
    g_seen = Seen{};
    g_seen.ended = ended;
    plat::TimerId tick = plat::setTimer(50, &watch);
    machine->OpenSimulation();
    plat::killTimer(tick);
    std::filesystem::remove(ended);

    EXPECT_TRUE(g_seen.stopShown) << "the run never showed its Stop";
    EXPECT_EQ(g_seen.status, "100%");
    auto running = plat::readPng(mid);
    auto report = plat::readPng(after);
    ASSERT_TRUE(running && report);

    // The run was stopped part way: a report, and fewer spins than asked.
    {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("Spins = ");
        ASSERT_NE(at, std::string::npos);
        const long spins = std::stol(text.substr(at + 8));
        EXPECT_GT(spins, 0);
        EXPECT_LT(spins, 20000000);
    }
    std::filesystem::remove(log);

    // The dialog stands inside the main window, and a ring just outside it shows the
    // cabinet as it was: the same pixels, and many colours (not felt, not a blank frame).
    const plat::Rect d = g_seen.rect;
    const plat::Rect f = plat::windowRect(reinterpret_cast<plat::Window>(window_->getPeer()));
    ASSERT_GT(d.right - d.left, 0);
    ASSERT_TRUE(d.left - 12 >= f.left && d.top - 12 >= f.top && d.right + 12 <= f.right &&
                d.bottom + 12 <= f.bottom);
    for (const auto* shot : {running.get(), report.get()}) {
        int ring = 0, same = 0, inside = 0, changed = 0;
        std::set<std::uint32_t> colours;
        for (int y = d.top - 12; y < d.bottom + 12; ++y)
            for (int x = d.left - 12; x < d.right + 12; ++x) {
                const std::uint32_t was = cabinet->rgbAt(x, y), now = shot->rgbAt(x, y);
                const bool in = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
                const bool outer =
                    x < d.left - 4 || x >= d.right + 4 || y < d.top - 4 || y >= d.bottom + 4;
                if (in) {
                    ++inside;
                    changed += !near(was, now);
                } else if (outer) {
                    ++ring;
                    same += near(was, now);
                    colours.insert(now & 0xF8F8F8);
                }
            }
        EXPECT_GT(changed, inside / 2) << "the dialog is not on the screen";
        EXPECT_EQ(same, ring) << "the cabinet around the dialog changed";
        EXPECT_GT(colours.size(), 30u) << "around the dialog is no cabinet";
    }

    // The report's counter lines stand in columns: under the machine's name come 22 lines
    // of three reel groups, two spaces apart. In the list's even-width font those two spaces
    // are blank on every line at once, a stripe two characters wide (about 16 pixels); in a
    // font of uneven widths the spaces are narrow and the lines drift, so no such stripe
    // stays clear.
    const plat::Rect r = g_seen.results;
    ASSERT_GT(r.right - r.left, 40);
    auto ink = [&](int x, int y) {
        const std::uint32_t c = report->rgbAt(x, y);
        return ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
    };
    const int left = r.left + 3, right = r.right - 24; // inside the border, short of the bar
    std::vector<std::pair<int, int>> lines;            // rows of text: [top, bottom)
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
        bool any = false;
        for (int x = left; x < right && !any; ++x)
            any = ink(x, y);
        if (any && (lines.empty() || lines.back().second != y))
            lines.push_back({y, y + 1});
        else if (any)
            lines.back().second = y + 1;
    }
    ASSERT_GE(lines.size(), 23u) << "the report shows no counter lines";
    std::vector<bool> used(static_cast<std::size_t>(right - left), false);
    for (std::size_t i = 1; i <= 22; ++i)
        for (int y = lines[i].first; y < lines[i].second; ++y)
            for (int x = left; x < right; ++x)
                if (ink(x, y))
                    used[static_cast<std::size_t>(x - left)] = true;
    int first = 0, last = static_cast<int>(used.size()) - 1;
    while (first < last && !used[static_cast<std::size_t>(first)])
        ++first;
    while (last > first && !used[static_cast<std::size_t>(last)])
        --last;
    int gaps = 0, run = 0;
    for (int x = first; x <= last; ++x) {
        run = used[static_cast<std::size_t>(x)] ? 0 : run + 1;
        gaps += run == 12; // one more blank stripe of two characters or more
    }
    EXPECT_GE(gaps, 2) << "the counter lines' columns do not line up";
}

} // namespace
