#pragma once
// The host program's player services, as the game calls them, and the host's entry for one
// player, which the game reads and edits directly.
//
// The host owns every PlayerInfo and its records; a deleted player stays allocated until the
// host ends, so a pointer the game still holds stays valid. All calls come from the
// user-interface thread.
#include <cstdint>
#include <vector>

#include "zString.h"

class PlayerManager;
class PlayerRecord;
struct SessionTotals;
class zWindow;

struct PlayerInfo {
    PlayerInfo() = default;
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;
    // Deletes the records and their list.
    ~PlayerInfo();

    // The first record of that game kind, or null.
    PlayerRecord* recordOfKind(std::int16_t gameKind) const;
    // bankroll = base bankroll + the sum over the records of (won - lost), summed in 64 bits
    // and saturated to the 32-bit field.
    void recomputeBankroll();

    std::int16_t id = 0;
    zString name;
    std::int32_t bankroll = 0;                     // cents
    std::vector<PlayerRecord*>* records = nullptr; // null when there are none; one per kind
    std::int32_t baseBankroll = 0;                 // cents
};

class PlayerHost {
public:
    virtual ~PlayerHost();

    // The player leaves the host's list; the current player, when it is this one, becomes none.
    virtual void deletePlayer(const zString& name) = 0;
    virtual PlayerInfo* findPlayer(const zString& name) = 0;
    // Reflects the last create or select at once; null when none.
    virtual PlayerInfo* currentPlayer() = 0;
    // Over the host's player file.
    virtual PlayerManager* playerManager() = 0;
    virtual const std::vector<PlayerInfo*>& players() = 0;
    virtual bool onGameStart() = 0;
    // After the game window has been destroyed.
    virtual void onGameEnd() = 0;
    // Creates the player (base and bankroll 500000) and makes it current; null when it
    // cannot be made.
    virtual PlayerInfo* createPlayer(const zString& name, int kind) = 0;
    virtual void selectPlayer(PlayerInfo* player) = 0;
    // At close, with a machine loaded and a player current.
    virtual void onSessionEnd(zWindow* mainWindow, int code, const SessionTotals& totals) = 0;
    // Keeps a copy as the current player's record of its game kind: a held record of that kind
    // takes the money and seconds added (then netted) and the new settings; otherwise the copy
    // is appended. The caller's buffer is not kept.
    virtual void storeRecord(const PlayerRecord& record) = 0;
};
