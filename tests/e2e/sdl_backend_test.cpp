// The windowed backend on a real (virtual) X display: what it shows, the input it reports,
// its wait and wake-up, its cursors and clipboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/startup.h"
#include "TempDir.h"
#include "XSession.h"

namespace {

using plat::InputEvent;
using plat::InputKind;
using plat::Message;
using plat::Point;
namespace Msg = plat::Msg;
namespace Button = plat::MouseButton;
namespace Mod = plat::Modifier;

// Opens the backend on a virtual display of its own, feeds it pixels and xdotool input, and checks
// the screenshots and events that come out. Pixels go from pixels_ through present to shoot, which
// lets the backend redraw before it takes the picture. Events are polled by settle and awaitInput,
// which both append them to input_, and an event taken by one is not seen again by the other.
// Tests that use the message queue install the backend in the plat layer first, and TearDown takes
// it out before destroying it. The last test works without the fixture and lets chooseBackend open
// the window.
constexpr int deskW = 320;
constexpr int deskH = 240;
const char* const title = "Backend test";

class SdlBackendTest : public testing::Test {
protected:
    // 1600 x 1200 holds the small desktop four times over: the window starts at 1280 x 960.
    SdlBackendTest() : x_(1600, 1200) {}

    void SetUp() override {
        // The skip leaves SetUp at once with backend_ still null. TearDown runs all the same and
        // copes with that.
        if (!x_.ready())
            GTEST_SKIP() << "no X server for the test: " << x_.why();
        plat::SdlOptions o;
        o.title = title;
        o.screen = plat::ScreenInfo{deskW, deskH, plat::Rect{0, 0, deskW, deskH}, 16};
        std::string error;
        backend_ = plat::openSdlBackend(o, error);
        ASSERT_TRUE(backend_) << error;
        window_ = x_.findWindow(title);
        ASSERT_NE(window_, 0u);
        pixels_.assign(static_cast<std::size_t>(deskW) * deskH, 0);
        settle();
    }

    void TearDown() override {
        // The layer may hold a raw pointer to the backend, so it is taken out before the reset
        // destroys it. Emptying the queue keeps leftover messages from reaching the next test.
        plat::installBackend(nullptr);
        plat::resetQueue();
        backend_.reset();
    }

    // Lets the window take in what the display sent it (maps, resizes, exposes).
    void settle(int ms = 300) {
        // Events are kept in input_, not dropped, so a test can still look through them. Each wait
        // is capped at 20 ms so that the deadline is checked often even when nothing arrives.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            InputEvent e;
            while (backend_->pollInput(e))
                input_.push_back(e);
            backend_->prepareWait();
            backend_->wait(20);
        }
    }

    // Collects input until one event satisfies want (or two seconds pass).
    bool awaitInput(const std::function<bool(const InputEvent&)>& want,
                    InputEvent* found = nullptr) {
        // Only events polled from now on are tried, not those already in input_. A match returns
        // at once and leaves later events with the backend, so a wait for a button's press can be
        // followed by one for its release. On a timeout found is left untouched.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            InputEvent e;
            while (backend_->pollInput(e)) {
                input_.push_back(e);
                if (want(e)) {
                    if (found)
                        *found = e;
                    return true;
                }
            }
            backend_->prepareWait();
            backend_->wait(20);
        }
        return false;
    }

    bool awaitKind(InputKind kind, InputEvent* found = nullptr) {
        return awaitInput([&](const InputEvent& e) { return e.kind == kind; }, found);
    }

    void xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on.
        ASSERT_EQ(x_.run(argv), 0);
    }

    void fill(const plat::Rect& r, std::uint32_t xrgb) {
        // Right and bottom are exclusive. Nothing is clipped, so the rectangle must lie inside the
        // desktop.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels_[static_cast<std::size_t>(y) * deskW + x] = xrgb;
    }

    void presentAll() { backend_->present(plat::Rect{0, 0, deskW, deskH}, pixels_.data(), deskW); }

    // A screenshot of the window's content, kept under name for looking at.
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        settle(150); // the redraw happens when the backend waits
        std::filesystem::create_directories(E2E_SHOT_DIR);
        std::string path = std::string(E2E_SHOT_DIR) + "/" + name + ".png";
        // An old picture must not stay, or it could be taken for the new one. If import fails the
        // result is null, which the tests assert on before reading pixels.
        std::filesystem::remove(path);
        if (x_.run({"import", "-window", std::to_string(window_), path}) != 0)
            return nullptr;
        return plat::readPng(path);
    }

    void focusWindow() {
        // At scale 4 the point 10,10 is desktop pixel 2,2. The events this causes are mostly taken
        // up by the settle below, before the test starts its own waiting.
        xdo({"mousemove", "--window", std::to_string(window_), "10", "10"});
        xdo({"windowfocus", "--sync", std::to_string(window_)});
        settle(100);
    }

    // Declared before backend_, so the display is set up first and torn down last.
    XSession x_;
    std::unique_ptr<plat::Backend> backend_;
    unsigned long window_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<InputEvent> input_;
};

// Four coloured quarters with a one-pixel marker, so position and scale both show.
void quarters(std::vector<std::uint32_t>& px) {
    for (int y = 0; y < deskH; ++y)
        for (int x = 0; x < deskW; ++x) {
            bool right = x >= deskW / 2;
            bool bottom = y >= deskH / 2;
            std::uint32_t c = !right && !bottom  ? 0xFF0000u
                              : right && !bottom ? 0x00FF00u
                              : !right           ? 0x0000FFu
                                                 : 0xFFFFFFu;
            px[static_cast<std::size_t>(y) * deskW + x] = c;
        }
    // Written after the quarters because it lies inside the red one. At scale 4 it covers window
    // pixels 40 to 43 in both directions.
    px[static_cast<std::size_t>(10) * deskW + 10] = 0x000000;
}

TEST_F(SdlBackendTest, ShowsTheDesktopAtTheLargestWholeScale) {
    quarters(pixels_);
    presentAll();
    auto shot = shoot("whole-scale");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), deskW * 4);
    ASSERT_EQ(shot->height(), deskH * 4);
    // Each desktop pixel is a sharp 4 x 4 block.
    EXPECT_EQ(shot->rgbAt(5, 5), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(4 * deskW - 5, 5), 0x00FF00u);
    EXPECT_EQ(shot->rgbAt(5, 4 * deskH - 5), 0x0000FFu);
    EXPECT_EQ(shot->rgbAt(4 * deskW - 5, 4 * deskH - 5), 0xFFFFFFu);
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            EXPECT_EQ(shot->rgbAt(40 + dx, 40 + dy), 0x000000u) << dx << "," << dy;
    // Columns 39 and 44 lie just outside the marker's block, so a blurred or shifted edge would
    // show here.
    EXPECT_EQ(shot->rgbAt(39, 40), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(44, 40), 0xFF0000u);
}

TEST_F(SdlBackendTest, TakesOnlyThePresentedRectangle) {
    fill(plat::Rect{0, 0, deskW, deskH}, 0x202020);
    presentAll();
    settle(100);
    // The buffer changes everywhere, but only one rectangle is said to have changed.
    fill(plat::Rect{0, 0, deskW, deskH}, 0xFFFF00);
    backend_->present(plat::Rect{100, 50, 140, 70}, pixels_.data(), deskW);
    auto shot = shoot("one-rectangle");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->rgbAt(4 * 120, 4 * 60), 0xFFFF00u);
    EXPECT_EQ(shot->rgbAt(4 * 100, 4 * 50), 0xFFFF00u);
    // Desktop column 99 ends at window column 399, one short of the rectangle's first at 400. The
    // right and bottom edges are exclusive, so column 140 (window 560) and row 70 (window 280)
    // must keep the old colour as well.
    EXPECT_EQ(shot->rgbAt(4 * 99 + 3, 4 * 60), 0x202020u);
    EXPECT_EQ(shot->rgbAt(4 * 140, 4 * 60), 0x202020u);
    EXPECT_EQ(shot->rgbAt(4 * 120, 4 * 70), 0x202020u);
    EXPECT_EQ(shot->rgbAt(10, 10), 0x202020u);
}

TEST_F(SdlBackendTest, ResizedWindowCentresOrShrinksThePicture) {
    quarters(pixels_);
    presentAll();
    // Room for one whole copy: shown at 1:1 in the middle, black around it.
    xdo({"windowsize", std::to_string(window_), "400", "300"});
    // The settle inside shoot also gives the window time to take in its new size.
    auto shot = shoot("resized-400x300");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 400);
    ASSERT_EQ(shot->height(), 300);
    // The margins are (400 - 320) / 2 = 40 and (300 - 240) / 2 = 30, so the picture covers columns
    // 40 to 359 and rows 30 to 269.
    EXPECT_EQ(shot->rgbAt(20, 150), 0x000000u);
    EXPECT_EQ(shot->rgbAt(200, 10), 0x000000u);
    EXPECT_EQ(shot->rgbAt(40 + 5, 30 + 5), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(40 + 10, 30 + 10), 0x000000u); // the marker, one pixel
    EXPECT_EQ(shot->rgbAt(40 + 11, 30 + 10), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(359 - 5, 269 - 5), 0xFFFFFFu);

    // Less room than the desktop: shrunk to fit, aspect kept, filtered.
    xdo({"windowsize", std::to_string(window_), "200", "250"});
    shot = shoot("resized-200x250");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 200);
    // 320 x 240 into 200 wide is 200 x 150, centred: rows 50 to 200.
    EXPECT_EQ(shot->rgbAt(100, 25), 0x000000u);
    EXPECT_EQ(shot->rgbAt(100, 225), 0x000000u);
    // The scale is 200 / 320 = 0.625. Window point 40,90 is desktop 64,64 in the red quarter, and
    // 160,160 is desktop 256,176 in the white one.
    EXPECT_EQ(shot->rgbAt(40, 90), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(160, 160), 0xFFFFFFu);
    // The one black marker pixel is blended into its red neighbours, not dropped or kept.
    bool blended = false;
    // The marker at 10,10 lands near 6.25 in both directions, below the 50 blank rows. The search
    // covers two pixels around that, and a red value strictly between black and nearly full counts
    // as blended.
    for (int y = 50 + 4; y <= 50 + 8; ++y)
        for (int x = 4; x <= 8; ++x) {
            unsigned red = shot->rgbAt(x, y) >> 16 & 0xFF;
            blended = blended || (red > 0 && red < 0xF0);
        }
    EXPECT_TRUE(blended);
}

TEST_F(SdlBackendTest, MousePointsMapBackThroughTheScale) {
    focusWindow();
    input_.clear();
    xdo({"mousemove", "--window", std::to_string(window_), "401", "203"});
    InputEvent e;
    // Window point 401,203 divided by 4 and rounded down is desktop 100,50. Waiting for that x
    // passes over earlier moves.
    ASSERT_TRUE(awaitInput(
        [](const InputEvent& e) { return e.kind == InputKind::MouseMove && e.point.x == 100; },
        &e));
    EXPECT_EQ(e.point.y, 50);
    EXPECT_EQ(backend_->cursorPos().x, 100);
    EXPECT_EQ(backend_->cursorPos().y, 50);

    struct Case {
        const char* xbutton;
        std::uint8_t button;
    };
    // X numbers the middle button 2 and the right one 3, hence the order of the pairs.
    const Case cases[] = {{"1", Button::Left}, {"3", Button::Right}, {"2", Button::Middle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xbutton);
        xdo({"click", c.xbutton});
        InputEvent down;
        ASSERT_TRUE(awaitKind(InputKind::ButtonDown, &down));
        EXPECT_EQ(down.button, c.button);
        // The held buttons already include the one just pressed, and after its release none is
        // left.
        EXPECT_EQ(down.buttons, c.button);
        EXPECT_EQ(down.point.x, 100);
        EXPECT_EQ(down.point.y, 50);
        InputEvent up;
        ASSERT_TRUE(awaitKind(InputKind::ButtonUp, &up));
        EXPECT_EQ(up.button, c.button);
        EXPECT_EQ(up.buttons, 0u);
    }

    // Shift held shows in the modifiers of a click.
    xdo({"keydown", "shift"});
    xdo({"click", "1"});
    // Shift is up again before the test polls, so the event must carry the modifiers as they were
    // at the click.
    xdo({"keyup", "shift"});
    InputEvent down;
    ASSERT_TRUE(awaitKind(InputKind::ButtonDown, &down));
    EXPECT_EQ(down.buttons, Button::Left);
    EXPECT_EQ(down.modifiers, Mod::Shift);
}

TEST_F(SdlBackendTest, KeysArriveAsVirtualKeysWithTheirCharacters) {
    focusWindow();
    struct Case {
        const char* keys;
        std::uint32_t vk;
        std::uint32_t character;
        std::uint8_t modifiers;
    };
    // The order matters: the second KP_End relies on the Num_Lock before it, and the last Num_Lock
    // switches it off again. Control with a letter gives the letter's place in the alphabet, so C
    // is 3 and X is 24, while Alt leaves the character as it is. Keys that type nothing have
    // character 0.
    const Case cases[] = {
        {"a", 'A', 'a', 0},
        {"shift+a", 'A', 'A', Mod::Shift},
        {"7", '7', '7', 0},
        {"Return", 0x0D, 13, 0},
        {"Escape", 0x1B, 27, 0},
        {"Tab", 0x09, 9, 0},
        {"ctrl+c", 'C', 3, Mod::Control},
        {"ctrl+x", 'X', 24, Mod::Control},
        {"F5", 0x74, 0, 0},
        {"Left", 0x25, 0, 0},
        {"alt+x", 'X', 'x', Mod::Alt},
        {"F10", 0x79, 0, 0},
        // The numeric pad moves with Num Lock off and types digits with it on.
        {"KP_End", 0x23, 0, 0},
        {"Num_Lock", 0x90, 0, 0},
        {"KP_End", 0x61, '1', 0},
        {"Num_Lock", 0x90, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        input_.clear();
        xdo({"key", c.keys});
        InputEvent e;
        // For a combination such as shift+a the modifier's own key press comes first. It is passed
        // over because its vk differs.
        ASSERT_TRUE(awaitInput(
            [&](const InputEvent& e) { return e.kind == InputKind::KeyDown && e.vk == c.vk; }, &e));
        EXPECT_EQ(e.character, c.character);
        EXPECT_EQ(e.modifiers & (Mod::Shift | Mod::Control | Mod::Alt), c.modifiers);
        EXPECT_FALSE(e.repeat);
        // ... and its release.
        ASSERT_TRUE(awaitInput(
            [&](const InputEvent& e) { return e.kind == InputKind::KeyUp && e.vk == c.vk; }));
    }
}

TEST_F(SdlBackendTest, FocusBecomesApplicationActivation) {
    focusWindow();
    input_.clear();
    // Another program's window takes the focus, then ours gets it back.
    int other = x_.spawn({"xev", "-name", "Other program", "-geometry", "200x200+0+0"});
    ASSERT_GT(other, 0);
    unsigned long otherWindow = x_.findWindow("Other program");
    ASSERT_NE(otherWindow, 0u);
    xdo({"windowfocus", "--sync", std::to_string(otherWindow)});
    bool lost = awaitKind(InputKind::AppDeactivated);
    xdo({"windowfocus", "--sync", std::to_string(window_)});
    // This looks only at events after the loss of focus, so the activation caused by focusWindow
    // cannot be mistaken for this one.
    bool gained = awaitKind(InputKind::AppActivated);
    XSession::stop(other);
    EXPECT_TRUE(lost);
    EXPECT_TRUE(gained);
}

TEST_F(SdlBackendTest, TheCloseButtonIsReportedAndIsNoQuitWithNoWindowActive) {
    ASSERT_TRUE(x_.requestClose(window_));
    InputEvent e;
    ASSERT_TRUE(awaitKind(InputKind::Close, &e));
    EXPECT_EQ(e.window, nullptr);
    for (const InputEvent& i : input_)
        EXPECT_NE(i.kind, InputKind::Quit);

    // Through the layer: with nothing active, nothing is asked and nothing quits.
    plat::installBackend(backend_.get());
    ASSERT_TRUE(x_.requestClose(window_));
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        Message m;
        while (plat::peekMessage(m)) {
            EXPECT_NE(m.message, Msg::Quit);
            EXPECT_NE(m.message, Msg::Close);
        }
        plat::yield();
    }
    // Two close requests have been made by now, and the window must still be there.
    EXPECT_NE(x_.findWindow(title), 0u);
}

TEST_F(SdlBackendTest, ClipboardKeepsLatin1Text) {
    // E9 is an accented e in Latin-1 but is not valid UTF-8 before a space, so getting it back
    // unchanged shows that the encoding is kept, along with the CR LF.
    backend_->setClipboardText("Caf\xE9 \r\nline two");
    EXPECT_EQ(backend_->clipboardText(), "Caf\xE9 \r\nline two");
}

TEST_F(SdlBackendTest, ModuleCursorIsMadeOncePerModuleAndId) {
    // Static so that the lambda can count without a capture. It is set to 0 separately because its
    // value would outlast a repeated run of the test in the same process.
    static int lookups;
    lookups = 0;
    plat::setCursorLookup([](const void*, int id, plat::CursorImage& out) {
        ++lookups;
        if (id == 99)
            return false;
        out.width = 2;
        out.height = 2;
        out.hotSpot = Point{1, 1};
        out.argb.assign(4, 0xFF000000u);
        return true;
    });
    // Only the address of this variable is used, as the module's identity.
    int module = 0;
    for (int i = 0; i < 3; ++i)
        backend_->setModuleCursor(&module, 7);
    EXPECT_EQ(lookups, 1);
    backend_->setModuleCursor(&module, 8);
    backend_->setCursor(plat::Cursor::Wait);
    backend_->setModuleCursor(&module, 7);
    // Ids 7 and 8 make two lookups. Going back to 7 after a standard cursor adds none.
    EXPECT_EQ(lookups, 2);
    // A cursor that cannot be found is not looked for again on every move either.
    backend_->setModuleCursor(&module, 99);
    backend_->setModuleCursor(&module, 99);
    EXPECT_EQ(lookups, 3);
    plat::setCursorLookup(nullptr);
}

// ---- The wait ----

TEST_F(SdlBackendTest, WaitEndsAtItsTimeoutOrAtAPostFromAnotherThread) {
    plat::installBackend(backend_.get());
    // Takes in pending display events first, as they could end the timed wait below early.
    settle(100);
    using clock = std::chrono::steady_clock;
    backend_->prepareWait();
    auto t0 = clock::now();
    backend_->wait(150);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count();
    EXPECT_GE(waited, 140);
    EXPECT_LT(waited, 400);

    // With no timer the loop blocks without limit; a post ends it.
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        plat::postMessage(nullptr, plat::Msg::App + 5, 1, 2);
    });
    // The clock starts after the thread does, so slightly less than its 200 ms sleep may be
    // measured, and the lower bound is 190. The time is read before the join, which therefore does
    // not count.
    t0 = clock::now();
    Message m;
    ASSERT_TRUE(plat::getMessage(m));
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count();
    poster.join();
    EXPECT_EQ(m.message, plat::Msg::App + 5);
    EXPECT_GE(waited, 190);
    EXPECT_LT(waited, 600);
}

TEST_F(SdlBackendTest, AWakeBeforeTheWaitIsNotLost) {
    backend_->prepareWait();
    // The wake falls between prepareWait and wait, the gap in which it could go missing. If it
    // did, the wait would last its full 2000 ms instead of ending almost at once.
    backend_->wake();
    auto t0 = std::chrono::steady_clock::now();
    backend_->wait(2000);
    auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_LT(waited, 100);
}

TEST_F(SdlBackendTest, AnInterruptAsksTheLoopToQuit) {
    plat::installBackend(backend_.get());
    // SIGINT ends a process by default, so getting past this line already shows that it is
    // handled.
    std::raise(SIGINT);
    Message m;
    // getMessage returns false for Quit but still fills in the message.
    EXPECT_FALSE(plat::getMessage(m));
    EXPECT_EQ(m.message, Msg::Quit);
    EXPECT_EQ(m.wParam, 0u);
}

// ---- Choosing the backend ----

TEST(BackendChoiceOnADisplay, DefaultIsTheWindow) {
    // Declared before the choice, so the chosen backend is destroyed while its display still
    // exists.
    XSession x(800, 600);
    if (!x.ready())
        GTEST_SKIP() << "no X server for the test: " << x.why();
    plat::SdlOptions o;
    o.title = "Chosen";
    plat::BackendChoice c = plat::chooseBackend(plat::BackendRequest::Default, o);
    ASSERT_TRUE(c.backend) << c.message;
    EXPECT_TRUE(c.windowed) << c.message;
    EXPECT_TRUE(c.message.empty());
    EXPECT_NE(x.findWindow("Chosen"), 0u);
}

} // namespace
