#pragma once
// What the machine selection dialog, its Reset and the player dialogs ask of the game's main
// window: the player services, the play session's totals and records, the money booking, the
// loaded machine and the cabinet view. The main window implements it; tests stand in for it.
//
// Every call comes from the user-interface thread, while the main window lives.
#include <cstdint>

class PlayerHost;
class PlayerRecord;
class zSlotMachine;
struct SessionTotals;

class MainWindowServices {
public:
    virtual ~MainWindowServices();

    virtual PlayerHost& playerHost() = 0;
    // The running totals of the play session and the clock time it started at.
    virtual SessionTotals& sessionTotals() = 0;
    virtual void setSessionStart(std::uint32_t now) = 0;
    // A fresh record of this game's kind for the current player: the session's totals and
    // the serialised settings.
    virtual void buildPlayerRecord(PlayerRecord& record) = 0;
    // Books the deltas (cents) into the totals and the current player's record, and redraws the
    // cabinet's bankroll readout.
    virtual void bookMoney(std::int32_t lost, std::int32_t won) = 0;
    // The machine being played, or null.
    virtual zSlotMachine* loadedMachine() = 0;
    // The cabinet view: the wait cursor while a new machine is made, and its bankroll readout.
    virtual void showWaitCursor() = 0;
    virtual void showBankroll() = 0;
    // Refreshes the player statistics dialog when it is open.
    virtual void refreshPlayerStats() = 0;
};
