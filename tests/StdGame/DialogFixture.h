#pragma once
// A template with one item of every kind the game's dialog base wraps, shown over an owner
// window on the headless backend, and real key and mouse input routed through the dialog
// manager as the program's loop would route it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/resource.h"
#include "plat/window.h"
#include "zApp.h"
#include "zCreateInfo.h"
#include "zDialogEx.h"
#include "zTimer.h"
#include "zTimerManager.h"
#include "zWindow.h"

namespace gametest {

constexpr std::uint16_t sampleTemplate = 5601;
enum Ids {
    idEdit = 10,
    idLabel = 11,
    idPush = 12,
    idThree = 13,
    idCombo = 14,
    idList = 15,
    idSpin = 16,
    idGroup = 17,
    idAfterSpin = 18,
};

inline constexpr std::uint32_t visibleTab = plat::Style::Visible | plat::Style::TabStop;

inline const std::array<plat::DialogItemResource, 11> sampleItems = {{
    {"edit", "", idEdit, visibleTab | plat::Style::Border | plat::EditStyle::AutoHScroll, 0, 4, 4,
     60, 12},
    {"static", "Label", idLabel, plat::Style::Visible, 0, 70, 4, 40, 10},
    {"button", "Push", idPush, visibleTab, 0, 4, 20, 40, 14},
    {"button", "Three", idThree, visibleTab | plat::ButtonStyle::AutoThreeState, 0, 50, 20, 50, 10},
    {"combobox", "", idCombo, visibleTab | plat::ComboStyle::DropDown | plat::Style::VScroll, 0, 4,
     36, 60, 60},
    {"listbox", "", idList, visibleTab | plat::Style::Border | plat::ListStyle::Notify, 0, 70, 36,
     50, 40},
    {"edit", "", idSpin, visibleTab | plat::Style::Border | plat::EditStyle::AutoHScroll, 0, 4, 80,
     50, 12},
    {"button", "Next", idAfterSpin, visibleTab, 0, 60, 80, 40, 12},
    {"button", "Group", idGroup, plat::Style::Visible | plat::ButtonStyle::GroupBox, 0, 130, 4, 60,
     40},
    {"button", "OK", plat::DialogId::Ok, visibleTab | plat::ButtonStyle::DefPushButton, 0, 130, 60,
     40, 14},
    {"button", "Cancel", plat::DialogId::Cancel, visibleTab, 0, 130, 78, 40, 14},
}};
inline const std::array<plat::DialogResource, 1> sampleDialogs = {{
    {sampleTemplate,
     plat::Style::Popup | plat::Style::Caption | plat::Style::SysMenu |
         plat::DialogStyle::ModalFrame | plat::Style::Visible,
     0, 10, 10, 200, 100, "Sample", "MS Sans Serif", 8, sampleItems},
}};

// Registered once, by the binary (SampleTemplate.cpp).
inline const plat::ResourceTable sampleTable{.dialogs = sampleDialogs};

// A top-level window of the library's base class for the dialogs to belong to.
struct Owner : zWindow {
    Owner() : zWindow(nullptr) {
        zCreateInfo info;
        info.style = plat::Style::Popup | plat::Style::Visible;
        info.keepWindowLong = false;
        createPeer(zRect(0, 0, 500, 400), info);
    }
};

// Writes down what reaches it; `init` runs at InitDialog.
struct SampleDialog : zDialogEx {
    SampleDialog(zWindow* parent, bool modal) : zDialogEx(parent, modal) {}
    bool onInitDialog() override {
        if (init)
            init(*this);
        return focusFirst;
    }
    bool onCommand(int id, int code) override {
        commands.emplace_back(id, code);
        times.emplace_back(code, zTimer::getCurTime());
        return zDialogEx::onCommand(id, code);
    }
    bool onChar(int qualifiers, int key) override {
        const bool handled = zDialogEx::onChar(qualifiers, key);
        if (key == 27)
            escapes.push_back({qualifiers, handled});
        return handled;
    }
    bool onClose(bool forced) override {
        closes.push_back(forced);
        return zDialogEx::onClose(forced);
    }
    // The spin edit's own codes, forgotten once read.
    std::vector<int> spinCodes() {
        std::vector<int> out;
        for (auto [id, code] : commands)
            if (code >= 4096 && code <= 4098)
                out.push_back(code);
        commands.clear();
        return out;
    }
    plat::Window item(int id) const {
        return plat::dlgItem(reinterpret_cast<plat::Window>(getPeer()), id);
    }

    std::function<void(SampleDialog&)> init;
    bool focusFirst = true;
    std::vector<std::pair<int, int>> commands;
    std::vector<std::pair<int, std::uint32_t>> times; // (code, clock)
    std::vector<std::pair<int, bool>> escapes;        // (qualifiers, handled)
    std::vector<bool> closes;
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 480}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        owner = new Owner;
    }
    void TearDown() override {
        plat::resetDialogs();
        delete owner;
        // The timers' shared platform timer goes with the queue below.
        zTimerManager::instance().shutdown();
        plat::resetQueue();
        // The window classes stay: the library registers its own once a process.
        plat::installBackend(nullptr);
    }
    // A modeless sample dialog, its items not yet wrapped.
    SampleDialog* open() {
        auto* d = new SampleDialog(owner, false);
        d->go(sampleTemplate, false);
        dialog = reinterpret_cast<plat::Window>(d->getPeer());
        pump();
        return d;
    }
    // Runs what waits through the dialog's keyboard interface.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            if (!dialog || !plat::isWindow(dialog) || !plat::isDialogMessage(dialog, m)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
        }
    }
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        pump();
    }
    void type(const std::string& digits) {
        for (char c : digits)
            key(static_cast<std::uint32_t>(c));
    }
    // Moves the virtual clock on a millisecond at a time, running what falls due.
    void runFor(std::uint32_t ms) {
        for (std::uint32_t i = 0; i < ms; ++i) {
            backend.advance(1);
            pump();
        }
    }
    static plat::Point screenOf(plat::Window w, plat::Point client) {
        return plat::clientToScreen(w, client);
    }

    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
    Owner* owner = nullptr;
    plat::Window dialog = nullptr;
};

} // namespace gametest
