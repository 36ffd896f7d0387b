// The preferences, the payout dialogs and the simulation dialog over a main window on a real
// display, worked by real keys: each is shot while it is up and the shots are checked for
// what a player must see (the dialog where it belongs, its choices, the run's report).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "ConfigDir.h"
#include "GameMenus.h"
#include "MachineCatalogue.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/module.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/resource.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "PlayerSettings.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zDialogEx.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zMenuItem.h"
#include "zModule.h"
#include "zNumEdit.h"
#include "zPayoutsWarningDlg.h"
#include "zPropertyList.h"
#include "zSelectPayoutsDlg.h"
#include "zSlotMachine.h"
#include "zSlotOptionsDlg.h"
#include "zSlotSimDlg.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int deskW = 1024;
constexpr int deskH = 768;
const char* const title = "Dialogs test";

// Runs from a ticking platform timer, which every modal loop dispatches.
std::function<void()> g_tick;
void tickProc(plat::TimerId, plat::Ticks) {
    if (g_tick)
        g_tick();
}

plat::Window shownWindow(const std::string& caption, bool prefix = false) {
    plat::Window found = nullptr;
    plat::enumThreadWindows([&](plat::Window w) {
        const std::string t = plat::windowText(w);
        if (plat::isWindowVisible(w) && (prefix ? t.rfind(caption, 0) == 0 : t == caption)) {
            found = w;
            return false;
        }
        return true;
    });
    return found;
}

class DialogsScreenTest : public SdlScreenTest {
protected:
    DialogsScreenTest() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
        app_.setCurrentApp();
        playerSettings().clear();
    }
    void TearDown() override {
        g_tick = nullptr;
        playerSettings().clear();
        SdlScreenTest::TearDown();
    }

    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        plat::flush();
        plat::presentIfChanged();
        return grab(name);
    }
    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> argv = {"xdotool", "key",      "--delay",
                                         "30",      "--window", std::to_string(xwindow_)};
        argv.insert(argv.end(), names.begin(), names.end());
        x_.run(argv);
    }
    // Shots of the screen scale the desktop: a desktop point's share of the width and height.
    static plat::Point onShot(const plat::Pixmap& shot, plat::Point desk) {
        return {desk.x * shot.width() / deskW, desk.y * shot.height() / deskH};
    }
    // A script of steps, each when its condition holds, run from the ticking timer while the
    // dialogs' loops run; a step that waits too long fails the test and presses Escape.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void drive(std::vector<Step>& steps, const std::function<void()>& open) {
        std::size_t next = 0;
        auto since = Clock::now();
        g_tick = [&] {
            if (next >= steps.size())
                return;
            if (steps[next].ready()) {
                steps[next].act();
                ++next;
                since = Clock::now();
            } else if (Clock::now() - since > std::chrono::seconds(60)) {
                ADD_FAILURE() << "step " << next << " never became ready";
                next = steps.size();
                keys({"Escape", "Escape", "Escape"});
            }
        };
        plat::TimerId tick = plat::setTimer(50, &tickProc);
        open();
        plat::killTimer(tick);
        g_tick = nullptr;
        EXPECT_EQ(next, steps.size());
    }
    // True a while after the step before, once the loop has painted and shown what it did.
    static std::function<bool()> settled(int ms) {
        auto first = std::make_shared<Clock::time_point>();
        return [=] {
            if (*first == Clock::time_point{})
                *first = Clock::now();
            return Clock::now() - *first > std::chrono::milliseconds(ms);
        };
    }
    // True once the window has been shown for a while, so the display has it.
    static std::function<bool()> shownFor(const std::string& caption, int ms, bool prefix = false) {
        auto first = std::make_shared<Clock::time_point>();
        return [=] {
            if (!shownWindow(caption, prefix))
                return false;
            if (*first == Clock::time_point{})
                *first = Clock::now();
            return Clock::now() - *first > std::chrono::milliseconds(ms);
        };
    }

    ConfigDir config_;
    zApp app_{zString("DialogsTest")};
    zModule slot_{zString(SLOT_MODULE), true};
};

struct Frame : zMainFrame {
    Frame(zApp* app, zModule* module)
        : zMainFrame(app, module, zRect(40, 30, 984, 738), 0x3F, zString("Tavrin Slots"), 0) {}
    bool onUserMessage(short, int, long, int& result) override {
        result = 0;
        return true;
    }
};

TEST_F(DialogsScreenTest, PreferencesPayoutsAndSimulation) {
    auto* frame = new Frame(&app_, &slot_);
    auto* bar = new zMenu(false, false);
    auto* options = new zMenu(true, false);
    options->setLabel(zString("&Options"));
    options->append(new zMenuItem(4056, zString("&Sound"), false, false));
    options->append(new zMenuItem(4057, zString("&Preferences...\tCtrl+O"), false, false));
    options->changeState(4056, zMenuItem::CHECKED, 0);
    bar->append(options);
    frame->setMenu(bar);
    frame->setVisible(true);
    frame->activate();
    x_.run({"xdotool", "windowfocus", "--sync", std::to_string(xwindow_)});

    // The preferences after keyboard changes, then the warning their OK brings.
    std::unique_ptr<plat::Pixmap> prefsShot, warningShot, choiceShot, midShot, afterShot;
    plat::Rect prefsRect{}, warningRect{};
    std::vector<Step> prefs = {
        {shownFor("Tavrin Slots Options", 400),
         [&] {
             // True to Extra High, Prompt to Last Player, Normal to Faster; a sound off.
             keys({"Tab", "Tab", "Tab", "Down", "Tab", "Up", "Tab", "Down", "alt+s"});
         }},
        {[] {
             plat::Window d = shownWindow("Tavrin Slots Options");
             return d && plat::sendMessage(plat::dlgItem(d, zSlotOptionsDlg::ID_SND_SPINSTOP),
                                           plat::ButtonMsg::GetCheck, 0, 0) == 0;
         },
         [] {}},
        {settled(300),
         [&] {
             prefsRect = plat::windowRect(shownWindow("Tavrin Slots Options"));
             prefsShot = shoot("preferences");
             keys({"Return"});
         }},
        {shownFor("Payouts Warning", 400),
         [&] {
             warningRect = plat::windowRect(shownWindow("Payouts Warning"));
             warningShot = shoot("payouts-warning");
             keys({"alt+n", "Return"});
         }},
    };
    drive(prefs, [&] { delete new zSlotOptionsDlg(frame); });
    long v = -1;
    EXPECT_TRUE(getPlayerLong("options.payouts.high", v) && v == 1);
    EXPECT_TRUE(getPlayerLong("ReelSpeed", v) && v == 1);
    EXPECT_TRUE(getPlayerLong("skip highpay warn", v) && v == 1);
    EXPECT_TRUE(getPlayerLong("option.snd.spinstop", v) && v == 1);

    std::vector<Step> choice = {
        {shownFor("Select Payouts", 400),
         [&] {
             choiceShot = shoot("select-payouts");
             keys({"alt+t"});
         }},
    };
    drive(choice, [&] { delete new zSelectPayoutsDlg(frame); });
    EXPECT_TRUE(getPlayerLong("options.payouts.high", v) && v == 0);

    // The simulation: a long run shot while it goes, stopped, then shot with its report.
    std::unique_ptr<zSlotMachine> machine;
    {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(MACHINES_DATA_DIR);
        machine.reset(createMachine(7, nullptr));
        std::filesystem::current_path(old);
    }
    ASSERT_TRUE(machine && machine->ReelsLoaded());
    const std::string midPath = std::string(E2E_SHOT_DIR) + "/simulation-running.png";
    std::filesystem::remove(midPath);
    const std::string simTitle = "SlotMachine Simulation Dialog - [";
    auto startText = [&] {
        plat::Window d = shownWindow(simTitle, true);
        return d ? plat::windowText(plat::dlgItem(d, zSlotSimDlg::ID_START)) : std::string();
    };
    const std::string log =
        (std::filesystem::temp_directory_path() / "dialogs-e2e-sim.txt").string();
    std::filesystem::remove(log);
    std::vector<Step> sim = {
        {shownFor(simTitle, 400, true),
         [&] {
             // Spins: twenty million, far more than the run is given; the log in /tmp.
             keys({"Tab", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                   "BackSpace", "2", "0", "0", "0", "0", "0", "0", "0"});
             std::vector<std::string> file = {"Tab", "Tab", "Tab", "Tab", "End"};
             for (int i = 0; i < 12; ++i)
                 file.push_back("BackSpace");
             keys(file);
             std::vector<std::string> argv = {"xdotool", "type", "--window",
                                              std::to_string(xwindow_), log};
             x_.run(argv);
             // While it runs no step of ours comes round: the shot and the Stop come from
             // outside, after a while.
             x_.spawn({"sh", "-c",
                       "sleep 3; import -window " + std::to_string(xwindow_) + " '" + midPath +
                           "'; xdotool key --window " + std::to_string(xwindow_) + " Return"});
             keys({"Return"});
         }},
        {[&] {
             plat::Window d = shownWindow(simTitle, true);
             return d && startText() == "&Start Simulation" &&
                    plat::windowText(plat::dlgItem(d, zSlotSimDlg::ID_STATUS)) == "100%" &&
                    std::filesystem::exists(midPath);
         },
         [] {}},
        {settled(400),
         [&] {
             afterShot = shoot("simulation-after-run");
             keys({"Escape"});
         }},
    };
    drive(sim, [&] { machine->OpenSimulation(); });
    midShot = plat::readPng(midPath);

    ASSERT_TRUE(prefsShot && warningShot && choiceShot && midShot && afterShot);
    // The preferences and the warning stand in the middle of the main window, on the
    // button-face colour of a dialog.
    const plat::Rect f = plat::windowRect(reinterpret_cast<plat::Window>(frame->getPeer()));
    EXPECT_NEAR((prefsRect.left + prefsRect.right) / 2, (f.left + f.right) / 2, 1);
    EXPECT_NEAR((warningRect.top + warningRect.bottom) / 2, (f.top + f.bottom) / 2, 1);
    plat::ColorRef face = plat::sysColorBgr(plat::SysColorIndex::BtnFace);
    const std::uint32_t faceRgb =
        (plat::redOf(face) << 16) | (plat::greenOf(face) << 8) | plat::blueOf(face);
    plat::Point p = onShot(*prefsShot, {prefsRect.left + 6, prefsRect.bottom - 6});
    EXPECT_EQ(prefsShot->rgbAt(p.x, p.y) & 0xF8F8F8, faceRgb & 0xF8F8F8);
    // The run was stopped part way: a report, and fewer spins than asked.
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("Spins = ");
    ASSERT_NE(at, std::string::npos);
    const long spins = std::stol(text.substr(at + 8));
    EXPECT_GT(spins, 0);
    EXPECT_LT(spins, 20000000);
    std::filesystem::remove(log);
    plat::destroyWindow(reinterpret_cast<plat::Window>(frame->getPeer()));
}

// A spin edit in a dialog of this program, its up arrow held by the real mouse.
constexpr std::uint16_t kSpinTemplate = 5701;
constexpr int kSpinId = 100;
const plat::DialogItemResource kSpinItems[] = {
    {"static", "&Coins:", 0xFFFF, plat::Style::Visible, 0, 7, 9, 30, 8},
    {"edit", "", kSpinId, plat::Style::Visible | plat::Style::TabStop | plat::Style::Border, 0, 40,
     7, 50, 14},
    {"button", "OK", 1,
     plat::Style::Visible | plat::Style::TabStop | plat::ButtonStyle::DefPushButton, 0, 100, 7, 50,
     14},
};
const plat::DialogResource kSpinDialogs[] = {
    {kSpinTemplate,
     plat::Style::Popup | plat::Style::Caption | plat::Style::SysMenu |
         plat::DialogStyle::ModalFrame | plat::Style::Visible,
     0, 0, 0, 160, 30, "Spin edit", "MS Sans Serif", 8, kSpinItems},
};
const plat::ResourceTable kSpinTable{.dialogs = kSpinDialogs};
const plat::ResourceRegistration kSpinRegistration(kSpinTable);

struct SpinDialog : zDialogEx {
    explicit SpinDialog(zWindow* parent) : zDialogEx(parent, true) { go(kSpinTemplate, false); }
    bool onInitDialog() override {
        zNumEdit* spin = numEdit(kSpinId);
        spin->setRange(1, 500);
        spin->setValue(250, true, true);
        center(false);
        return true;
    }
};

TEST_F(DialogsScreenTest, SpinEditArrowHeld) {
    zModule program(nullptr); // the templates of this program
    ASSERT_NE(plat::findDialog(nullptr, kSpinTemplate), nullptr);
    auto* frame = new Frame(&app_, &program);
    frame->setVisible(true);
    frame->activate();
    x_.run({"xdotool", "windowfocus", "--sync", std::to_string(xwindow_)});
    std::unique_ptr<plat::Pixmap> held;
    std::string whileHeld;
    plat::Rect up{};
    const std::string w = std::to_string(xwindow_);
    std::vector<Step> steps = {
        {shownFor("Spin edit", 400),
         [&] {
             up = plat::windowRect(plat::dlgItem(shownWindow("Spin edit"), 32073));
             const int x = (up.left + up.right) / 2, y = (up.top + up.bottom) / 2;
             x_.run({"xdotool", "mousemove", "--window", w, std::to_string(x), std::to_string(y),
                     "mousedown", "1"});
         }},
        {settled(1200),
         [&] {
             held = shoot("spin-edit-up-held");
             whileHeld = plat::windowText(plat::dlgItem(shownWindow("Spin edit"), kSpinId));
             x_.run({"xdotool", "mouseup", "--window", w, "1"});
         }},
        {settled(300), [&] { keys({"Escape"}); }},
    };
    drive(steps, [&] { delete new SpinDialog(frame); });
    ASSERT_TRUE(held);
    // Held for over a second at 75 ms a step after the first delay of 300: many steps.
    const int value = std::atoi(whileHeld.c_str());
    EXPECT_GT(value, 255) << whileHeld;
    EXPECT_LE(value, 500);
    plat::destroyWindow(reinterpret_cast<plat::Window>(frame->getPeer()));
}

} // namespace
