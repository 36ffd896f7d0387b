#pragma once
// What the session's scripted play needs besides the driver: the screen as the player sees it
// (a copy of the composed desktop, compared region by region, kept as a PNG to be looked at),
// the state of a dialog's items and of the menu commands as shown, a game of one coin, and the
// same game started again on the files the last run left.
//
// Every function is the test thread's; each looks at the game through PlayDriver::read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameMenus.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "PlayDriver.h"
#include "TempDir.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"

namespace session {

// ---- the screen ----

struct Shot {
    plat::Framebuffer fb;
    // The share of the pixels inside r (screen coordinates, cut to the screen) that differ
    // from other's; 0 for an empty region.
    double changedIn(const Shot& other, plat::Rect r) const {
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min({r.right, fb.width, other.fb.width});
        r.bottom = std::min({r.bottom, fb.height, other.fb.height});
        if (r.right <= r.left || r.bottom <= r.top)
            return 0;
        long changed = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                changed += (fb.at(x, y) & 0xFFFFFF) != (other.fb.at(x, y) & 0xFFFFFF);
        return static_cast<double>(changed) /
               (static_cast<double>(r.right - r.left) * (r.bottom - r.top));
    }
    // The number of distinct colours inside r: a blank or flat-filled region has one or two.
    std::size_t coloursIn(plat::Rect r) const {
        std::vector<std::uint32_t> seen;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, fb.height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, fb.width); ++x) {
                const std::uint32_t c = fb.at(x, y) & 0xFFFFFF;
                if (std::find(seen.begin(), seen.end(), c) == seen.end())
                    seen.push_back(c);
                if (seen.size() > 64)
                    return seen.size();
            }
        return seen.size();
    }
};

// The screen as it stands, composed as the backend presents it; kept as name.png in the
// shot folder when a name is given.
inline Shot shoot(PlayDriver& d, const std::string& name = "") {
    Shot s;
    d.read([&] { s.fb = plat::composeDesktop(); });
    if (!name.empty()) {
        std::filesystem::create_directories(PLAY_SHOT_DIR);
        EXPECT_TRUE(plat::writePng(std::string(PLAY_SHOT_DIR) + "/session-" + name + ".png",
                                   s.fb.pixels.data(), s.fb.width, s.fb.height, s.fb.width))
            << name;
    }
    return s;
}

// A window's rectangle on the screen; empty when it is gone.
inline plat::Rect rectOf(PlayDriver& d, const std::function<plat::Window()>& which) {
    return d.read([&] {
        plat::Window w = which();
        return w && plat::isWindowVisible(w) ? plat::windowRect(w) : plat::Rect{};
    });
}
inline plat::Rect dialogRect(PlayDriver& d, const std::string& title) {
    return rectOf(d, [&] { return PlayDriver::dialogTitled(title); });
}

// A window seen on the screen: where it stands, the screen now differs from the screen
// before it opened over most of its area and shows a picture or text there, not a flat fill.
inline ::testing::AssertionResult seenOnScreen(const Shot& before, const Shot& now, plat::Rect r) {
    if (r.right <= r.left || r.bottom <= r.top)
        return ::testing::AssertionFailure() << "the window is not shown";
    const double changed = now.changedIn(before, r);
    const std::size_t colours = now.coloursIn(r);
    if (changed < 0.5 || colours < 3)
        return ::testing::AssertionFailure()
               << changed * 100 << "% of its area changed, " << colours << " colours";
    return ::testing::AssertionSuccess();
}

// ---- dialogs and menus ----

inline plat::Window itemOf(const std::string& title, int id) {
    plat::Window d = PlayDriver::dialogTitled(title);
    return d ? plat::dlgItem(d, id) : nullptr;
}
inline bool itemChecked(PlayDriver& d, const std::string& title, int id) {
    return d.read([&] {
        plat::Window w = itemOf(title, id);
        return w && plat::sendMessage(w, plat::ButtonMsg::GetCheck, 0, 0) != 0;
    });
}
inline bool itemEnabled(PlayDriver& d, const std::string& title, int id) {
    return d.read([&] {
        plat::Window w = itemOf(title, id);
        return w && plat::isWindowEnabled(w);
    });
}
inline std::string itemText(PlayDriver& d, const std::string& title, int id) {
    return d.read([&] {
        plat::Window w = itemOf(title, id);
        return w ? plat::windowText(w) : std::string();
    });
}
// The centre of a dialog's item on the screen, for a click.
inline plat::Point itemCentre(PlayDriver& d, const std::string& title, int id) {
    const plat::Rect r = rectOf(d, [&] { return itemOf(title, id); });
    return plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// The lines of a dialog's list box, and the one selected ("" when none).
inline std::string listLine(plat::Window list, plat::LParam at) {
    const auto len =
        plat::sendMessage(list, plat::ListMsg::GetTextLen, static_cast<plat::WParam>(at), 0);
    if (len < 0)
        return "";
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    plat::sendMessage(list, plat::ListMsg::GetText, static_cast<plat::WParam>(at),
                      reinterpret_cast<plat::LParam>(text.data()));
    text.resize(static_cast<std::size_t>(len));
    return text;
}
inline std::vector<std::string> listLines(PlayDriver& d, const std::string& title, int id) {
    return d.read([&] {
        std::vector<std::string> out;
        if (plat::Window list = itemOf(title, id)) {
            const auto n = plat::sendMessage(list, plat::ListMsg::GetCount, 0, 0);
            for (plat::LParam i = 0; i < n; ++i)
                out.push_back(listLine(list, i));
        }
        return out;
    });
}
inline std::string listSelected(PlayDriver& d, const std::string& title, int id) {
    return d.read([&] {
        plat::Window list = itemOf(title, id);
        const auto at = list ? plat::sendMessage(list, plat::ListMsg::GetCurSel, 0, 0) : -1;
        return at < 0 ? std::string() : listLine(list, at);
    });
}
inline bool menuChecked(PlayDriver& d, int id) {
    return d.read([&] { return d.window() && isMenuCommandChecked(d.window(), id); });
}
inline bool menuEnabled(PlayDriver& d, int id) {
    return d.read([&] { return d.window() && isMenuCommandEnabled(d.window(), id); });
}
inline std::string mainTitle(PlayDriver& d) {
    return d.read([&] {
        return d.window() ? plat::windowText(reinterpret_cast<plat::Window>(d.window()->getPeer()))
                          : std::string();
    });
}

// ---- play ----

// One game of one coin: Bet One and the spin by the keyboard (Ctrl+1, Ctrl+S), or by the
// mouse (the Bet One button, then the Spin button or the lever).
// watch is handed to PlayDriver::spin.
inline PlayDriver::Spin playOneCoin(PlayDriver& d,
                                    PlayDriver::SpinBy how = PlayDriver::SpinBy::Keyboard,
                                    const std::function<void()>& watch = nullptr) {
    if (how == PlayDriver::SpinBy::Keyboard)
        d.ctrl('1');
    else
        d.clickSprite(zSlotMachine::kBetOneButton);
    const bool idle = d.waitIdle();
    const int bet = d.read([&] { return d.machine() ? d.machine()->bet : -1; });
    if (!idle || bet != 1) {
        ADD_FAILURE() << "Bet One put " << bet << " coins on the bet";
        return {};
    }
    return d.spin(how, 120000, watch);
}

// ---- quit and start again ----

// The files a run of the game left (the player file, the registry), kept while its driver
// goes, and put into the next driver's folder: the program started again by the same user.
class KeptFiles {
public:
    explicit KeptFiles(const PlayDriver& from) {
        for (const auto& e : std::filesystem::directory_iterator(folderOf(from)))
            std::filesystem::copy(e.path(),
                                  std::filesystem::path(keep_.path()) / e.path().filename(),
                                  std::filesystem::copy_options::recursive);
    }
    void into(const PlayDriver& to) const {
        for (const auto& e : std::filesystem::directory_iterator(keep_.path()))
            std::filesystem::copy(e.path(), folderOf(to) / e.path().filename(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }

private:
    static std::filesystem::path folderOf(const PlayDriver& d) {
        return std::filesystem::path(d.playerFile()).parent_path();
    }
    TempDir keep_;
};

} // namespace session
