// A main frame with its menu bar on a real display: real keys open a menu, and the screen
// shows the frame, its caption, its bar and the open popup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zMainFrame.h"
#include "zMenu.h"

namespace {

constexpr int deskW = 640;
constexpr int deskH = 480;
// The display shows each desktop unit as a block of 2 by 2 pixels, so a shot has to be read
// through at() rather than by desktop coordinates.
constexpr int scale = 2;
const char* const title = "Menu test";

// Repacks a system colour as 0xRRGGBB, the order at() answers in, so that the two can be compared.
std::uint32_t xrgb(int index) {
    plat::ColorRef c = plat::sysColorBgr(index);
    return (plat::redOf(c) << 16) | (plat::greenOf(c) << 8) | plat::blueOf(c);
}

class MainFrameMenuTest : public SdlScreenTest {
protected:
    MainFrameMenuTest() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
    }
    void TearDown() override { SdlScreenTest::TearDown(); }

    // Flushes before grabbing, so that drawing still pending is in the shot.
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        plat::flush();
        return grab(name);
    }
    // Reads the shot at a desktop position, in the middle of its scaled block and away from the
    // edges: x = 70 reads column 70 * 2 + 1 = 141. The mask leaves the 24 colour bits.
    static std::uint32_t at(const plat::Pixmap& shot, int x, int y) {
        return shot.rgbAt(x * scale + scale / 2, y * scale + scale / 2) & 0xFFFFFF;
    }

    zApp app{zString("MenuTest")};
};

struct Frame : zMainFrame {
    explicit Frame(zApp* app)
        : zMainFrame(app, nullptr, zRect(60, 40, 460, 340), 0x3F, zString("Tavrin Slots"), 0) {}
    // While a popup is open, the menu's own loop runs inside the test's dispatch call. EnterIdle
    // gives the test its turn there, before the frame handles the message as usual.
    bool process(int msg, unsigned long wp, unsigned long lp, unsigned long& result) override {
        if (static_cast<std::uint32_t>(msg) == plat::Msg::EnterIdle && onIdle)
            onIdle();
        return zMainFrame::process(msg, wp, lp, result);
    }
    // Records the chosen item's id; the first one also ends the test's message loop.
    bool onCommand(int id, int) override {
        commands.push_back(id);
        return true;
    }
    std::function<void()> onIdle;
    std::vector<int> commands;
};

TEST_F(MainFrameMenuTest, AltWithALetterOpensThePopupOverTheFrame) {
    auto* frame = new Frame(&app);
    auto* bar = new zMenu(false, false);
    auto* game = new zMenu(true, false);
    game->setLabel(zString("&Game"));
    game->append(new zMenuItem(4003, zString("&Spin\tSpace"), false, false));
    game->append(new zMenuItem(4004, zString("&Bet One\tB"), false, false));
    game->append(new zMenuItem(4001, zString("Bet &Max\tM"), false, false));
    game->append(new zMenuItem(zMenuItem::SEPARATOR));
    game->append(new zMenuItem(4010, zString("&Cash Out\tCtrl+C"), false, false));
    game->append(new zMenuItem(4006, zString("E&xit"), false, false));
    game->changeState(4010, 0, zMenuItem::ENABLED);
    auto* options = new zMenu(true, false);
    options->setLabel(zString("&Options"));
    options->append(new zMenuItem(4020, zString("&Sound"), false, false));
    options->changeState(4020, zMenuItem::CHECKED, 0);
    bar->append(game);
    bar->append(options);
    frame->setMenu(bar);
    auto* help = new zMenu(true, false);
    help->setLabel(zString("&Help"));
    help->append(new zMenuItem(4040, zString("&Contents"), false, false));
    frame->setHelpMenu(help);
    frame->setVisible(true);
    frame->activate();

    std::unique_ptr<plat::Pixmap> shot;
    bool asked = false;
    // A ticking timer wakes the menu's loop, which goes idle again after each tick; once the
    // popup has been on the screen a while, the screen is shot from there.
    plat::TimerId tick = plat::setTimer(50, [](plat::TimerId, plat::Ticks) {});
    // The default value means that no idle with an open menu has been seen yet.
    auto opened = std::chrono::steady_clock::time_point{};
    frame->onIdle = [&] {
        // Once there is a shot, later idles do nothing, so the choosing keys are not sent again.
        if (shot || !plat::menuTracking())
            return;
        auto now = std::chrono::steady_clock::now();
        if (opened == std::chrono::steady_clock::time_point{})
            opened = now;
        if (now - opened < std::chrono::milliseconds(400))
            return;
        // The shot comes before the keys, because Return closes the popup. It therefore shows the
        // first item lit, although Bet One is chosen afterwards.
        shot = shoot("main-frame-menu");
        // Down to Bet One and choose it.
        x_.run({"xdotool", "key", "--window", std::to_string(xwindow_), "Down", "Return"});
    };
    // The loop, for a while: the keys come through the display.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends at the first command, or after five seconds so that a lost key cannot hang the test.
    while (std::chrono::steady_clock::now() < end && frame->commands.empty()) {
        plat::Message m;
        while (plat::peekMessage(m)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
        // Keys go out once, after the first drain has handled the messages queued by showing the
        // frame. Waiting for the focus keeps Alt+G from arriving too early.
        if (!asked) {
            asked = true;
            x_.run({"xdotool", "windowfocus", "--sync", std::to_string(xwindow_)});
            x_.run({"xdotool", "key", "--window", std::to_string(xwindow_), "alt+g"});
        }
        plat::yield();
    }
    // Stopped before the assertions, since a failed ASSERT leaves the function at once.
    plat::killTimer(tick);
    ASSERT_TRUE(shot);
    // The popup opens with Spin (4003) lit; Down moves to Bet One (4004) and Return picks it,
    // exactly once.
    EXPECT_EQ(frame->commands, std::vector<int>{4004});
    plat::Rect wr = plat::windowRect(reinterpret_cast<plat::Window>(frame->getPeer()));
    // The caption is measured from the window's top, the bar and popup from the client area's: 4
    // above it lies in the bar, 10 below in the first item.
    plat::Point client =
        plat::clientToScreen(reinterpret_cast<plat::Window>(frame->getPeer()), {0, 0});
    // The caption, the lit bar item and the popup's lit first item; the popup's body below it.
    EXPECT_TRUE(
        near(at(*shot, wr.left + 200, wr.top + 10), xrgb(plat::SysColorIndex::ActiveCaption)));
    EXPECT_TRUE(near(at(*shot, wr.left + 10, client.y - 4), xrgb(plat::SysColorIndex::Highlight)));
    EXPECT_TRUE(near(at(*shot, wr.left + 30, client.y + 10), xrgb(plat::SysColorIndex::Highlight)));
    EXPECT_TRUE(near(at(*shot, wr.left + 30, client.y + 46), xrgb(plat::SysColorIndex::Menu)));
    // Done while the locals that onIdle holds by reference still exist.
    plat::destroyWindow(reinterpret_cast<plat::Window>(frame->getPeer()));
}

} // namespace
