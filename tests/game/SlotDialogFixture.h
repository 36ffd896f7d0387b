#pragma once
// The game's own dialogs over a main frame of the plug-in's module (so the templates are
// found where the game finds them), on the headless backend with the virtual clock. Input is
// real: keys and mouse go through the backend and the application's loop pass, which gives
// every open dialog its keyboard interface. Modal dialogs run their own loop; a script of
// steps runs one step each time that loop finds its queue empty.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ConfigDir.h"
#include "GameMenus.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/module.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "TypedKey.h"
#include "zApp.h"
#include "zAppListener.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zMenuItem.h"
#include "zModule.h"
#include "zTimerManager.h"
#include "zWindow.h"

const char* creditsText();

namespace slotdlg {

// The plug-in's module, found through one of its functions.
inline zModule& slotModule() {
    static zModule module(reinterpret_cast<SYSTEM_INFO_STRUCT*>(
        plat::moduleOf(reinterpret_cast<void*>(&creditsText))));
    return module;
}

inline plat::Window nativeOf(const zWindow* w) {
    return reinterpret_cast<plat::Window>(w->getPeer());
}

// The dialog manager's top-level dialogs, in z-order.
inline std::vector<plat::Window> openDialogs() {
    std::vector<plat::Window> out;
    plat::enumThreadWindows([&](plat::Window w) {
        if (plat::isDialog(w))
            out.push_back(w);
        return true;
    });
    return out;
}

// The main window's commands that the dialogs grey while they are open.
constexpr int kAboutCommand = 4030;
constexpr int kStatsCommand = 4063;

struct SlotFrame : zMainFrame {
    explicit SlotFrame(zApp* app)
        : zMainFrame(app, &slotModule(), zRect(0, 0, 800, 600), 0x3F, zString("Tavrin Slots"), 0) {
        auto* bar = new zMenu(false, false);
        auto* game = new zMenu(true, false);
        game->setLabel(zString("&Game"));
        game->append(new zMenuItem(kStatsCommand, zString("Show Player Stats..."), false, false));
        bar->append(game);
        setMenu(bar);
        auto* help = new zMenu(true, false);
        help->setLabel(zString("&Help"));
        help->append(new zMenuItem(kAboutCommand, zString("About..."), false, false));
        setHelpMenu(help);
    }
    bool onUserMessage(short id, int wParam, long lParam, int& result) override {
        heard.push_back({id, wParam, lParam});
        result = 0;
        return true;
    }
    bool onCommand(int id, int code) override {
        commands.push_back(id);
        return zMainFrame::onCommand(id, code);
    }
    struct Heard {
        int id;
        int wParam;
        long lParam;
    };
    std::vector<Heard> heard;
    std::vector<int> commands;
};

// Steps a modal dialog's loop runs while it waits, one a pass; when none is left it
// stops listening, so the loop waits (and the virtual clock moves) as the program's would.
class Script : public zAppListener {
public:
    explicit Script(zApp& app) : m_app(app) {}
    ~Script() { stop(); }
    Script& then(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        if (!m_listening) {
            m_app.registerIdle(this);
            m_listening = true;
        }
        return *this;
    }
    void onIdle(unsigned long) override {
        if (m_steps.empty()) {
            // The dialog still waits after the last step: a test that would hang fails and
            // lets it go.
            if (++m_idleAfterLast > kPatience) {
                ADD_FAILURE() << "a dialog still waits after the script's last step";
                plat::postQuitMessage(0);
                stop();
            }
            return;
        }
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        ++m_ran;
        m_idleAfterLast = 0;
        if (m_steps.empty() && !m_watch)
            stop();
    }
    // After the last step the script watches the loop (which then never waits, so the virtual
    // clock stands still); a dialog that is to close on a timer needs the loop to wait instead.
    Script& letWaitAfterLast() {
        m_watch = false;
        return *this;
    }
    int ran() const { return m_ran; }
    bool done() const { return m_steps.empty(); }

private:
    void stop() {
        if (m_listening) {
            m_app.unregisterIdle(this);
            m_listening = false;
        }
    }
    zApp& m_app;
    std::deque<std::function<void()>> m_steps;
    static constexpr int kPatience = 2000;
    bool m_listening = false;
    bool m_watch = true;
    int m_ran = 0;
    int m_idleAfterLast = 0;
};

// Typed as a keyboard types it: letters by their keys, capitals and "_" with Shift.
inline void typeKeys(plat::HeadlessBackend& backend, const std::string& text) {
    auto key = [&](std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    };
    for (char c : text) {
        const std::optional<TypedKey> k = typedKey(c);
        if (!k) {
            ADD_FAILURE() << "no key types '" << c << "'";
            continue;
        }
        const bool shift = k->shift;
        const std::uint32_t vk = k->vk;
        if (shift)
            backend.injectKey(nullptr, plat::Key::Shift, true);
        key(vk);
        if (shift)
            backend.injectKey(nullptr, plat::Key::Shift, false);
    }
}

class SlotDialogTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{1024, 768, plat::Rect{0, 0, 1024, 768}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        app.setCurrentApp();
        frame = createFrame();
        frame->setVisible(true);
        pump();
    }
    virtual SlotFrame* createFrame() { return new SlotFrame(&app); }
    void TearDown() override {
        plat::resetDialogs();
        delete frame;
        frame = nullptr;
        zTimerManager::instance().shutdown();
        // The window classes stay: the library registers its own once a process.
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Runs what waits as the program's loop does (each open dialog gets its keyboard
    // interface), without waiting: the virtual clock moves only when a test moves it.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            bool handled = false;
            for (plat::Window d : dialogs()) {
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
    // The virtual clock moved on in steps, running what falls due after each.
    void runFor(std::uint32_t ms, std::uint32_t step = 1) {
        for (std::uint32_t t = 0; t < ms; t += step) {
            backend.advance(step);
            pump();
        }
    }
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    // A key pressed once the virtual clock has moved on by ms: still to come when a message
    // box opens, so the box is shown and answered by it.
    void keyLater(std::uint32_t vk, std::uint32_t ms) {
        const plat::Ticks at = backend.now() + ms;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }
    // The texts a shown dialog holds: its title, then its children's.
    static std::vector<std::string> textsOf(plat::Window dialog) {
        std::vector<std::string> out{plat::windowText(dialog)};
        for (plat::Window c : plat::childWindows(dialog))
            out.push_back(plat::windowText(c));
        return out;
    }
    void type(const std::string& text) { typeKeys(backend, text); }
    // A left click at a point of a window's client area, routed by the screen point.
    void click(plat::Window w, plat::Point client, std::uint8_t button = plat::MouseButton::Left) {
        const plat::Point at = plat::clientToScreen(w, client);
        backend.injectScreenMove(at);
        backend.injectScreenButton(button, true, at);
        backend.injectScreenButton(button, false, at);
    }
    void clickCentre(plat::Window w, std::uint8_t button = plat::MouseButton::Left) {
        const plat::Rect r = plat::clientRect(w);
        click(w, plat::Point{(r.right - r.left) / 2, (r.bottom - r.top) / 2}, button);
    }
    static std::vector<plat::Window> dialogs() { return openDialogs(); }
    // The dialog with exactly that title, or null.
    static plat::Window dialogTitled(const std::string& title) {
        for (plat::Window w : dialogs()) {
            if (plat::windowText(w) == title)
                return w;
        }
        return nullptr;
    }
    static plat::Window item(plat::Window dialog, int id) { return plat::dlgItem(dialog, id); }
    bool commandEnabled(int id) { return isMenuCommandEnabled(frame, id); }

    ConfigDir config;
    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
    SlotFrame* frame = nullptr;
};

} // namespace slotdlg
