/*
 * Frees a player's records and derives the bankroll from them; a null record list counts as no
 * records throughout.
 */
#include "PlayerHost.h"

#include "Money.h"
#include "PlayerRecord.h"

PlayerHost::~PlayerHost() = default;

PlayerInfo::~PlayerInfo() {
    if (!records)
        return;
    for (PlayerRecord* r : *records)
        delete r;
    delete records;
}

PlayerRecord* PlayerInfo::recordOfKind(std::int16_t gameKind) const {
    if (records)
        for (PlayerRecord* r : *records)
            if (r->gameKind == gameKind)
                return r;
    return nullptr;
}

// Base 500000 and one record with won 200, lost 700 gives 499500.
void PlayerInfo::recomputeBankroll() {
    std::int64_t sum = baseBankroll;
    if (records)
        for (const PlayerRecord* r : *records)
            sum += std::int64_t{r->won} - r->lost;
    bankroll = saturateI32(sum);
}
