#pragma once
// Stands in for the game's main window where the machine dialog and the statistics reset need
// it: one player over a player host that keeps stored records as the real host does (a held
// record of the kind takes the result added, otherwise a copy is appended; the bankroll then
// recomputed), the session's totals, and a money booking that nets into the totals, replaces
// the player's record of this game and stores a fresh one.
#include <cstdint>
#include <string>
#include <vector>

#include "GameKinds.h"
#include "MainWindowServices.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "ResetPlayerStats.h"
#include "SessionTotals.h"
#include "zTimer.h"

namespace gametest {

struct StubHost : PlayerHost {
    void deletePlayer(const zString&) override {}
    PlayerInfo* findPlayer(const zString&) override { return current; }
    PlayerInfo* currentPlayer() override { return current; }
    PlayerManager* playerManager() override { return nullptr; }
    const std::vector<PlayerInfo*>& players() override { return list; }
    bool onGameStart() override { return true; }
    void onGameEnd() override {}
    PlayerInfo* createPlayer(const zString&, int) override { return nullptr; }
    void selectPlayer(PlayerInfo* p) override { current = p; }
    void onSessionEnd(zWindow*, int, const SessionTotals&) override {}
    void storeRecord(const PlayerRecord& record) override {
        stored.push_back(record);
        if (!current)
            return;
        if (PlayerRecord* held = current->recordOfKind(record.gameKind)) {
            held->addResult(record);
            held->setSettings(record.settings, record.settingsLength);
        } else {
            if (!current->records)
                current->records = new std::vector<PlayerRecord*>;
            current->records->push_back(new PlayerRecord(record));
        }
        current->recomputeBankroll();
    }

    PlayerInfo* current = nullptr;
    std::vector<PlayerInfo*> list;
    std::vector<PlayerRecord> stored; // copies of every stored record, in order
};

struct StubMainWindow : MainWindowServices {
    PlayerHost& playerHost() override { return host; }
    SessionTotals& sessionTotals() override { return totals; }
    void setSessionStart(std::uint32_t now) override { start = now; }
    void buildPlayerRecord(PlayerRecord& record) override {
        record.gameKind = kSlotGameKind;
        record.kindFlag = 1;
        record.playerId = host.current ? host.current->id : 0;
        record.lost = totals.lost;
        record.won = totals.won;
        record.setSettings(settingsMark.data(), static_cast<std::uint32_t>(settingsMark.size()));
    }
    void bookMoney(std::int32_t lost, std::int32_t won) override {
        bookings.push_back({lost, won});
        totals.book(lost, won);
        PlayerRecord record;
        buildPlayerRecord(record);
        if (host.current)
            dropRecordOfKind(*host.current, kSlotGameKind);
        host.storeRecord(record);
        record.freeSettings();
    }
    zSlotMachine* loadedMachine() override { return machine; }
    void showWaitCursor() override { ++waitCursors; }
    void showBankroll() override { ++bankrollRedraws; }
    void refreshPlayerStats() override { ++statsRefreshes; }

    struct Booking {
        std::int32_t lost;
        std::int32_t won;
        bool operator==(const Booking&) const = default;
    };

    StubHost host;
    SessionTotals totals;
    std::uint32_t start = 0;
    std::string settingsMark = "settings";
    zSlotMachine* machine = nullptr;
    std::vector<Booking> bookings;
    int waitCursors = 0;
    int bankrollRedraws = 0;
    int statsRefreshes = 0;
};

} // namespace gametest
