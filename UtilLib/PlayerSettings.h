#pragma once
// The current player's settings: the game's one property list and its accessors by key.
class zPropertyList;
class zString;

// The list itself; it lives as long as the plug-in is loaded.
zPropertyList& playerSettings();

// false when the key is absent or holds another type; value is then left as it was.
bool getPlayerLong(const char* key, long& value);
bool getPlayerString(const char* key, zString& value);
void setPlayerLong(const char* key, long value);
void setPlayerString(const char* key, const zString& value);
