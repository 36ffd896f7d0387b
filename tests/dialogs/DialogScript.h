#pragma once
// Modal dialogs of the game driven from a test: they run inside their constructors, so the
// test hands a script of steps over first. Each step runs from a timer once everything before
// it has been handled (timers fire only when the queue is empty), may look at the windows and
// scripts real keys and clicks; the virtual clock jumps from step to step.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/input.h"
#include "plat/window.h"
#include "PlayerSettings.h"
#include "zPropertyList.h"
#include "zTimer.h"
#include "zTimerListener.h"
#include "zTimerManager.h"

namespace dialogtest {

class Script : public zTimerListener {
public:
    ~Script() { delete timer_; }
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void start() {
        if (!timer_)
            timer_ = new zTimer(20, this, 0, true);
    }
    void stop() {
        delete timer_;
        timer_ = nullptr;
    }
    bool done() const { return steps_.empty(); }
    // Runs when the steps are done and the dialogs are still up, so a test that fails to end
    // them fails rather than hangs.
    std::function<void()> stuck;
    void timerPopped(zTimer&) override {
        if (steps_.empty()) {
            if (++idle_ == 50 && stuck) {
                ADD_FAILURE() << "a dialog is still open after the script";
                stuck();
                idle_ = 0;
            }
            return;
        }
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }

private:
    std::deque<std::function<void()>> steps_;
    zTimer* timer_ = nullptr;
    int idle_ = 0;
};

class DialogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeFrame();
        playerSettings().clear();
        script.stuck = [this] {
            for (int i = 0; i < 4; ++i)
                key(plat::Key::Escape);
        };
    }
    void TearDown() override {
        playerSettings().clear();
        script.stop();
        // The timers' shared platform timer goes with the queue.
        zTimerManager::instance().shutdown();
        GameTest::TearDown();
    }

public:
    // The shown top-level window with that title, or null.
    static plat::Window window(const std::string& title) {
        plat::Window found = nullptr;
        plat::enumThreadWindows([&](plat::Window w) {
            if (plat::isWindowVisible(w) && plat::windowText(w) == title) {
                found = w;
                return false;
            }
            return true;
        });
        return found;
    }
    static plat::Window item(plat::Window dialog, int id) { return plat::dlgItem(dialog, id); }
    static bool checked(plat::Window dialog, int id) {
        return plat::sendMessage(item(dialog, id), plat::ButtonMsg::GetCheck, 0, 0) ==
               plat::ButtonState::Checked;
    }
    static bool enabled(plat::Window dialog, int id) {
        return plat::isWindowEnabled(item(dialog, id));
    }
    // The id of the dialog's item with the focus; 0 when none of them has it.
    static int focusId(plat::Window dialog) {
        plat::Window f = plat::focusWindow();
        while (f && plat::parentWindow(f) != dialog)
            f = plat::parentWindow(f);
        return f ? plat::dlgCtrlId(f) : 0;
    }

    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    void keys(std::initializer_list<std::uint32_t> vks) {
        for (std::uint32_t vk : vks)
            key(vk);
    }
    // Alt and a letter, as a mnemonic is typed.
    void alt(char letter) {
        backend.injectKey(nullptr, plat::Key::Menu, true);
        key(static_cast<std::uint32_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A'
                                                                      : letter));
        backend.injectKey(nullptr, plat::Key::Menu, false);
    }
    void typeText(const std::string& text) {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            if (upper)
                backend.injectKey(nullptr, plat::Key::Shift, true);
            std::uint32_t vk = static_cast<std::uint32_t>(c);
            if (c >= 'a' && c <= 'z')
                vk = static_cast<std::uint32_t>(c - 'a' + 'A');
            else if (c == '/')
                vk = plat::Key::Slash;
            else if (c == '.')
                vk = plat::Key::Period;
            else if (c == '_') {
                backend.injectKey(nullptr, plat::Key::Shift, true);
                vk = plat::Key::Minus;
            } else if (c == '-')
                vk = plat::Key::Minus;
            key(vk);
            if (upper || c == '_')
                backend.injectKey(nullptr, plat::Key::Shift, false);
        }
    }
    // A left click in the middle of a dialog item, routed by its screen point.
    void click(plat::Window dialog, int id) {
        plat::Rect r = plat::windowRect(item(dialog, id));
        clickAt(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void clickAt(plat::Point p) {
        backend.injectScreenMove(p);
        backend.injectScreenButton(1, true, p);
        backend.injectScreenButton(1, false, p);
    }
    // A click on the close box of a window's caption, found by hit testing.
    void closeBox(plat::Window w) {
        const plat::Rect r = plat::windowRect(w);
        for (int y = r.top; y < r.top + 40; ++y) {
            for (int x = r.right - 1; x > r.right - 80; --x) {
                const plat::LParam at = static_cast<plat::LParam>(
                    (static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x));
                if (plat::sendMessage(w, plat::Msg::NcHitTest, 0, at) == plat::Hit::Close) {
                    clickAt(plat::Point{x, y});
                    return;
                }
            }
        }
        ADD_FAILURE() << "no close box on " << plat::windowText(w);
    }

    // The settings' serial form, to see that nothing changed.
    static std::string settingsBytes() {
        unsigned long n = 0;
        playerSettings().serialize(nullptr, n);
        std::string bytes(n, '\0');
        playerSettings().serialize(reinterpret_cast<unsigned char*>(bytes.data()), n);
        return bytes;
    }
    static long setting(const char* key, long absent = -99) {
        long v = absent;
        getPlayerLong(key, v);
        return v;
    }

    Script script;
};

} // namespace dialogtest
