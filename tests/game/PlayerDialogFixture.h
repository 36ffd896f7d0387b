#pragma once
// The player dialogs over a main frame that stands in for the game's main window: a player
// host that keeps its players in memory as the real host does (a deleted player stays
// allocated, a stored record of a held kind takes the result added) and writes their records
// to a player file in a temporary folder through the game's PlayerManager, the session's
// totals and the money booking as the main window keeps them.
#include <memory>
#include <string>
#include <vector>

#include "GameKinds.h"
#include "MainWindowServices.h"
#include "PlayerHost.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "ResetPlayerStats.h"
#include "SessionTotals.h"
#include "SlotDialogFixture.h"
#include "TempDir.h"
#include "zPlayerStatsDlg.h"
#include "zPropertyList.h"

namespace slotdlg {

struct MemoryHost : PlayerHost {
    explicit MemoryHost(std::string file) : manager(std::move(file), *this) {}

    PlayerInfo* add(const char* name, std::int32_t base = 500000) {
        auto p = std::make_unique<PlayerInfo>();
        p->id = ++lastId;
        p->name = zString(name);
        p->baseBankroll = base;
        p->recomputeBankroll();
        list.push_back(p.get());
        all.push_back(std::move(p));
        return list.back();
    }
    // A record of this game on the player, and in the player file.
    void giveRecord(PlayerInfo* p, std::uint32_t lost, std::uint32_t won,
                    const zPropertyList* settings = nullptr) {
        auto* r = new PlayerRecord;
        r->playerId = p->id;
        r->gameKind = kSlotGameKind;
        r->kindFlag = 1;
        r->lost = lost;
        r->won = won;
        if (settings) {
            unsigned long length = 0;
            settings->serialize(nullptr, length);
            unsigned char* buffer = r->allocateSettings(static_cast<std::uint32_t>(length + 4));
            writeLongBE(buffer, length);
            settings->serialize(buffer + 4, length);
        }
        if (!p->records)
            p->records = new std::vector<PlayerRecord*>;
        p->records->push_back(r);
        p->recomputeBankroll();
        writeFile();
    }
    void writeFile() {
        std::vector<PlayerRecord*> records;
        for (PlayerInfo* p : list)
            if (p->records)
                records.insert(records.end(), p->records->begin(), p->records->end());
        std::string bytes;
        for (PlayerRecord* r : records)
            r->encode(bytes);
        std::FILE* f = std::fopen(manager.fileName().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The ids of the players that have records in the file, one per record, in file order.
    std::vector<int> idsInFile() const {
        std::string bytes;
        bool missing = false;
        std::vector<PlayerRecord*> records;
        std::vector<int> ids;
        if (PlayerManager::readFile(manager.fileName(), bytes, missing))
            PlayerManager::readRecords(bytes, records);
        for (PlayerRecord* r : records) {
            ids.push_back(r->playerId);
            delete r;
        }
        return ids;
    }

    void deletePlayer(const zString& name) override {
        deleted.push_back(name.c_str());
        std::erase_if(list, [&](PlayerInfo* p) {
            if (p->name != name)
                return false;
            if (current == p)
                current = nullptr;
            return true;
        });
    }
    PlayerInfo* findPlayer(const zString& name) override {
        for (PlayerInfo* p : list)
            if (p->name == name)
                return p;
        return nullptr;
    }
    PlayerInfo* currentPlayer() override { return current; }
    PlayerManager* playerManager() override { return &manager; }
    const std::vector<PlayerInfo*>& players() override { return list; }
    bool onGameStart() override { return true; }
    void onGameEnd() override {}
    PlayerInfo* createPlayer(const zString& name, int kind) override {
        created.push_back({name.c_str(), kind});
        current = add(name.c_str());
        return current;
    }
    void selectPlayer(PlayerInfo* p) override { current = p; }
    void onSessionEnd(zWindow*, int, const SessionTotals&) override {}
    void storeRecord(const PlayerRecord& record) override {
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

    PlayerManager manager;
    std::vector<std::unique_ptr<PlayerInfo>> all;
    std::vector<PlayerInfo*> list;
    PlayerInfo* current = nullptr;
    std::int16_t lastId = 0;
    std::vector<std::string> deleted;
    struct Created {
        std::string name;
        int kind;
    };
    std::vector<Created> created;
};

struct PlayerFrame : SlotFrame, MainWindowServices {
    PlayerFrame(zApp* app, const std::string& file) : SlotFrame(app), host(file) {}

    PlayerHost& playerHost() override { return host; }
    SessionTotals& sessionTotals() override { return totals; }
    void setSessionStart(std::uint32_t) override {}
    void buildPlayerRecord(PlayerRecord& record) override {
        record.gameKind = kSlotGameKind;
        record.kindFlag = 1;
        record.playerId = host.current ? host.current->id : 0;
        record.lost = totals.lost;
        record.won = totals.won;
    }
    // As the main window books: the totals, then the player's record of this game replaced
    // by one built from them.
    void bookMoney(std::int32_t lost, std::int32_t won) override {
        totals.book(lost, won);
        PlayerRecord record;
        buildPlayerRecord(record);
        if (host.current)
            dropRecordOfKind(*host.current, kSlotGameKind);
        host.storeRecord(record);
    }
    zSlotMachine* loadedMachine() override { return nullptr; }
    void showWaitCursor() override { ++waitCursors; }
    void showBankroll() override { ++bankrollRedraws; }
    void refreshPlayerStats() override {
        if (zPlayerStatsDlg* d = zPlayerStatsDlg::openDialog())
            d->refresh();
    }
    // The player messages heard, as (id, player name or "-").
    std::vector<std::string> playerMessages() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            if (h.id != 4058 && h.id != 4059)
                continue;
            auto* p = reinterpret_cast<PlayerInfo*>(h.lParam);
            out.push_back(std::to_string(h.id) + ":" + (p ? p->name.c_str() : "-"));
        }
        return out;
    }

    MemoryHost host;
    SessionTotals totals;
    int waitCursors = 0;
    int bankrollRedraws = 0;
};

class PlayerDialogTest : public SlotDialogTest {
protected:
    SlotFrame* createFrame() override {
        player = new PlayerFrame(&app, dir / "players.dat");
        return player;
    }
    void SetUp() override {
        playerSettings().clear();
        SlotDialogTest::SetUp();
    }
    void TearDown() override {
        SlotDialogTest::TearDown();
        playerSettings().clear();
    }
    MemoryHost& host() { return player->host; }

    TempDir dir;
    PlayerFrame* player = nullptr;
};

} // namespace slotdlg
