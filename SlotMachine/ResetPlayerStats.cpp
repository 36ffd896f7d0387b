/*
 * Starts the session totals and clock over, replaces the player's record of this game, then clears
 * the money in all of the player's records. The totals go first because the new record is built
 * from them.
 */
#include "ResetPlayerStats.h"

#include <algorithm>

#include "GameKinds.h"
#include "MainWindowServices.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "SessionTotals.h"
#include "zTimer.h"

void dropRecordOfKind(PlayerInfo& player, std::int16_t gameKind) {
    if (player.records) {
        std::vector<PlayerRecord*>& list = *player.records;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const PlayerRecord* r) { return r->gameKind == gameKind; });
        if (it != list.end()) {
            // The list holds owning pointers, so the record is deleted before its entry goes.
            delete *it;
            list.erase(it);
        }
        if (list.empty()) {
            // An empty list becomes null, so code that uses records has to test the pointer first.
            delete player.records;
            player.records = nullptr;
        }
    }
    player.recomputeBankroll();
}

void resetPlayerStats(MainWindowServices& mainWindow) {
    SessionTotals& totals = mainWindow.sessionTotals();
    totals = SessionTotals{};
    mainWindow.setSessionStart(zTimer::getCurTime());

    // Without a current player there is no record to rewrite; the counters still start over.
    if (PlayerInfo* player = mainWindow.playerHost().currentPlayer()) {
        dropRecordOfKind(*player, kSlotGameKind);
        PlayerRecord record;
        mainWindow.buildPlayerRecord(record);
        mainWindow.playerHost().storeRecord(record);
        if (player->records) {
            for (PlayerRecord* r : *player->records) {
                // Records of other game kinds are cleared too, not just the one stored above.
                r->lost = 0;
                r->won = 0;
            }
            player->bankroll = player->baseBankroll;
        }
        // Comes after storeRecord, which is handed the record with its settings.
        record.freeSettings();
    }
    setPlayerLong("games played", 0);
    setPlayerLong("games won", 0);
    setPlayerLong("coins won", 0);
}
