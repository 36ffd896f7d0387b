#pragma once
// The game's classes on the headless backend: an application whose current state has the
// test module and a main frame with a menu bar and a help menu, the registry in a
// temporary folder.
#include <gtest/gtest.h>

#include <vector>

#include "ConfigDir.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zMenuItem.h"
#include "zModule.h"

// Commands on the frame's menus: two in the menu bar (one in a submenu), one in the help menu.
constexpr int kBarCommand = 4032;
constexpr int kSubCommand = 4033;
constexpr int kHelpCommand = 4090;
constexpr int kSoundCommand = 4056; // the main window's Sound switch

struct GameFrame : zMainFrame {
    GameFrame(zApp* app, zModule* module)
        : zMainFrame(app, module, zRect(0, 0, 640, 480), 0x3F, zString("Game"), 0) {}
    bool onUserMessage(short id, int wParam, long lParam, int& result) override {
        posted.push_back({id, wParam, lParam});
        result = 0;
        return true;
    }
    struct Post {
        int msg;
        long wp;
        long lp;
    };
    std::vector<Post> posted;
};

class GameTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{1280, 1024, plat::Rect{0, 0, 1280, 1024}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        app.setCurrentApp();
    }
    void TearDown() override {
        delete frame;
        frame = nullptr;
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Runs everything that waits, as the loop would, without blocking.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // The main frame with its menus; the application's current state is its state, whose
    // data files are looked up beside frameModule (the test module when null).
    GameFrame* makeFrame(bool withMenus = true, zModule* frameModule = nullptr) {
        frame = new GameFrame(&app, frameModule ? frameModule : &module);
        if (withMenus) {
            auto* bar = new zMenu(false, false);
            auto* game = new zMenu(true, false);
            game->setLabel(zString("Game"));
            game->append(new zMenuItem(kBarCommand, zString("Spin"), false, false));
            auto* sub = new zMenu(true, false);
            sub->setLabel(zString("More"));
            sub->append(new zMenuItem(kSubCommand, zString("Bet"), false, false));
            game->append(sub);
            game->append(new zMenuItem(kSoundCommand, zString("Sound"), false, false));
            bar->append(game);
            frame->setMenu(bar);
            auto* help = new zMenu(true, false);
            help->setLabel(zString("Help"));
            help->append(new zMenuItem(kHelpCommand, zString("About"), false, false));
            frame->setHelpMenu(help);
        }
        return frame;
    }

    ConfigDir config;
    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
    zModule module{zString(PELLAN_TEST_MODULE), true};
    GameFrame* frame = nullptr;
};
