#pragma once
// The host's players, kept in memory and in the player file, and the player services the game
// calls.
//
// The file holds records of one form only: each player's identity (name, base bankroll; its
// place in the file is the player's place in the list) is a record of kind 0, outside the
// game-kind table, followed by the player's records. Records that cannot be placed (no such
// player, a second record of one kind) are kept and written back unchanged; ids are never
// reused.
//
// The file is rewritten from memory after every storeRecord, createPlayer and deletePlayer,
// at the game's end and when the database goes; no players leave no file. A failed rewrite leaves
// the old file, is reported once on stderr and retried at the next rewrite.
#include <cstdint>
#include <string>
#include <vector>

#include "PlayerHost.h"
#include "PlayerManager.h"

class PlayerDatabase : public PlayerHost {
public:
    static constexpr std::int16_t kIdentityKind = 0;
    static constexpr std::int32_t kStartBankroll = 500000;

    explicit PlayerDatabase(std::string filePath);
    ~PlayerDatabase() override;
    PlayerDatabase(const PlayerDatabase&) = delete;
    PlayerDatabase& operator=(const PlayerDatabase&) = delete;

    // Reads the file (a missing one is empty) after removing the temporaries that killed
    // games left beside it. False with a message when it is there and cannot be read: the
    // start stops. A file that ends inside a record, or one of no bytes, is set aside, what was
    // read before the damage is written back at once, and damageNote says so; when that write
    // fails, the damaged file stays in place and the start stops.
    bool load(std::string& error);
    const std::string& damageNote() const { return damageNote_; }

    // Rewrites the file from memory; false when that failed, or when the last load found a
    // file it could not read (that file is left alone).
    bool flush();
    bool writeFailing() const { return failing_; }
    bool gameEnded() const { return ended_; }
    const std::string& filePath() const { return path_; }

    void deletePlayer(const zString& name) override;
    PlayerInfo* findPlayer(const zString& name) override;
    PlayerInfo* currentPlayer() override { return current_; }
    PlayerManager* playerManager() override { return &manager_; }
    const std::vector<PlayerInfo*>& players() override { return players_; }
    bool onGameStart() override;
    void onGameEnd() override;
    PlayerInfo* createPlayer(const zString& name, int kind) override;
    void selectPlayer(PlayerInfo* player) override;
    void onSessionEnd(zWindow* mainWindow, int code, const SessionTotals& totals) override;
    void storeRecord(const PlayerRecord& record) override;

private:
    void place(std::vector<PlayerRecord*>& records);
    std::string fileBytes() const;
    void clear();

    std::string path_;
    PlayerManager manager_;
    std::vector<PlayerInfo*> players_;
    std::vector<PlayerInfo*> deleted_; // kept until the end: the game may still point at them
    std::vector<PlayerRecord*> unplaced_;
    PlayerInfo* current_ = nullptr;
    std::int32_t nextId_ = 1;
    std::string damageNote_;
    bool failing_ = false;
    bool unreadable_ = false;
    bool ended_ = false;
};
