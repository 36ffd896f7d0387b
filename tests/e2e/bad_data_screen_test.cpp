// A damaged player file met on a real display: the host program started over a player file of
// random bytes, and over an empty one. The player is told in a box before anything else shows,
// the damaged file is kept as players.dat.bad, and after the box the game starts afresh (the
// splash, a new player, the selection) and ends cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "ByteFixtures.h"
#include "HostGameTest.h"
#include "PlayerDatabase.h"

namespace {

using namespace hostgame;
namespace fs = std::filesystem;

// What a message box shows: its width (of its active caption) and the ink of its text and icon.
struct BoxLook {
    int width = 0;
    long text = 0; // near-black pixels under the caption
    long icon = 0; // the warning sign's yellow
};

class BadDataScreen : public HostGameTest {
protected:
    BadDataScreen() : HostGameTest(kUnscaledW, kUnscaledH) {}

    // The box that has the focus, in desktop pixels.
    static BoxLook look(const plat::Pixmap& p) {
        BoxLook box;
        int left = 0, row = -1;
        for (int y = 0; y < p.height(); ++y) {
            int run = 0;
            for (int x = 0; x < p.width(); ++x) {
                run = isNavy(p.rgbAt(x, y)) ? run + 1 : 0;
                if (run > box.width) {
                    box.width = run;
                    left = x + 1 - run;
                    row = y;
                }
            }
        }
        if (row < 0)
            return box;
        for (int y = row + 12; y < std::min(p.height(), row + 90); ++y)
            for (int x = left; x < left + box.width; ++x) {
                const std::uint32_t c = p.rgbAt(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                box.text += r < 60 && g < 60 && b < 60;
                box.icon += r > 200 && g > 170 && b < 80;
            }
        return box;
    }
};

TEST_F(BadDataScreen, ADamagedPlayerFileIsToldInABoxKeptAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* what;
        std::string bytes;
        BoxLook seen;
    };
    Case cases[] = {{"damaged", noise(4096, 7), {}}, {"empty", std::string(), {}}};
    // One after the other on the display, each over a player file of its own.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigDir config;
        const fs::path dir = config.dir().path();
        config.dir().write("players.dat", c.bytes);

        const int pid = spawnGame();
        ASSERT_GT(pid, 0);
        Reap reap{pid};
        const unsigned long desk = x_.findWindow("Tavrin Slots");
        ASSERT_NE(desk, 0u);
        const std::string prefix = std::string("bad-data-") + c.what;

        // The box comes first, alone on the desktop: a caption, the sign and its lines.
        auto box = shotWhen(desk, prefix + "-box",
                            [](const plat::Pixmap& p) { return look(p).width > 200; });
        ASSERT_TRUE(box) << "no box";
        c.seen = look(*box);
        EXPECT_GT(c.seen.text, 500) << "the box shows no text";
        EXPECT_GT(c.seen.icon, 50) << "the box shows no warning sign";
        EXPECT_FALSE(isSplash(*box, 1.0)) << "the splash came before the box";
        // The damaged file is already kept aside while the player reads about it.
        EXPECT_EQ(readAll(dir / "players.dat.bad"), c.bytes);

        // OK by its key. The splash that follows may take the key's release as its own end.
        key(desk, "Return");
        auto next = shotWhen(desk, prefix + "-splash", [](const plat::Pixmap& p) {
            return isSplash(p, 1.0) || isPlayerDialog(p, 1.0);
        });
        ASSERT_TRUE(next) << "the game did not go on after the box";
        if (isSplash(*next, 1.0))
            click(desk, kDeskW / 2, kDeskH / 2);
        // Nobody could be read: the game asks for a new player.
        ASSERT_TRUE(shotWhen(desk, prefix + "-new-player", [](const plat::Pixmap& p) {
            return isPlayerDialog(p, 1.0);
        })) << "no new-player dialog";
        typeKeys(desk, "Eve");
        key(desk, "Return");
        ASSERT_TRUE(shotWhen(desk, prefix + "-select-machine", [](const plat::Pixmap& p) {
            return isSelection(p, 1.0);
        })) << "no selection";
        key(desk, "Escape");
        const int code = waitExit(pid, 30);
        reap.ended = code >= 0;
        EXPECT_EQ(code, 0);

        // The new file holds the new player; the damaged one is as it was, and alone.
        PlayerDatabase db(dir / "players.dat");
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        EXPECT_EQ(db.damageNote(), "");
        EXPECT_NE(db.findPlayer(zString("Eve")), nullptr);
        EXPECT_EQ(readAll(dir / "players.dat.bad"), c.bytes);
        EXPECT_FALSE(fs::exists(dir / "players.dat.bad.1"));
    }
    // Each box says what it found: the damaged file's note is the longer text.
    EXPECT_GT(cases[0].seen.text, cases[1].seen.text * 11 / 10);
}

} // namespace
