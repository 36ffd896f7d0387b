// A machine chosen and played from its menus on a real display: the host program as a
// player starts it, the selection's hot list by keys, the machine's start, its right-click
// menu and the Commands menu, each shot and looked at.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "HostGameTest.h"
#include "PlayerDatabase.h"

namespace {

using namespace hostgame;

// The main window's first client area on the desktop.
constexpr int kClientLeft = (kDeskW - 632) / 2;
constexpr int kClientCentreY = kWinTop + kCaption + 412 / 2;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // in shot pixels
};

class MachineMenus : public HostGameTest {
protected:
    // The widest active caption below the main window's own: the dialog that has the focus.
    static Box dialogCaption(const plat::Pixmap& p, double s) {
        Box best;
        const int top = static_cast<int>((kWinTop + kCaption + 8) * s);
        const int bottom = std::min(p.height(), static_cast<int>((kWinTop + 430) * s));
        for (int y = top; y < bottom; ++y) {
            int run = 0;
            for (int x = 0; x < p.width(); ++x) {
                run = isNavy(p.rgbAt(x, y)) ? run + 1 : 0;
                if (run > best.right - best.left)
                    best = Box{x + 1 - run, y, x + 1, y};
            }
        }
        return best;
    }
    // Black text in the selection's machine list (left two thirds of the dialog, below its
    // caption): the full list is many lines, the hot-only one a few.
    static long listInk(const plat::Pixmap& p, double s) {
        const Box c = dialogCaption(p, s);
        const double unit = (c.right - c.left) / 275.0; // the dialog is 275 units wide
        long ink = 0;
        for (int y = c.bottom + static_cast<int>(24 * unit);
             y < std::min(p.height(), c.bottom + static_cast<int>(150 * unit)); ++y)
            for (int x = c.left + static_cast<int>(10 * unit);
                 x < std::min(p.width(), c.left + static_cast<int>(180 * unit)); ++x) {
                const std::uint32_t v = p.rgbAt(x, y);
                ink += ((v >> 16) & 0xFF) < 60 && ((v >> 8) & 0xFF) < 60 && (v & 0xFF) < 60;
            }
        return ink;
    }
    // The colours of a block of desktop pixels.
    static std::set<std::uint32_t> colours(const plat::Pixmap& p, double s, int x0, int y0, int w,
                                           int h) {
        std::set<std::uint32_t> out;
        for (int y = static_cast<int>(y0 * s); y < static_cast<int>((y0 + h) * s); ++y)
            for (int x = static_cast<int>(x0 * s); x < static_cast<int>((x0 + w) * s); ++x)
                out.insert(p.rgbAt(x, y));
        return out;
    }
    // The share of a block's pixels whose colour is not one of felt's.
    static double unlike(const plat::Pixmap& p, double s, const std::set<std::uint32_t>& felt,
                         int x0, int y0, int w, int h) {
        long other = 0, n = 0;
        for (int y = static_cast<int>(y0 * s); y < static_cast<int>((y0 + h) * s); ++y)
            for (int x = static_cast<int>(x0 * s); x < static_cast<int>((x0 + w) * s); ++x, ++n)
                other += felt.count(p.rgbAt(x, y)) == 0;
        return n ? static_cast<double>(other) / n : 0.0;
    }
    // The pixels of the menus' face: an even light grey.
    static long menuFace(const plat::Pixmap& p) {
        long n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const std::uint32_t v = p.rgbAt(x, y);
                const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                n += r > 170 && r < 230 && std::abs(r - g) < 8 && std::abs(r - b) < 8;
            }
        return n;
    }
    // Opens a menu with open, checks that it shows (its face grows by at least a small
    // menu's worth) and that Escape takes it away again.
    void checkMenu(unsigned long desk, const std::string& name, const std::function<void()>& open) {
        const double s = scaleOf(desk);
        auto before = plat::readPng(shoot(desk, name + "-before"));
        ASSERT_TRUE(before);
        const long base = menuFace(*before);
        const long small = static_cast<long>(80 * 60 * s * s);
        open();
        auto shown =
            shotWhen(desk, name, [&](const plat::Pixmap& p) { return menuFace(p) > base + small; });
        ASSERT_TRUE(shown) << name << ": no menu came up";
        const long grown = menuFace(*shown) - base;
        key(desk, "Escape");
        EXPECT_TRUE(shotWhen(
            desk, name + "-closed",
            [&](const plat::Pixmap& p) { return std::abs(menuFace(p) - base) < grown / 4; }))
            << name << ": Escape left the menu up";
    }
};

// One player, the start chain answered, a machine put on the hot list and started from the
// hot-only list, its two menus opened and closed, the selection again by Ctrl+L, and the game
// closed by its close box.
TEST_F(MachineMenus, AHotMachineStartsAndItsMenusOpenByRealInput) {
    {
        PlayerDatabase db(config_.dir() / "players.dat");
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        db.createPlayer(zString("Ann"), 21);
        ASSERT_TRUE(db.flush());
    }
    const int pid = spawnGame();
    ASSERT_GT(pid, 0);
    Reap reap{pid};
    const unsigned long desk = x_.findWindow("Tavrin Slots");
    ASSERT_NE(desk, 0u);
    const double s = scaleOf(desk);
    ASSERT_TRUE(waitForShot(desk, "menus-splash", isSplash)) << "no splash";
    click(desk, kDeskW / 2, kDeskH / 2);
    ASSERT_TRUE(waitForShot(desk, "menus-choose-player", isPlayerDialog)) << "no choose dialog";
    key(desk, "Return");
    ASSERT_TRUE(waitForShot(desk, "menus-select-start", isSelection)) << "no selection";

    // The second machine's line by arrow, on the hot list by Add's mnemonic.
    key(desk, "Down");
    key(desk, "alt+a");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto full = plat::readPng(shoot(desk, "menus-select-full-hot"));
    ASSERT_TRUE(full);
    ASSERT_TRUE(isSelection(*full, s)) << "the selection lost the focus after Add";
    const long fullInk = listInk(*full, s);
    EXPECT_GT(fullInk, 0);

    // The felt of the main window, where the dialog leaves it bare, left of the dialog; the
    // same test on the bare strip to its right tells felt from anything else.
    const Box cap = dialogCaption(*full, s);
    ASSERT_GT(cap.left / s, kClientLeft + 100) << "the dialog covers the felt's sample";
    const auto felt = colours(*full, s, kClientLeft + 8, kWinTop + 60, 80, 200);
    EXPECT_LT(unlike(*full, s, felt, static_cast<int>(cap.right / s) + 10, kWinTop + 60, 60, 200),
              0.3);

    key(desk, "alt+l");
    auto hot = shotWhen(desk, "menus-select-hot-only", [&](const plat::Pixmap& p) {
        return isSelection(p, s) && listInk(p, s) * 3 < fullInk;
    });
    ASSERT_TRUE(hot) << "Show Hotlist did not shorten the list";
    EXPECT_GT(listInk(*hot, s), 0) << "the hot-only list is empty";

    // OK starts the hot machine; after its start count the payouts are offered once: True.
    key(desk, "alt+o");
    ASSERT_TRUE(shotWhen(
        desk, "menus-payouts",
        [&](const plat::Pixmap& p) {
            const int w = dialogCaptionWidth(p, s);
            return w > 100 && w < 360;
        },
        60))
        << "no payout choice after the start";
    key(desk, "alt+t");
    auto cabinet = shotWhen(desk, "menus-cabinet",
                            [&](const plat::Pixmap& p) { return dialogCaptionWidth(p, s) < 100; });
    ASSERT_TRUE(cabinet) << "the payout choice stayed up";
    EXPECT_GT(unlike(*cabinet, s, felt, kDeskW / 2 - 60, kClientCentreY - 60, 120, 120), 0.5)
        << "no cabinet on the felt";

    checkMenu(desk, "menus-right-click", [&] { click(desk, kDeskW / 2, kClientCentreY, 3); });
    checkMenu(desk, "menus-commands", [&] { key(desk, "alt+c"); });
    // The first Escape closes the popup and leaves the bar lit; the second leaves the bar.
    key(desk, "Escape");

    // The selection again over the playing machine; leaving it keeps the machine.
    key(desk, "ctrl+l");
    EXPECT_TRUE(waitForShot(desk, "menus-select-again", isSelection)) << "Ctrl+L: no selection";
    key(desk, "Escape");
    auto after = shotWhen(desk, "menus-cabinet-again",
                          [&](const plat::Pixmap& p) { return dialogCaptionWidth(p, s) < 100; });
    ASSERT_TRUE(after) << "the selection stayed up";
    EXPECT_GT(unlike(*after, s, felt, kDeskW / 2 - 60, kClientCentreY - 60, 120, 120), 0.5)
        << "leaving the selection took the machine away";

    ASSERT_TRUE(x_.requestClose(desk));
    const int code = waitExit(pid, 30);
    reap.ended = code >= 0;
    EXPECT_EQ(code, 0);
}

} // namespace
