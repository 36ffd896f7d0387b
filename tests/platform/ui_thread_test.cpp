/*
 * Checks which calls of the platform layer another thread may make: a post goes through, while a
 * send, a peek, a dispatch, a timer, a quit and the use of window and drawing handles end the
 * process. The fixture installs a headless backend from the test's own thread, which makes that
 * one the user-interface thread, then makes a window and a drawing context that the tests hand to
 * a helper thread. The tests of stopped calls exist only in builds with the thread check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"

// Debug and sanitizer builds stop a call from a foreign thread at once (PLAT_CHECK_THREAD, as
// the layer is built); a release build compiles the check away.

namespace {

plat::LResult quietProc(plat::Window, std::uint32_t, plat::WParam, plat::LParam) {
    return 0;
}

// Joins before it returns, so the call has finished by then and the locals it captured by
// reference are still alive.
void runOnOtherThread(const std::function<void()>& call) {
    std::thread other(call);
    other.join();
}

class UiThread : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend); // names this thread the user-interface thread
        plat::resetQueue();
        window = plat::createWindow("UiThreadTestWin", &quietProc);
        dc = plat::createInfoDc();
    }
    // Undoes SetUp in reverse: the context and the window go while the backend is still installed,
    // and the backend is uninstalled before the member itself is destroyed.
    void TearDown() override {
        plat::deleteDc(dc);
        plat::destroyWindow(window);
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    plat::HeadlessBackend backend;
    plat::Window window = nullptr;
    plat::Dc dc = nullptr;
};

TEST_F(UiThread, APostFromAnotherThreadIsAllowedAndArrives) {
    runOnOtherThread([&] { EXPECT_TRUE(plat::postMessage(window, plat::Msg::App + 3, 4, 5)); });
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.message, plat::Msg::App + 3);
    EXPECT_EQ(m.wParam, 4u);
}

#if PLAT_CHECK_THREAD
struct ForeignCall {
    const char* name;
    std::function<void(plat::Window, plat::Dc)> call;
    const char* reported; // what the report names
};

TEST_F(UiThread, EveryOtherCallFromAnotherThreadIsStoppedAtOnce) {
    // The threadsafe style runs the test binary again for each death test, which suits a statement
    // that starts a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ForeignCall cases[] = {
        {"send", [](plat::Window w, plat::Dc) { plat::sendMessage(w, plat::Msg::App, 0, 0); },
         "sendMessage"},
        {"peek",
         [](plat::Window, plat::Dc) {
             plat::Message m;
             plat::peekMessage(m);
         },
         "peekMessage"},
        {"dispatch",
         [](plat::Window w, plat::Dc) {
             plat::Message m;
             m.window = w;
             m.message = plat::Msg::App;
             plat::dispatchMessage(m);
         },
         "dispatchMessage"},
        {"timer", [](plat::Window, plat::Dc) { plat::setTimer(10, nullptr); }, "setTimer"},
        {"quit", [](plat::Window, plat::Dc) { plat::postQuitMessage(0); }, "postQuitMessage"},
        {"window query", [](plat::Window w, plat::Dc) { plat::isWindow(w); }, "a window handle"},
        {"window creation",
         [](plat::Window, plat::Dc) { plat::createWindow("UiThreadTestWin", &quietProc); },
         "a window handle"},
        {"drawing object", [](plat::Window, plat::Dc) { plat::createSolidBrush(0); },
         "a drawing object"},
        {"drawing context", [](plat::Window, plat::Dc dc) { plat::setTextColor(dc, 0); },
         "a drawing context"},
    };
    for (const ForeignCall& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the child process dies, so the loop goes on to the next case. The text is a pattern
        // looked for in the child's error output, for example "sendMessage used from a thread
        // other than the user-interface thread".
        EXPECT_DEATH(runOnOtherThread([&] { c.call(window, dc); }),
                     std::string(c.reported) +
                         " used from a thread other than the user-interface thread");
    }
}

TEST_F(UiThread, TheSameCallsOnTheUiThreadPass) {
    EXPECT_EQ(plat::sendMessage(window, plat::Msg::App, 0, 0), 0);
    EXPECT_TRUE(plat::isWindow(window));
    plat::Gdi brush = plat::createSolidBrush(0);
    EXPECT_NE(brush, nullptr);
    plat::deleteObject(brush);
}
#endif

} // namespace
