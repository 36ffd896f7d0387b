#pragma once
// A read-only look at one setting in a player's stored record of this game, for use before
// the player's settings are loaded (the current settings are left alone).
struct PlayerInfo;

// false when there is no player, no record of this game, no well-formed settings in it, or
// no long of that name.
bool storedPlayerLong(const PlayerInfo* player, const char* key, long& value);
