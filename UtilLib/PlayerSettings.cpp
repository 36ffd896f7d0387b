/*
 * Reads and writes settings by key in one property list. The accessors reach it through
 * playerSettings, which constructs it on the first call, so it exists before its first use.
 */
#include "PlayerSettings.h"

#include "zPropertyList.h"
#include "zString.h"

zPropertyList& playerSettings() {
    static zPropertyList settings;
    return settings;
}

bool getPlayerLong(const char* key, long& value) {
    return playerSettings().getLong(key, value);
}

bool getPlayerString(const char* key, zString& value) {
    return playerSettings().getString(key, value);
}

void setPlayerLong(const char* key, long value) {
    playerSettings().setLong(key, value);
}

void setPlayerString(const char* key, const zString& value) {
    playerSettings().setString(key, value);
}
