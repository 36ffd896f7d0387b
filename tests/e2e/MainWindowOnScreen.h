#pragma once
// The game's own main window on a real (virtual) X display with the windowed backend and the
// real clock, over the host's player services on a player file of the test's: player "Ann"
// started, the payout dialogs settled for good, the window at 40,40 and 1100 x 800, the game's
// data tree as the working folder. install(machine, id) puts a machine in the window as the
// machine selection does and lets its buy-in count up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ConfigDir.h"
#include "PlayerDatabase.h"
#include "PlayerSettings.h"
#include "RuntimeObject.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zGlyphSprite.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSprite.h"
#include "zSpriteContext.h"

// The host's player services over a player file of the test's.
class OnScreenHost : public PlayerHost {
public:
    explicit OnScreenHost(PlayerDatabase& db) : db_(db) {}
    void deletePlayer(const zString& name) override { db_.deletePlayer(name); }
    PlayerInfo* findPlayer(const zString& name) override { return db_.findPlayer(name); }
    PlayerInfo* currentPlayer() override { return db_.currentPlayer(); }
    PlayerManager* playerManager() override { return db_.playerManager(); }
    const std::vector<PlayerInfo*>& players() override { return db_.players(); }
    bool onGameStart() override { return db_.onGameStart(); }
    void onGameEnd() override { db_.onGameEnd(); }
    PlayerInfo* createPlayer(const zString& name, int kind) override {
        return db_.createPlayer(name, kind);
    }
    void selectPlayer(PlayerInfo* player) override { db_.selectPlayer(player); }
    void onSessionEnd(zWindow* w, int code, const SessionTotals& totals) override {
        db_.onSessionEnd(w, code, totals);
    }
    void storeRecord(const PlayerRecord& record) override { db_.storeRecord(record); }

private:
    PlayerDatabase& db_;
};

class MainWindowOnScreen : public SdlScreenTest {
protected:
    MainWindowOnScreen(const char* title, int deskW, int deskH)
        : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(DATA_TREE_DIR);
        app_.setCurrentApp();
        db_ = std::make_unique<PlayerDatabase>(config_.dir() / "players.dat");
        std::string error;
        ASSERT_TRUE(db_->load(error)) << error;
        host_ = std::make_unique<OnScreenHost>(*db_);
        game_ = CreateRuntimeObject(host_.get(), 0, nullptr);
        window_ = dynamic_cast<zSlotMainWnd*>(game_);
        ASSERT_NE(window_, nullptr);
        // The start-up chain (splash, player choice, selection) is the test's to play.
        plat::Message msg;
        constexpr std::uint32_t splash = 0x8000 + zSlotMainWnd::kSplashMessage;
        while (plat::peekMessage(
            msg, plat::Peek::Remove,
            plat::Filter{reinterpret_cast<plat::Window>(window_->getPeer()), splash, splash})) {
        }
        PlayerInfo* p = db_->createPlayer(zString("Ann"), 21);
        window_->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(p));
        setPlayerLong("option.highpay2", 1);
        setPlayerLong("skip highpay warn", 1);
        window_->setBounds(zRect(40, 40, 40 + 1100, 40 + 800));
        runFor(200);
    }
    void TearDown() override {
        if (window_ && zWindow::findWindow(window_->getPeer()) == window_)
            delete game_;
        runFor(50);
        host_.reset();
        db_.reset();
        if (!oldDir_.empty())
            std::filesystem::current_path(oldDir_);
        SdlScreenTest::TearDown();
    }

    // The message loop with its idle passes, for ms of real time or until done.
    bool runFor(int ms, const std::function<bool()>& done = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done && done())
                return true;
            plat::Message m;
            while (plat::peekMessage(m, plat::Peek::Remove)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
            app_.processIdle(0);
            plat::yield();
        }
        return done && done();
    }
    // Machine id, made by the caller, in the window as the selection does it, with 200 coins
    // bought in and counted up on the meters.
    void install(zSlotMachine* machine, int id) {
        window_->setMachine(machine, id);
        window_->installMachine(200, id);
        EXPECT_EQ(window_->machine(), machine);
        EXPECT_TRUE(runFor(5000, [&] { return !machine->countUpSequence; }));
        runFor(300);
    }
    zSprite* sprite(int id) const { return window_->cabinetView()->getContext()->findSprite(id); }
    long meter(int id) const {
        auto* m = dynamic_cast<zGlyphSprite*>(sprite(id));
        return m && m->isVisible() ? std::strtol(m->getText().c_str(), nullptr, 10) : -1;
    }

    ConfigDir config_;
    zApp app_{zString("Tavrin Slots")};
    std::filesystem::path oldDir_;
    std::unique_ptr<PlayerDatabase> db_;
    std::unique_ptr<OnScreenHost> host_;
    RuntimeObject* game_ = nullptr;
    zSlotMainWnd* window_ = nullptr;
};
