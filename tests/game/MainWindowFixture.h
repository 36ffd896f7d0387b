#pragma once
// The game's main window in-process over real player services: the host's player database
// over a player file in a temporary folder (the registry there too), the headless backend on
// its virtual clock, the game's data beside the plug-in. A recording host in front of the
// database tells which player services the game called.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigDir.h"
#include "GameState.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "PlayerDatabase.h"
#include "PlayerRecord.h"
#include "RuntimeObject.h"
#include "zApp.h"
#include "zSlotMainWnd.h"
#include "zSoundPlayer.h"
#include "zTimerManager.h"

class RecordingHost : public PlayerHost {
public:
    explicit RecordingHost(PlayerDatabase& db) : db_(db) {}
    void deletePlayer(const zString& name) override { db_.deletePlayer(name); }
    PlayerInfo* findPlayer(const zString& name) override { return db_.findPlayer(name); }
    PlayerInfo* currentPlayer() override { return db_.currentPlayer(); }
    PlayerManager* playerManager() override { return db_.playerManager(); }
    const std::vector<PlayerInfo*>& players() override { return db_.players(); }
    bool onGameStart() override {
        calls.push_back("onGameStart");
        return db_.onGameStart();
    }
    void onGameEnd() override {
        calls.push_back("onGameEnd");
        db_.onGameEnd();
    }
    PlayerInfo* createPlayer(const zString& name, int kind) override {
        calls.push_back("createPlayer " + std::string(name.c_str()) + " " + std::to_string(kind));
        return db_.createPlayer(name, kind);
    }
    void selectPlayer(PlayerInfo* player) override {
        calls.push_back("selectPlayer");
        db_.selectPlayer(player);
    }
    void onSessionEnd(zWindow* w, int code, const SessionTotals& totals) override {
        calls.push_back("onSessionEnd " + std::to_string(code));
        db_.onSessionEnd(w, code, totals);
    }
    void storeRecord(const PlayerRecord& record) override {
        calls.push_back("storeRecord");
        stored.push_back(record);
        db_.storeRecord(record);
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<PlayerRecord> stored;

private:
    PlayerDatabase& db_;
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, depth()});
        plat::installBackend(&backend);
        plat::resetQueue();
        app.setCurrentApp();
        db = std::make_unique<PlayerDatabase>(playerFile());
        std::string error;
        ASSERT_TRUE(db->load(error)) << error;
        host = std::make_unique<RecordingHost>(*db);
    }
    void TearDown() override {
        // The host deletes the game while its window is there; the library has otherwise.
        if (alive())
            delete game;
        pump();
        host.reset();
        db.reset();
        // The library-wide sound player and timer manager outlive a test: they let go of this
        // test's window and platform timer, or the next test's sounds would be reported to a
        // window that is gone and its timers never armed.
        zSoundPlayer::get().shutdown();
        zTimerManager::instance().shutdown();
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    virtual int depth() const { return 16; }
    std::string playerFile() const { return config.dir() / "players.dat"; }

    // The start-up chain (splash, player choice, machine selection) waits behind the first
    // posted message; a test that plays it through sets startChain first.
    zSlotMainWnd* start(std::intptr_t hosted = 0, const zRect* bounds = nullptr) {
        game = CreateRuntimeObject(host.get(), hosted, bounds);
        window = dynamic_cast<zSlotMainWnd*>(game);
        handle = window ? window->getPeer() : nullptr;
        if (window && !startChain) {
            constexpr std::uint32_t splash = 0x8000 + zSlotMainWnd::kSplashMessage;
            plat::Message m;
            while (plat::peekMessage(
                m, plat::Peek::Remove,
                plat::Filter{reinterpret_cast<plat::Window>(handle), splash, splash})) {
            }
        }
        return window;
    }
    bool alive() const { return handle && zWindow::findWindow(handle) == window; }
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Half a second of the virtual clock, with what it brings: the mixer's device reaches
    // the state it was asked for.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            backend.advance(10);
            pump();
        }
    }
    // A player of the database, started in the game as the player dialog would.
    PlayerInfo* startPlayer(const char* name) {
        PlayerInfo* p = db->createPlayer(zString(name), 21);
        window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(p));
        return p;
    }
    // The player as a second host reads it back from the file.
    struct ReadBack {
        bool found = false;
        std::int32_t bankroll = 0;
        std::uint32_t lost = 0;
        std::uint32_t won = 0;
    };
    ReadBack readBack(const char* name) const {
        PlayerDatabase second(playerFile());
        std::string error;
        ReadBack r;
        if (!second.load(error))
            return r;
        PlayerInfo* p = second.findPlayer(zString(name));
        if (!p)
            return r;
        r.found = true;
        r.bankroll = p->bankroll;
        if (PlayerRecord* rec = p->recordOfKind(15)) {
            r.lost = rec->lost;
            r.won = rec->won;
        }
        return r;
    }

    ConfigDir config;
    plat::HeadlessBackend backend;
    zApp app{zString("Tavrin Slots")};
    std::unique_ptr<PlayerDatabase> db;
    std::unique_ptr<RecordingHost> host;
    RuntimeObject* game = nullptr;
    zSlotMainWnd* window = nullptr;
    SYSTEM_INFO_STRUCT* handle = nullptr;
    bool startChain = false;
};
