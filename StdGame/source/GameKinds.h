#pragma once
// The table of game kinds that share the player file: ids 1 to 23, each with flag 1 and a
// four-letter code. This game is kind 15.
#include <cstdint>

constexpr std::int16_t kSlotGameKind = 15;

bool isKnownGameKind(int id);
// 0 for an id outside the table.
int gameKindFlag(int id);
// Null for an id outside the table.
const char* gameKindCode(int id);
