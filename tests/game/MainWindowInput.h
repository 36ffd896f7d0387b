#pragma once
// Real input for the main window's tests. Keys and the mouse go in through the headless
// backend's input path; run() hands each waiting message to the application's own loop pass,
// where the open dialogs' keyboard interface and then the main window's accelerator tables see
// it before it is dispatched, as in the program. The window records the commands that reach
// it, so a test sees which key became which command.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "DialogWatch.h"
#include "GameModule.h"
#include "MainWindowFixture.h"
#include "plat/backend.h"
#include "plat/input.h"
#include "plat/msg.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "SlotDialogFixture.h"
#include "zSlotMainWnd.h"
#include "zSpriteControl.h"

// The game's main window as the plug-in's entry builds it, noting each command it is given
// before handling it, in a list that outlives it (a command may close it).
class CommandRecordingWnd : public zSlotMainWnd {
public:
    CommandRecordingWnd(PlayerHost* host, std::vector<int>& log)
        : zSlotMainWnd(host, 0, nullptr), log_(log) {}
    bool onCommand(int id, int code) override {
        log_.push_back(id);
        return zSlotMainWnd::onCommand(id, code);
    }

private:
    std::vector<int>& log_;
};

class MainWindowInputTest : public MainWindowTest {
protected:
    // The entry's two steps, with the recording window; the start-up chain's first message is
    // dropped unless startChain is set, as the fixture's start() does.
    zSlotMainWnd* startRecording() {
        zSpriteControl::registerClass(gameModule());
        auto* recorder = new CommandRecordingWnd(host.get(), commands);
        game = recorder;
        window = recorder;
        handle = window->getPeer();
        if (!startChain) {
            constexpr std::uint32_t splash = plat::Msg::App + zSlotMainWnd::kSplashMessage;
            plat::Message m;
            while (plat::peekMessage(
                m, plat::Peek::Remove,
                plat::Filter{reinterpret_cast<plat::Window>(handle), splash, splash})) {
            }
        }
        run();
        return recorder;
    }

    // Handles what waits through the application's loop pass, without waiting. That pass
    // stops at a main window's destroy or a quit and leaves it at the back of the queue for the
    // program's outer loop; what then comes first is handled as that loop handles it (keys by
    // the pass again, anything else dispatched: no dialog or table takes it), which lets a
    // test close the game.
    void run() {
        while (app.handleWaitingMessages()) {
            plat::Message m;
            if (!plat::peekMessage(m, plat::Peek::NoRemove))
                return;
            if (m.message >= plat::Msg::KeyDown && m.message <= plat::Msg::SysChar)
                continue;
            plat::peekMessage(m, plat::Peek::Remove);
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // The virtual clock moved on in steps of 10 ms, what falls due run after each.
    void runFor(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            backend.advance(10);
            run();
        }
    }

    // Input, routed by the layer: keys to the focus, the mouse by its screen point.
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    void keys(std::initializer_list<std::uint32_t> vks) {
        for (std::uint32_t vk : vks)
            key(vk);
    }
    // A key with modifiers held (Shift, Control, Menu for Alt), pressed in order.
    void chord(const std::vector<std::uint32_t>& modifiers, std::uint32_t vk) {
        for (std::uint32_t m : modifiers)
            backend.injectKey(nullptr, m, true);
        key(vk);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            backend.injectKey(nullptr, *it, false);
    }
    // Alt and a letter, as a mnemonic is typed.
    void alt(char letter) {
        chord({plat::Key::Menu}, static_cast<std::uint32_t>(
                                     letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
    }
    // Input that comes once the virtual clock has moved on by ms: still to come when a modal
    // loop (a dialog, a menu) starts, so that loop takes it.
    void keyLater(std::uint32_t ms, std::uint32_t vk) {
        const plat::Ticks at = backend.now() + ms;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }
    void clickAt(plat::Point screen, std::uint8_t button = plat::MouseButton::Left) {
        backend.injectScreenMove(screen);
        backend.injectScreenButton(button, true, screen);
        backend.injectScreenButton(button, false, screen);
    }
    // A click on the close box of a window's caption, found by hit testing.
    void clickCloseBox(plat::Window w) {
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
    plat::Window mainNative() const { return reinterpret_cast<plat::Window>(handle); }

    // The commands that reached the window since the last call.
    std::vector<int> takeCommands() {
        std::vector<int> out;
        out.swap(commands);
        return out;
    }

    std::vector<int> commands;
};
