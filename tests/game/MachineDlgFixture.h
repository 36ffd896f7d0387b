#pragma once
// The machine selection dialog run as the game runs it: modal over a main frame, on the
// headless backend with the virtual clock, its template and the main frame's accelerators
// from this binary's resources, the registry and the player settings fresh for each test.
//
// The dialog's own loop drives the test: whenever it runs dry (EnterIdle to the frame) the
// next step runs; a step injects real key and mouse input or looks at the dialog. A run whose
// steps are used up while the dialog is still open fails and closes the dialog.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigDir.h"
#include "MachineCatalogue.h"
#include "MachineDlgTemplate.h"
#include "MachineListRows.h"
#include "MainWindowStub.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/msg.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "PlayerSettings.h"
#include "zApp.h"
#include "zComboBox.h"
#include "zError.h"
#include "zListBox.h"
#include "zMachineDlg.h"
#include "zMainFrame.h"
#include "zModule.h"
#include "zNumEdit.h"
#include "zPropertyList.h"
#include "zSlotMachine.h"
#include "zTimerManager.h"

namespace gametest {

// The main frame's accelerators (MachineDlgModule.cpp) that would take keys a dialog's fields
// need.
constexpr std::uint16_t kAccelTable = 2001;
constexpr int kSpinCommand = 4002;
constexpr int kCashOutCommand = 4004;

struct DlgFrame : zMainFrame {
    DlgFrame(zApp* app, zModule* module)
        : zMainFrame(app, module, zRect(0, 0, 800, 600), 0x3F, zString("Game"), 0) {}
    bool onCommand(int id, int code) override {
        commands.push_back(id);
        return zMainFrame::onCommand(id, code);
    }
    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override {
        if (static_cast<std::uint32_t>(msg) == plat::Msg::EnterIdle && onIdle)
            onIdle();
        return zMainFrame::process(msg, wParam, lParam, result);
    }
    std::function<void()> onIdle;
    std::vector<int> commands;
};

class MachineDlgTest : public testing::Test {
protected:
    using Step = std::function<void(zMachineDlg&)>;

    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{1280, 1024, plat::Rect{0, 0, 1280, 1024}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        app.setCurrentApp();
        playerSettings().clear();
        frame = new DlgFrame(&app, &module);
        frame->setVisible(true);
        player.id = 3;
        player.baseBankroll = 500000;
        player.bankroll = 500000;
        window.host.current = &player;
    }
    void TearDown() override {
        plat::resetDialogs();
        delete frame;
        zTimerManager::instance().shutdown();
        // The window classes stay: the library registers its own once a process.
        plat::resetQueue();
        plat::installBackend(nullptr);
        playerSettings().clear();
    }

    // Runs the dialog with these steps; answers its end code.
    int run(std::vector<Step> steps, int preselect = 0) {
        std::deque<Step> left(steps.begin(), steps.end());
        auto* d = new zMachineDlg(frame, window);
        d->setPreselectedMachine(preselect);
        dlg = d;
        frame->onIdle = [&, d] {
            if (!dialogWindow()) // not yet made, or already ending
                return;
            if (left.empty()) {
                ADD_FAILURE() << "the dialog is still open after the last step";
                d->destroy(-99);
                return;
            }
            Step s = std::move(left.front());
            left.pop_front();
            s(*d);
            // Wakes the loop for the next step when this one typed nothing.
            plat::postMessage(reinterpret_cast<plat::Window>(frame->getPeer()), 0, 0, 0);
        };
        int code = -1000;
        try {
            code = d->go(machinedlg::kTemplateId, false);
        } catch (const zError& e) {
            ADD_FAILURE() << "zError: " << e.getMessage().c_str() << ", value " << e.getValue()
                          << " (" << e.getSourceFile() << ":" << e.getLine() << ")";
        }
        frame->onIdle = nullptr;
        // What the last step typed after the key that ended the dialog (a key or button going
        // up) goes on to the program's loop.
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
        EXPECT_TRUE(left.empty()) << left.size() << " steps not run";
        result.stakeCents = d->stakeCents();
        result.buyin = d->buyin();
        result.exit = d->exitChosen();
        dlg = nullptr;
        delete d;
        return code;
    }

    plat::Window dialogWindow() const {
        if (!dlg)
            return nullptr;
        auto w = reinterpret_cast<plat::Window>(dlg->getPeer());
        return w && plat::isWindow(w) ? w : nullptr;
    }
    plat::Window item(int id) const { return plat::dlgItem(dialogWindow(), id); }

    // ---- Input ----
    void press(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    void chord(std::uint32_t modifier, std::uint32_t vk) {
        backend.injectKey(nullptr, modifier, true);
        press(vk);
        backend.injectKey(nullptr, modifier, false);
    }
    void type(const std::string& text) {
        for (char c : text) {
            if (c >= '0' && c <= '9')
                press(static_cast<std::uint32_t>(c));
            else if (c >= 'a' && c <= 'z')
                press(static_cast<std::uint32_t>(c - 'a' + 'A'));
            else if (c == '.')
                press(plat::Key::Period);
            else if (c == '-')
                press(plat::Key::Minus);
            else if (c == ' ')
                press(plat::Key::Space);
            else if (c == '$')
                chord(plat::Key::Shift, '4');
            else
                ADD_FAILURE() << "no key for " << c;
        }
    }
    // A key pressed once the dialog's loop waits again: for a message box that is to show
    // and take it (a key due now would be read before the box comes up).
    void pressLater(std::uint32_t vk) {
        const plat::Ticks at = backend.now() + 10;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }
    void selectAll(int id) { plat::sendMessage(item(id), plat::EditMsg::SetSel, 0, -1); }
    // A left click at a point of a dialog item.
    void click(int id, plat::Point at) {
        backend.injectButton(item(id), 1, true, at);
        backend.injectButton(item(id), 1, false, at);
    }
    void clickButton(int id) {
        const plat::Rect r = plat::clientRect(item(id));
        click(id, plat::Point{r.right / 2, r.bottom / 2});
    }
    // The middle of a line of the list.
    plat::Point linePoint(zMachineDlg&, int index) {
        const zRect r = list()->getItemBounds(static_cast<short>(index));
        return plat::Point{static_cast<int>(r.left + 20), static_cast<int>((r.top + r.bottom) / 2)};
    }

    // The screen, composed now; written as <name>.png to $PELLAN_SHOT_DIR when that is set.
    const plat::Framebuffer& shot(const char* name) {
        plat::presentDesktop();
        const plat::Framebuffer& fb = plat::composeDesktop();
        if (const char* dir = std::getenv("PELLAN_SHOT_DIR"))
            plat::writePng(std::string(dir) + "/" + name + ".png", fb.pixels.data(), fb.width,
                           fb.height, fb.width);
        return fb;
    }

    // ---- What the dialog shows ----
    zListBox* list() const { return static_cast<zListBox*>(zControl::findCWindow(peer(1005))); }
    SYSTEM_INFO_STRUCT* peer(int id) const {
        return reinterpret_cast<SYSTEM_INFO_STRUCT*>(item(id));
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        zListBox* l = list();
        for (int i = 0; i < l->getCount(); ++i)
            out.push_back(l->getText(static_cast<short>(i)).c_str());
        return out;
    }
    std::string selectedLine() const {
        const int i = list()->getSelected();
        return i < 0 ? std::string("(none)")
                     : std::string(list()->getText(static_cast<short>(i)).c_str());
    }
    bool enabled(int id) const { return plat::isWindowEnabled(item(id)); }
    std::string text(int id) const { return plat::windowText(item(id)); }
    int stake(zMachineDlg& d) const { return d.comboBox(machinedlg::kStakes)->getSelected(); }
    zNumEdit* buyin(zMachineDlg& d) const { return d.numEdit(machinedlg::kBuyin); }
    void focus(int id) const { plat::setFocus(item(id)); }

    // The line index showing a machine row.
    int lineOf(int row) const {
        const std::vector<std::string> all = lines();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (rowOfListLine(all[i].c_str()) == row)
                return static_cast<int>(i);
        return -1;
    }
    static int rowOfId(int id) {
        for (int r = 0; r < kMachineListRows; ++r)
            if (machineListRow(r).id == id)
                return r;
        return -1;
    }

    static long setting(const char* key, long fallback = -12345) {
        long v = fallback;
        getPlayerLong(key, v);
        return v;
    }
    // A hot list with these rows marked.
    static void storeHotList(std::initializer_list<int> rows) {
        std::string hot(kMachineListRows, '0');
        for (int r : rows)
            hot[static_cast<std::size_t>(r)] = '1';
        setPlayerString("zMachineDlg.hotlist", zString(hot.c_str()));
    }

    struct Result {
        int stakeCents = 0;
        int buyin = 0;
        bool exit = false;
    };

    ConfigDir config;
    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
    zModule module{zString(MACHINE_DLG_MODULE), true};
    DlgFrame* frame = nullptr;
    PlayerInfo player;
    StubMainWindow window;
    zMachineDlg* dlg = nullptr;
    Result result;
};

} // namespace gametest
