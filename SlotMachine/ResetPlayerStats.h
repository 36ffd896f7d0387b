#pragma once
// Starting the current player's statistics over: the play session begins anew, every record
// of the player keeps its place but neither loses nor wins any more, so the bankroll is the
// base bankroll again, and the game's counters of games and coins go back to 0.
//
// Used by the machine selection dialog's Reset and by the player statistics dialog.
// User-interface thread only.
#include <cstdint>

class MainWindowServices;
struct PlayerInfo;

void resetPlayerStats(MainWindowServices& mainWindow);

// Removes and deletes the player's first record of that game kind (the list goes when it
// empties) and recomputes the bankroll from the records left; the step before each store of
// a fresh record of the kind.
void dropRecordOfKind(PlayerInfo& player, std::int16_t gameKind);
