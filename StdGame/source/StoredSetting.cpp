/*
 * Looks the key up in a local property list, parsed from the settings body of the player's record.
 */
#include "StoredSetting.h"

#include "GameKinds.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "zPropertyList.h"

bool storedPlayerLong(const PlayerInfo* player, const char* key, long& value) {
    if (!player)
        return false;
    const PlayerRecord* record = player->recordOfKind(kSlotGameKind);
    const unsigned char* body = nullptr;
    std::uint32_t length = 0;
    // On these early returns value keeps what the caller put in it.
    if (!record || !record->settingsBody(body, length))
        return false;
    zPropertyList settings;
    settings.parse(body, length);
    return settings.getLong(key, value);
}
