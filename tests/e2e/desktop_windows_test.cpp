// The layer's own windows on a real display: they paint through the drawing layer, the
// desktop is composed and shown in the backend's window, and real X input reaches them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "IdleCost.h"
#include "plat/gdi.h"
#include "plat/input.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "SdlScreenTest.h"

namespace {

using plat::Message;
using plat::Point;
using plat::Window;
namespace Msg = plat::Msg;

constexpr int deskW = 640;
constexpr int deskH = 480;
constexpr int scale = 2; // 640 x 480 fits twice into the 1600 x 1200 screen
const char* const title = "Desktop test";

struct Painted {
    plat::ColorRef color;
    bool refuseClose = false;
    std::vector<Message> heard;
};

Point pointOf(plat::LParam l) {
    return Point{static_cast<std::int16_t>(l & 0xFFFF),
                 static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

plat::LResult paintedProc(Window w, std::uint32_t msg, plat::WParam wp, plat::LParam lp) {
    auto* self = static_cast<Painted*>(plat::windowUserData(w));
    if (!self)
        return plat::defWindowProc(w, msg, wp, lp);
    Message m;
    m.window = w;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    self->heard.push_back(m);
    switch (msg) {
    case Msg::Paint: {
        plat::PaintInfo info = plat::beginPaint(w);
        plat::Dc dc = plat::getDc(w);
        plat::Gdi brush = plat::createSolidBrush(self->color);
        plat::fillRect(dc, plat::clientRect(w), brush);
        // A white disc in the corner: drawing, not just a fill.
        plat::Gdi white = plat::createSolidBrush(plat::rgb(255, 255, 255));
        plat::Gdi old = plat::selectObject(dc, white);
        plat::ellipse(dc, 10, 10, 50, 50);
        plat::selectObject(dc, old);
        plat::deleteObject(white);
        plat::deleteObject(brush);
        plat::releaseDc(w, dc);
        plat::endPaint(w, info);
        return 0;
    }
    case Msg::Close:
        if (self->refuseClose)
            return 0; // as the game does while its reels spin
        break;
    default:
        break;
    }
    return plat::defWindowProc(w, msg, wp, lp);
}

class DesktopWindowsTest : public SdlScreenTest {
protected:
    DesktopWindowsTest() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;

        plat::WindowClass cls;
        cls.name = "Painted";
        cls.proc = paintedProc;
        ASSERT_TRUE(plat::registerClass(cls));
        a_ = make(red_, 50, 50);
        b_ = make(blue_, 200, 150);
        ASSERT_TRUE(a_ && b_);
        run(400);
    }

    void TearDown() override { SdlScreenTest::TearDown(); }

    Window make(Painted& p, int x, int y) {
        plat::CreateParams c;
        c.className = "Painted";
        c.style = plat::Style::Popup | plat::Style::Visible;
        c.x = x;
        c.y = y;
        c.width = 300;
        c.height = 200;
        Window w = plat::createWindow(c);
        if (w) {
            plat::setWindowUserData(w, &p);
            plat::invalidateWindow(w);
        }
        return w;
    }

    // The application's loop, for a while.
    void run(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Message m;
            while (plat::peekMessage(m)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
            plat::yield();
        }
    }

    // Runs the loop until the window has heard the message (two seconds at most).
    bool heard(Painted& p, std::uint32_t message, Message* found = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            for (const Message& m : p.heard)
                if (m.message == message) {
                    if (found)
                        *found = m;
                    return true;
                }
            run(20);
        }
        return false;
    }

    void xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(x_.run(argv), 0);
    }

    // The desktop point's pixel on the screen shot, through the window's scale.
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        run(200);
        return grab(name);
    }
    static std::uint32_t at(const plat::Pixmap& shot, int x, int y) {
        return shot.rgbAt(x * scale + scale / 2, y * scale + scale / 2);
    }

    Painted red_{plat::rgb(255, 0, 0), false, {}};
    Painted blue_{plat::rgb(0, 0, 255), false, {}};
    Window a_ = nullptr;
    Window b_ = nullptr;
};

TEST_F(DesktopWindowsTest, PaintedWindowsShowInZOrder) {
    auto shot = shoot("two-windows");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), deskW * scale);
    EXPECT_EQ(at(*shot, 100, 150), 0xFF0000u); // only the first window
    EXPECT_EQ(at(*shot, 250, 200), 0x0000FFu); // where they overlap: the later one, on top
    EXPECT_EQ(at(*shot, 450, 300), 0x0000FFu); // only the second
    EXPECT_EQ(at(*shot, 80, 80), 0xFFFFFFu);   // the first one's disc
    EXPECT_EQ(at(*shot, 10, 10), plat::sysColorXrgb(plat::SysColor::Desktop) & 0xFFFFFF);
}

TEST_F(DesktopWindowsTest, ClickAndKeysReachTheWindows) {
    // The pointer over the first window's client point (50, 50) is desktop (100, 100).
    xdo({"mousemove", "--window", std::to_string(xwindow_), std::to_string(100 * scale + 1),
         std::to_string(100 * scale + 1)});
    xdo({"click", "1"});
    Message down;
    ASSERT_TRUE(heard(red_, Msg::LButtonDown, &down));
    EXPECT_EQ(pointOf(down.lParam).x, 50);
    EXPECT_EQ(pointOf(down.lParam).y, 50);
    EXPECT_TRUE(heard(red_, Msg::LButtonUp));
    for (const Message& m : blue_.heard)
        EXPECT_NE(m.message, Msg::LButtonDown);

    xdo({"windowfocus", "--sync", std::to_string(xwindow_)});
    plat::setFocus(a_);
    red_.heard.clear();
    xdo({"key", "b"});
    Message key;
    ASSERT_TRUE(heard(red_, Msg::KeyDown, &key));
    EXPECT_EQ(key.wParam, plat::WParam{'B'});
    Message ch;
    ASSERT_TRUE(heard(red_, Msg::Char, &ch));
    EXPECT_EQ(ch.wParam, plat::WParam{'b'});

    // With Alt held a key is a system key, flagged so, and types a system character; F10 is
    // a system key by itself.
    auto sysKey = [&](std::uint32_t vk) -> const Message* {
        for (const Message& m : red_.heard)
            if (m.message == Msg::SysKeyDown && m.wParam == vk)
                return &m;
        return nullptr;
    };
    red_.heard.clear();
    xdo({"key", "alt+x"});
    ASSERT_TRUE(heard(red_, Msg::SysChar, &ch));
    EXPECT_EQ(ch.wParam, plat::WParam{'x'});
    const Message* x = sysKey('X');
    ASSERT_NE(x, nullptr);
    EXPECT_NE(x->lParam & plat::KeyFlag::AltDown, 0);
    for (const Message& m : red_.heard)
        EXPECT_NE(m.message, Msg::KeyDown);
    red_.heard.clear();
    xdo({"key", "F10"});
    ASSERT_TRUE(heard(red_, Msg::SysKeyUp));
    const Message* f10 = sysKey(plat::Key::F10);
    ASSERT_NE(f10, nullptr);
    EXPECT_EQ(f10->lParam & plat::KeyFlag::AltDown, 0);
}

TEST_F(DesktopWindowsTest, CloseButtonAsksTheActiveWindowWhichMayRefuse) {
    plat::setActiveWindow(b_);
    blue_.refuseClose = true;
    ASSERT_TRUE(x_.requestClose(xwindow_));
    ASSERT_TRUE(heard(blue_, Msg::Close));
    run(100);
    EXPECT_TRUE(plat::isWindow(b_));
    EXPECT_TRUE(plat::isWindow(a_));
    Message m;
    EXPECT_FALSE(
        plat::peekMessage(m, plat::Peek::NoRemove, plat::Filter{nullptr, Msg::Quit, Msg::Quit}));

    // Allowed, the close destroys it, and the window beneath shows again.
    blue_.refuseClose = false;
    blue_.heard.clear();
    ASSERT_TRUE(x_.requestClose(xwindow_));
    ASSERT_TRUE(heard(blue_, Msg::Close));
    run(100);
    EXPECT_FALSE(plat::isWindow(b_));
    EXPECT_TRUE(plat::isWindow(a_));
    auto shot = shoot("after-close");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(*shot, 250, 200), 0xFF0000u);
    EXPECT_EQ(at(*shot, 450, 300), plat::sysColorXrgb(plat::SysColor::Desktop) & 0xFFFFFF);
}

// The application loop's idle path for three seconds: block for the next message, handle it.
// A slow timer keeps the loop honest: it must sleep between ticks, not poll or spin. What the
// loop may do is set by what was due: a wait, and so a wake-up, per message (a tick or an
// event the display sent), with some slack for the display's own round trips.
void expectIdle(const char* what) {
    static int ticks;
    ticks = 0;
    constexpr int tickMs = 500;
    plat::TimerId id = plat::setTimer(tickMs, [](plat::TimerId, plat::Ticks) { ++ticks; });
    int messages = 0;
    IdleCost cost = measureIdle([&] {
        auto t0 = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
            Message m;
            if (!plat::getMessage(m))
                break;
            ++messages;
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    });
    plat::killTimer(id);
    std::printf("idle, %s: %.1f ms of processor in %.0f ms (%.2f%%), runnable %.1f%%, %ld "
                "wake-ups, %d messages, %d timer ticks\n",
                what, cost.cpuMs, cost.wallMs, cost.share() * 100.0, cost.runnableShare() * 100.0,
                cost.wakeups, messages, ticks);
    EXPECT_GE(ticks, 5) << what;
    // A loop polling every millisecond wakes about 3000 times here.
    EXPECT_LE(cost.wakeups, 10L * (messages + 1)) << what;
    // One spinning through its wait gives the processor away hardly ever, and stays runnable.
    EXPECT_GE(cost.wakeups, ticks / 2) << what;
    EXPECT_LT(cost.runnableShare(), 0.8) << what;
}

TEST_F(DesktopWindowsTest, IdleWithAWindowOpenCostsAlmostNoProcessor) {
    plat::destroyWindow(b_);
    run(200);
    expectIdle("window shown");
    // Hidden, the display's event wait must still sleep rather than poll.
    xdo({"windowunmap", "--sync", std::to_string(xwindow_)});
    run(200);
    expectIdle("window hidden");
}

} // namespace
