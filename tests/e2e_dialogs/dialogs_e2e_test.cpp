// The game's dialogs on a real display through the windowed backend: the splash, the player
// dialogs, the statistics, the about box with its credits and the bottom panel, over a main
// frame of the plug-in's module, with the game's own splash picture. Real keys come through
// the display (xdotool); each dialog is shot while it is up and kept in the shot folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "PlayerDialogFixture.h"
#include "SdlScreenTest.h"
#include "TempDir.h"
#include "z8Bit.h"
#include "zBitMap.h"
#include "zBottomPanelDlg.h"
#include "zButton.h"
#include "zChoosePlayerDlg.h"
#include "zCreditsDlg.h"
#include "zNewPlayerDlg.h"
#include "zPalette.h"
#include "zPlayerStatsDlg.h"
#include "zSlotAboutDlg.h"
#include "zSlotMainWnd.h"
#include "zSplashDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int deskW = 800;
constexpr int deskH = 600;
const char* const title = "Dialogs test";

// The main frame hears every modal loop's idle passes.
struct ShotFrame : slotdlg::PlayerFrame {
    ShotFrame(zApp* app, const std::string& file) : PlayerFrame(app, file) {}
    bool process(int msg, unsigned long wp, unsigned long lp, unsigned long& result) override {
        if (static_cast<std::uint32_t>(msg) == plat::Msg::EnterIdle && onIdle)
            onIdle();
        return PlayerFrame::process(msg, wp, lp, result);
    }
    std::function<void()> onIdle;
};

class DialogsOnScreen : public SdlScreenTest {
protected:
    DialogsOnScreen() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
        app.setCurrentApp();
        playerSettings().clear();
        frame = new ShotFrame(&app, dir / "players.dat");
        frame->setBounds(zRect(20, 20, 780, 580));
        frame->setVisible(true);
        frame->activate();
        x_.run({"xdotool", "windowfocus", "--sync", std::to_string(xwindow_)});

        // The game's own picture, as the main window reads it.
        std::ifstream in(std::string(PELLAN_OUT_DIR) + "/slots/splash.bmp", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty());
        splash = zBitMap::create(bytes.data(), static_cast<long>(bytes.size()), true);
        ASSERT_NE(splash, nullptr);
        palette.reset(splash->getPalette());
        frame->setPalette(palette.get());
        pump();
    }
    void TearDown() override {
        if (splash)
            splash->free();
        delete frame;
        plat::resetDialogs();
        plat::installBackend(nullptr);
        plat::resetQueue();
        backend_.reset();
        playerSettings().clear();
    }

    void pump() {
        plat::Message m;
        while (plat::peekMessage(m)) {
            bool handled = false;
            for (plat::Window d : slotdlg::openDialogs()) {
                if (m.window && plat::topLevelOf(m.window) == d) {
                    handled = plat::isDialogMessage(d, m);
                    break;
                }
            }
            if (!handled) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
        }
    }
    // The program's loop for a while, the display's keys included.
    void loopFor(std::chrono::milliseconds d) {
        const auto end = Clock::now() + d;
        while (Clock::now() < end) {
            pump();
            plat::yield();
        }
    }
    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> argv = {"xdotool", "key", "--window", std::to_string(xwindow_)};
        argv.insert(argv.end(), names.begin(), names.end());
        x_.run(argv);
    }
    bool escape() {
        keys({"Escape"});
        return true;
    }
    void typeText(const std::string& text) {
        x_.run({"xdotool", "type", "--window", std::to_string(xwindow_), text});
    }
    static std::string shotPath(const std::string& name) {
        std::filesystem::create_directories(E2E_SHOT_DIR);
        return std::string(E2E_SHOT_DIR) + "/" + name + ".png";
    }
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        plat::flush();
        const std::string path = shotPath(name);
        std::filesystem::remove(path);
        if (x_.run({"import", "-window", std::to_string(xwindow_), path}) != 0)
            return nullptr;
        return plat::readPng(path);
    }
    // Runs a modal dialog: once it has been up a while, before() runs, then the screen is
    // shot and after() runs on each idle pass until it answers true (it has closed, or asked
    // to close, the dialog). A dialog that stays up is let go.
    std::unique_ptr<plat::Pixmap> modal(const std::string& name, const std::function<void()>& open,
                                        const std::function<void()>& before,
                                        const std::function<bool()>& after) {
        std::unique_ptr<plat::Pixmap> shot;
        auto first = Clock::time_point{};
        bool beforeDone = false;
        bool afterDone = false;
        bool quit = false;
        plat::TimerId tick = plat::setTimer(50, [](plat::TimerId, plat::Ticks) {});
        frame->onIdle = [&] {
            const auto now = Clock::now();
            if (first == Clock::time_point{})
                first = now;
            if (!beforeDone && now - first > std::chrono::milliseconds(300)) {
                beforeDone = true;
                if (before)
                    before();
                first = now;
            }
            if (beforeDone && !shot && now - first > std::chrono::milliseconds(500))
                shot = shoot(name);
            if (shot && !afterDone) {
                afterDone = after();
            }
            if (!quit && now - first > std::chrono::seconds(8)) {
                quit = true;
                ADD_FAILURE() << name << " stayed up";
                plat::postQuitMessage(0);
            }
        };
        open();
        frame->onIdle = nullptr;
        plat::killTimer(tick);
        // A quit that let a dialog go is not the test's to keep.
        plat::Message m;
        while (plat::peekMessage(m))
            ;
        return shot;
    }

    zApp app{zString("Tavrin Slots")};
    TempDir dir;
    ShotFrame* frame = nullptr;
    zBitMap* splash = nullptr;
    std::unique_ptr<zPalette> palette;
};

TEST_F(DialogsOnScreen, EachDialogShowsAndClosesByItsKeys) {
    // The splash: the picture alone, centred over the frame; Escape closes it.
    auto shot = modal(
        "dialog-splash", [&] { zSplashDlg s(frame, splash); }, nullptr, [&] { return escape(); });
    ASSERT_TRUE(shot);

    // The choose-player dialog with three players, the current one selected.
    slotdlg::MemoryHost& host = frame->host;
    host.add(zSlotMainWnd::kReservedPlayer);
    PlayerInfo* ann = host.add("Ann Marlowe");
    host.add("Bob Ferris");
    host.add("Cy Treadwell");
    host.current = ann;
    int chosen = -1;
    shot = modal(
        "dialog-choose-player", [&] { zChoosePlayerDlg d(frame, &chosen); }, nullptr,
        [&] { return escape(); });
    ASSERT_TRUE(shot);
    EXPECT_EQ(chosen, 0) << "Escape cancels";

    // The new-player dialog with a name typed; Escape leaves it.
    shot = modal(
        "dialog-new-player", [&] { zNewPlayerDlg d(frame, &chosen); },
        [&] { typeText("Dee Castellan"); }, [&] { return escape(); });
    ASSERT_TRUE(shot);
    EXPECT_EQ(chosen, 0);

    // An existing name: the confirm box. Its own loop runs the timers, so a timer shoots it
    // and answers No; then Escape leaves the new-player dialog.
    static std::function<void()> boxStep;
    bool boxShot = false;
    boxStep = [&] {
        const plat::Window box = plat::findWindow(plat::dialogClassName, "Please Confirm");
        if (!box || boxShot)
            return;
        boxShot = shoot("dialog-confirm") != nullptr;
        plat::postMessage(box, plat::Msg::Command, plat::DialogId::No, 0);
    };
    plat::TimerId boxTimer = 0;
    shot = modal(
        "dialog-new-player-existing", [&] { zNewPlayerDlg d(frame, &chosen); },
        [&] {
            typeText("Ann Marlowe");
            boxTimer = plat::setTimer(1500, [](plat::TimerId, plat::Ticks) { boxStep(); });
            keys({"Return"});
        },
        [&] {
            if (plat::findWindow(plat::dialogClassName, "Please Confirm"))
                return false;
            // The keyboard focus does not come back from the box: Cancel by its command.
            plat::postMessage(plat::findWindow(plat::dialogClassName, "New Player "),
                              plat::Msg::Command, zNewPlayerDlg::ID_CANCEL, 0);
            return true;
        });
    plat::killTimer(boxTimer);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(boxShot);
    EXPECT_EQ(host.current, ann) << "No changed nothing";
    EXPECT_EQ(chosen, 0);

    // The statistics.
    setPlayerLong("games played", 148);
    setPlayerLong("games won", 37);
    setPlayerLong("coins won", -250);
    auto* stats = new zPlayerStatsDlg(frame);
    loopFor(std::chrono::milliseconds(600));
    ASSERT_TRUE(shoot("dialog-player-stats"));
    stats->onClose(false);
    loopFor(std::chrono::milliseconds(200));
    EXPECT_EQ(zPlayerStatsDlg::openDialog(), nullptr);

    // The about box with the game's picture, then its credits mid-scroll.
    std::vector<zModule*> modules = {const_cast<zModule*>(zModule::getPellan()),
                                     &slotdlg::slotModule()};
    auto* about =
        new zSlotAboutDlg(frame, zSlotAboutDlg::kTemplate, 0, zString(""), modules, splash);
    loopFor(std::chrono::milliseconds(600));
    ASSERT_TRUE(shoot("dialog-about"));
    about->sendCommand(zSlotAboutDlg::kCreditsId, zButton::CLICKED, nullptr);
    loopFor(std::chrono::milliseconds(3500));
    ASSERT_TRUE(shoot("dialog-credits"));
    keys({"Escape"}); // the credits go
    loopFor(std::chrono::milliseconds(300));
    EXPECT_EQ(about->creditsDialog(), nullptr);
    about->destroy();
    loopFor(std::chrono::milliseconds(300));

    // The bottom panel: the lower part of the picture stands in for a cabinet's bottom.
    const zSize size = splash->getSize();
    auto* bottom = new z8Bit(zSize(size.width, size.height / 3), palette.get());
    bottom->copy(splash, zRect(0, size.height - size.height / 3, size.width, size.height),
                 zPoint(0, 0));
    shot = modal(
        "dialog-bottom-panel", [&] { zBottomPanelDlg d(frame, bottom, palette.get()); }, nullptr,
        [&] {
            keys({"space"});
            return true;
        });
    bottom->free();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(slotdlg::openDialogs().empty());
}

} // namespace
