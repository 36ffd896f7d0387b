// The log window: its frame and list, trimming, following the newest line, hex dumps in the
// list, and the clipboard keys given as real key input on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "LogCapture.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zLogList.h"
#include "zLogWindow.h"

namespace {

using Lines = std::vector<std::string>;

// The peer is an opaque handle to zWindow's callers; the cast lets the tests ask the platform
// layer about the same window.
plat::Window nativeOf(const zWindow* w) {
    return reinterpret_cast<plat::Window>(w->getPeer());
}

// The headless backend, whose clipboard can be made to take nothing, as one without an
// owner would.
class Backend : public plat::HeadlessBackend {
public:
    // The call returns nothing, so a refusal shows only in the clipboard keeping its old text.
    void setClipboardText(const std::string& text) override {
        if (!refuseClipboard)
            HeadlessBackend::setClipboardText(text);
    }
    bool refuseClipboard = false;
};

// Gives each test a fresh headless desktop and at most one tracked log window. A test that calls
// make() twice must delete the first window itself, since TearDown knows only the latest.
class LogWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The screen is fixed, so positions and sizes do not depend on the machine running the
        // tests.
        backend.setScreen(plat::ScreenInfo{800, 600, plat::Rect{0, 0, 800, 560}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        // The window goes while its backend is still installed, and the backend is uninstalled
        // before the member itself is destroyed. The pointer may be null here, when a test has
        // already got rid of its window.
        delete window;
        window = nullptr;
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    zLogWindow* make(int maxLines, bool visible = true,
                     zLogWindow::LOG_LEVELS level = zLogWindow::LOG_DBG0) {
        window = new zLogWindow(nullptr, zString("Log"), maxLines, level, visible);
        return window;
    }
    // Copies the lines into std::string, so the result stays valid after the list is trimmed or
    // cut.
    Lines listed() {
        Lines out;
        zLogList* l = window->getList();
        for (int i = 0; i < l->getCount(); ++i)
            out.emplace_back(l->getText(static_cast<short>(i)).c_str());
        return out;
    }
    void addNumbered(int from, int to) {
        for (int i = from; i <= to; ++i)
            window->log(zString(("line " + std::to_string(i)).c_str()));
    }
    // Runs the message loop by hand until the queue is empty, then returns instead of waiting for
    // more.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Ctrl with the key, as the keyboard gives it, to the window with the focus.
    void ctrlKey(std::uint32_t vk) {
        // Ctrl goes down before the key and up after it, so it is held for the whole stroke.
        // Pumping at the end means the handlers have run by the time the test looks at the result.
        backend.injectKey(nullptr, plat::Key::Control, true);
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        backend.injectKey(nullptr, plat::Key::Control, false);
        pump();
    }

    Backend backend;
    zApp app{zString("LogTest")};
    // Owned by the fixture. It must be null whenever the object is already gone, or TearDown would
    // delete it twice.
    zLogWindow* window = nullptr;
};

TEST_F(LogWindowTest, FrameAndListAreMadeAsALogWindowIs) {
    make(100);
    plat::Window frame = nativeOf(window);
    const std::uint32_t style = plat::windowStyle(frame);
    // Caption is compared as a whole mask: if it has several bits, a plain test would pass with
    // just one of them set.
    EXPECT_EQ(style & plat::Style::Caption, plat::Style::Caption);
    EXPECT_TRUE(style & plat::Style::ThickFrame);
    EXPECT_TRUE(style & plat::Style::SysMenu);
    EXPECT_FALSE(style & plat::Style::ClipChildren) << "automatic clipping is off";
    EXPECT_TRUE(window->isVisible());
    plat::Rect r = plat::windowRect(frame);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 500);

    zLogList* list = window->getList();
    ASSERT_NE(list, nullptr);
    plat::Window l = nativeOf(list);
    EXPECT_EQ(plat::parentWindow(l), frame);
    EXPECT_EQ(plat::dlgCtrlId(l), 1);
    const std::uint32_t ls = plat::windowStyle(l);
    EXPECT_TRUE(ls & plat::ListStyle::NoSel);
    EXPECT_TRUE(ls & plat::ListStyle::NoIntegralHeight);
    EXPECT_TRUE(ls & plat::Style::VScroll);
    EXPECT_TRUE(ls & plat::Style::HScroll);
    EXPECT_FALSE(ls & plat::ListStyle::Sort) << "lines stay in the order they came";
    plat::Rect client = plat::clientRect(frame);
    plat::Rect lr = plat::windowRect(l);
    // The list's outer rectangle is measured against the frame's client area, so the list must
    // cover it with no margin.
    EXPECT_EQ(lr.width(), client.width());
    EXPECT_EQ(lr.height(), client.height());
    EXPECT_EQ(list->getScrollWidth(), 10);
}

// Hiding the window does not stop it logging; the list fills all the same.
TEST_F(LogWindowTest, InvisibleUntilShown) {
    make(100, false);
    EXPECT_FALSE(window->isVisible());
    window->log(zString("still logged"));
    EXPECT_EQ(listed(), (Lines{"still logged"}));
}

// The limit is held between 10 and 1000, and the trim count is a tenth of it. So 5 is raised to 10
// and trims 1, 250 trims 25, and 5000 is lowered to 1000 and trims 100.
TEST_F(LogWindowTest, LineLimitAndTrimCount) {
    const struct {
        int maxLines, limit, trim;
    } cases[] = {{5, 10, 1}, {10, 10, 1}, {250, 250, 25}, {1000, 1000, 100}, {5000, 1000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        make(c.maxLines);
        EXPECT_EQ(window->getList()->getLineLimit(), c.limit);
        EXPECT_EQ(window->getList()->getTrimCount(), c.trim);
        // Each window is deleted inside the loop, because the next make() overwrites the pointer.
        delete window;
        window = nullptr;
    }
}

// At level LOG_DBG2 both the LOG_DBG1 and the LOG_NOTE line are dropped and the LOG_FATAL one
// passes. Lines given without a level are neither filtered nor prefixed.
TEST_F(LogWindowTest, PrefixedLinesReachTheList) {
    make(100, true, zLogWindow::LOG_DBG2);
    window->setMain();
    zLogWindow::logit(zLogWindow::LOG_DBG1, "x");
    zLogWindow::logit(zLogWindow::LOG_FATAL, "x");
    window->log(zLogWindow::LOG_NOTE, zString("dropped"));
    window->log(zString("plain"));
    zLogWindow::logit("%d%%", 5);
    EXPECT_EQ(listed(), (Lines{"[FATAL] x", "plain", "5%"}));
}

TEST_F(LogWindowTest, OverTheLimitTheOldestTenthGoes) {
    make(10);
    // Trimming happens before a line is added, and only if the count is already over the limit.
    // The eleventh line finds 10 and trims nothing; the twelfth finds 11, drops one and brings the
    // count back to 11.
    addNumbered(1, 11); // one past the limit before anything goes
    EXPECT_EQ(window->getList()->getCount(), 11);
    window->log(zString("line 12"));
    Lines lines = listed();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line 12");

    // A hundred lines on a limit of 100: ten go at once.
    delete window;
    make(100);
    addNumbered(1, 102);
    lines = listed();
    ASSERT_EQ(lines.size(), 92u);
    EXPECT_EQ(lines.front(), "line 11");
    EXPECT_EQ(lines.back(), "line 102");
}

TEST_F(LogWindowTest, ASelectedEarlierLineStaysSelected) {
    make(10);
    zLogList* list = window->getList();
    addNumbered(1, 11);
    list->select(3);
    window->log(zString("line 12")); // trims one line
    EXPECT_EQ(list->getSelected(), 2);
    EXPECT_EQ(list->getText(2), zString("line 4"));

    // With the last line selected the list follows again and the selection goes.
    list->select(static_cast<short>(list->getCount() - 1));
    window->log(zString("line 13"));
    EXPECT_EQ(list->getSelected(), -1);
}

TEST_F(LogWindowTest, TheListFollowsTheNewestLine) {
    make(1000);
    zLogList* list = window->getList();
    addNumbered(1, 200);
    const int last = list->getCount() - 1;
    const zRect item = list->getItemBounds(static_cast<short>(last));
    const zRect client = list->getClientBounds();
    // A top index above zero shows that the 200 lines do not all fit, so the list really had to
    // scroll.
    EXPECT_GT(list->getTopIndex(), 0);
    EXPECT_GE(item.top, 0);
    EXPECT_LE(item.bottom, client.bottom) << "the newest line is in view";
    EXPECT_GT(item.top, client.bottom / 2) << "and the view is full of lines, not one at the top";
}

// The scroll width is kept as a running maximum, so the short line that comes after the long one
// leaves it alone.
TEST_F(LogWindowTest, ScrollWidthFollowsTheLongestLine) {
    make(100);
    zLogList* list = window->getList();
    window->log(zString("ab"));
    const int afterShort = list->getScrollWidth();
    window->log(zString(std::string(60, 'w').c_str()));
    const int afterLong = list->getScrollWidth();
    window->log(zString("c"));
    EXPECT_GT(afterLong, afterShort);
    EXPECT_EQ(list->getScrollWidth(), afterLong) << "it never shrinks";
    // One character's width for each character and one more.
    EXPECT_EQ(afterLong % 61, 0);
}

TEST_F(LogWindowTest, HexDumpsLandInTheMainLogsList) {
    make(100);
    window->setMain();
    // This second window never calls setMain(), so the dump asked of it goes to the first one.
    // TearDown does not know about it, hence the delete at the end.
    zLogWindow* other = new zLogWindow(nullptr, zString("other"), 10, zLogWindow::LOG_DBG0, false);
    const unsigned char bytes[] = {0x41, 0x00, 0xFF};
    other->logHex(bytes, 3);
    EXPECT_EQ(other->getList()->getCount(), 0);
    // Three bytes fill 8 of the hex column's 49 characters, and spaces make up the other 41 so
    // that the text column lines up. 0x41 shows as "A"; 0x00 and 0xFF have no printable form here
    // and show as dots.
    EXPECT_EQ(listed(), (Lines{"+0000: 41 00 FF" + std::string(49 - 8, ' ') + "A.."}));
    delete other;
}

TEST_F(LogWindowTest, CtrlCCopiesAndCtrlXCutsTheLog) {
    make(100);
    window->log(zString("one"));
    window->log(zLogWindow::LOG_WARN, zString("two"));
    // The keys are injected without a target window, so the list needs the focus to receive them.
    plat::setFocus(nativeOf(window->getList()));
    ctrlKey('C');
    // Every line ends in CR LF, the last one too, and the level prefix is copied as part of the
    // text.
    EXPECT_EQ(backend.clipboardText(), "one\r\n[WARN] two\r\n");
    EXPECT_EQ(window->getList()->getCount(), 2);

    // The clipboard is emptied so that the text found next can only have come from the cut.
    backend.setClipboardText("");
    window->log(zString("three"));
    ctrlKey('X');
    EXPECT_EQ(backend.clipboardText(), "one\r\n[WARN] two\r\nthree\r\n");
    EXPECT_EQ(window->getList()->getCount(), 0);

    // Plain keys are the list's own.
    window->log(zString("four"));
    backend.injectKey(nullptr, 'X', true);
    backend.injectKey(nullptr, 'X', false);
    pump();
    EXPECT_EQ(window->getList()->getCount(), 1);
}

// A cut may clear the list only once the text is on the clipboard; otherwise the log would be lost
// from both places.
TEST_F(LogWindowTest, ACutTheClipboardRefusedKeepsTheLog) {
    backend.refuseClipboard = true;
    make(100);
    window->log(zString("kept"));
    plat::setFocus(nativeOf(window->getList()));
    ctrlKey('X');
    EXPECT_EQ(listed(), (Lines{"kept"}));
}

TEST_F(LogWindowTest, TheListFillsTheClientAreaAsTheFrameIsSized) {
    make(100);
    plat::Window frame = nativeOf(window);
    // With NoZOrder the null insert-after window is ignored, and only the place and size change.
    plat::setWindowPos(frame, nullptr, 10, 20, 400, 300, plat::Swp::NoZOrder);
    plat::Rect client = plat::clientRect(frame);
    plat::Rect lr = plat::windowRect(nativeOf(window->getList()));
    EXPECT_EQ(lr.width(), client.width());
    EXPECT_EQ(lr.height(), client.height());

    window->setShow(zWindow::SHOW_MINIMIZED);
    lr = plat::windowRect(nativeOf(window->getList()));
    // The client rectangle used here was taken before minimising, so the check is against the
    // earlier size.
    EXPECT_EQ(lr.width(), client.width()) << "a minimised frame leaves its list as it was";
}

TEST_F(LogWindowTest, LoggingEndsWhenTheWindowIsDestroyed) {
    make(100);
    window->setMain();
    // Destroying the native window deletes the C++ object as well, so the pointer is cleared at
    // once to keep TearDown from deleting it again.
    plat::destroyWindow(nativeOf(window)); // the object goes with its window
    window = nullptr;
    EXPECT_EQ(zLogWindow::getMain(), nullptr);
    // With no main log left, this call has to return quietly instead of reaching for the destroyed
    // window.
    zLogWindow::logit("nothing happens");
}

TEST_F(LogWindowTest, ScreenshotOfALogWindow) {
    make(100);
    window->setMain();
    plat::setWindowPos(nativeOf(window), nullptr, 20, 20, 520, 300, plat::Swp::NoZOrder);
    for (int i = 1; i <= 40; ++i)
        zLogWindow::logit(zLogWindow::LOG_INFO, "spin %d: stops %d %d %d", i, i % 22, (i * 7) % 22,
                          (i * 13) % 22);
    // The text holds two control bytes to exercise the dump's text column, and sizeof less one
    // leaves out the terminating zero.
    const char bytes[] = "Tavrin\x01\x02 reels";
    zLogWindow::logHexMain(bytes, static_cast<int>(sizeof bytes - 1));
    zLogWindow::logit(zLogWindow::LOG_WARN, "the last line");
    // Frame and list are both updated before the desktop is composed, since no message loop runs
    // here to do it later.
    window->update(true);
    plat::updateWindow(nativeOf(window->getList()));
    const plat::Framebuffer& fb = plat::composeDesktop();
    std::filesystem::create_directories("screens");
    ASSERT_TRUE(
        plat::writePng("screens/log_window.png", fb.pixels.data(), fb.width, fb.height, fb.width));
    // The newest line is drawn at the bottom of the list: dark text on the list's white.
    zLogList* list = window->getList();
    const zRect item = list->getItemBounds(static_cast<short>(list->getCount() - 1));
    // Item bounds are relative to the list's client area while the framebuffer covers the screen,
    // so the list's origin is added to them.
    const plat::Point at = plat::clientToScreen(nativeOf(list), plat::Point{0, 0});
    // Counts pixels whose low byte is under 0x80 in the first 100 columns of the last item. An
    // item left blank on white would give none.
    int dark = 0;
    for (int y = at.y + item.top; y < at.y + item.bottom; ++y)
        for (int x = at.x; x < at.x + 100; ++x)
            dark += (fb.pixels[y * fb.width + x] & 0xFF) < 0x80;
    EXPECT_GT(dark, 10);
}

// This test does without the fixture: LogCapture itself provides the main log that the static
// logit calls write to.
TEST(LogCapture, TheListHoldsWhatTheEchoFileHolds) {
    LogCapture log;
    zLogWindow::logit(zLogWindow::LOG_INFO, "%s", "a");
    zLogWindow::logit("b");
    Lines listed = log.listed();
    EXPECT_EQ(listed, (Lines{"[INFO] a", "b"}));
    EXPECT_EQ(log.lines(), listed);
}

} // namespace
