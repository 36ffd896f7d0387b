/*
 * Feeds scripted key presses through a headless backend into the message queue and checks which of
 * them an accelerator table turns into commands. Each queued message is offered to the table
 * first, and only what it declines is translated and dispatched, so a key ends up in the window
 * procedure either as a command or as a plain key-down. The procedure records both kinds through a
 * global pointer to the running fixture's record, which is how a test tells the two apart. The
 * backend has to be installed before the queue is reset and the window created, and the global
 * hooks are cleared after each test because they outlive the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "plat/accel.h"
#include "plat/headless.h"
#include "plat/keyboard.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace {

using plat::AccelFlag::Alt;
using plat::AccelFlag::Control;
using plat::AccelFlag::Shift;
using plat::AccelFlag::VirtKey;

constexpr std::uint32_t kF1 = 0x70;

// The two kF1 entries differ only in Shift, so a lookup that ignored extra modifiers would confuse
// 4026 with 4027. The last entry lacks VirtKey and is matched as the character 'x', not as a key
// code.
const plat::AccelEntry kEntries[] = {
    {VirtKey | Control, 'S', 4003}, {VirtKey, plat::Key::Space, 4002}, {VirtKey, kF1, 4026},
    {VirtKey | Shift, kF1, 4027},   {VirtKey | Alt, 'Q', 4006},        {0, 'x', 4100},
};
const plat::AccelTableResource kTable{2001, kEntries};

struct Seen {
    std::vector<std::pair<std::uint32_t, plat::WParam>> messages; // commands and keys
};
Seen* g_seen = nullptr;

plat::LResult recordingProc(plat::Window w, std::uint32_t m, plat::WParam wp, plat::LParam lp) {
    if (m == plat::Msg::Command || m == plat::Msg::KeyDown || m == plat::Msg::SysKeyDown)
        g_seen->messages.emplace_back(m, wp);
    return plat::defWindowProc(w, m, wp, lp);
}

std::vector<std::uint16_t> g_greyed;
std::vector<std::pair<plat::Window, std::uint16_t>> g_asked;
// Every question is noted, even one answered with true, so a test can check which window and
// command were asked about.
bool greyedQuery(plat::Window w, std::uint16_t command) {
    g_asked.emplace_back(w, command);
    for (std::uint16_t c : g_greyed) {
        if (c == command)
            return false;
    }
    return true;
}

class Accelerators : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        g_seen = &seen;
        window = plat::createWindow("accel-test", &recordingProc);
    }
    // The window is destroyed while the backend is still installed, and g_seen is cleared last so
    // that the procedure has a valid record until the window is gone.
    void TearDown() override {
        plat::setMenuCommandQuery(nullptr);
        g_greyed.clear();
        g_asked.clear();
        plat::destroyWindow(window);
        plat::resetQueue();
        plat::installBackend(nullptr);
        g_seen = nullptr;
    }

    // Presses the keys in order, then lets them go in reverse, running the loop's steps on
    // every message: the table first, translation and dispatch for what it leaves.
    void press(std::vector<std::uint32_t> keys) {
        // All presses and releases are queued before the first message is taken. Ctrl+S still has
        // to match then, although the release of Control is already waiting, so the modifier state
        // must follow the messages taken and not the keys injected.
        for (std::uint32_t k : keys)
            backend.injectKey(window, k, true);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            backend.injectKey(window, *it, false);
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            if (plat::translateAccelerator(window, &kTable, m))
                continue;
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }

    std::vector<plat::WParam> commands() const {
        std::vector<plat::WParam> out;
        for (auto [m, wp] : seen.messages) {
            if (m == plat::Msg::Command)
                out.push_back(wp);
        }
        return out;
    }

    plat::HeadlessBackend backend;
    Seen seen;
    plat::Window window = nullptr;
};

// The low word is the command and a high word of 1 marks it as coming from an accelerator:
// accel(4003) is 4003 + 65536 = 69539.
constexpr plat::WParam accel(std::uint16_t command) {
    return command | (plat::WParam{1} << 16);
}

} // namespace

TEST_F(Accelerators, KeysWithExactlyTheirModifiersBecomeCommands) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> keys;
        std::vector<plat::WParam> commands;
    };
    const std::uint32_t ctrl = plat::Key::Control, shift = plat::Key::Shift, alt = plat::Key::Menu;
    const Case cases[] = {
        {"Ctrl+S", {ctrl, 'S'}, {accel(4003)}},
        {"S alone", {'S'}, {}},
        {"Ctrl+Shift+S", {ctrl, shift, 'S'}, {}},
        {"Space", {plat::Key::Space}, {accel(4002)}},
        {"Ctrl+Space", {ctrl, plat::Key::Space}, {}},
        {"F1", {kF1}, {accel(4026)}},
        {"Shift+F1", {shift, kF1}, {accel(4027)}},
        {"Alt+Q", {alt, 'Q'}, {accel(4006)}},
        {"a character entry", {'X'}, {accel(4100)}},
        {"Shift makes it another character", {shift, 'X'}, {}},
        {"left Control counts as Control", {0xA2, 'S'}, {accel(4003)}},
    };
    for (const Case& c : cases) {
        seen.messages.clear();
        press(c.keys);
        EXPECT_EQ(commands(), c.commands) << c.what;
        // A modifier left down here would change the outcome of the next case, as all cases share
        // one backend and queue.
        EXPECT_FALSE(plat::keyDown(plat::Key::Control)) << c.what << ": every key was let go";
    }
}

TEST_F(Accelerators, AGreyedCommandSwallowsItsKey) {
    plat::setMenuCommandQuery(&greyedQuery);
    g_greyed = {4003};
    press({plat::Key::Control, 'S'});
    EXPECT_TRUE(commands().empty());
    // One question for the whole chord: neither the Control key itself nor the releases match an
    // entry, so they ask nothing.
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], std::make_pair(window, std::uint16_t{4003}));
    for (auto [m, wp] : seen.messages)
        EXPECT_NE(wp, plat::WParam{'S'}) << "the key must not reach the window either";

    press({plat::Key::Space});
    EXPECT_EQ(commands(), std::vector<plat::WParam>{accel(4002)}) << "other commands still fire";

    // Enabled again, as when the reels have stopped.
    g_greyed.clear();
    seen.messages.clear();
    press({plat::Key::Control, 'S'});
    EXPECT_EQ(commands(), std::vector<plat::WParam>{accel(4003)});
}

TEST_F(Accelerators, WithoutMenusEveryCommandIsEnabled) {
    EXPECT_TRUE(plat::menuCommandEnabled(window, 4003));
    plat::setMenuCommandQuery(&greyedQuery);
    g_greyed = {4003};
    EXPECT_FALSE(plat::menuCommandEnabled(window, 4003));
    plat::setMenuCommandQuery(nullptr);
    EXPECT_TRUE(plat::menuCommandEnabled(window, 4003));
}

TEST_F(Accelerators, NothingIsTakenWithoutATableOrATarget) {
    plat::Message m;
    m.window = window;
    m.message = plat::Msg::KeyDown;
    m.wParam = plat::Key::Space;
    // The same message succeeds here first, so the refusals below come from the missing table, the
    // dead window or the message kind, not from the key.
    EXPECT_TRUE(plat::translateAccelerator(window, &kTable, m));
    EXPECT_FALSE(plat::translateAccelerator(window, nullptr, m));
    plat::Window gone = plat::createWindow("accel-test", &recordingProc);
    plat::destroyWindow(gone);
    EXPECT_FALSE(plat::translateAccelerator(gone, &kTable, m));
    m.message = plat::Msg::KeyUp;
    EXPECT_FALSE(plat::translateAccelerator(window, &kTable, m)) << "only key-downs";
}
