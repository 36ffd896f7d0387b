#pragma once
// What every machine module shares: construction from its catalogue row, the forced wins of
// MakeWin, and small helpers for the pay schedules and features of the classes.
#include <cstdint>

#include "MachineCatalogue.h"
#include "zSlotMachine.h"

class PaySchedule;

class zMachineModule : public zSlotMachine {
public:
    zMachineModule(zSlotMainWnd* mainWindow, int id);

    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;

    const MachineRow& row() const { return *row_; }

    // The pay symbols of the three centre stops (-1 where a reel has no stop).
    void centreSymbols(int out[3]);

protected:
    // Pay of the centre stops by schedule at the coins of the spin being settled.
    std::int32_t schedulePay(const PaySchedule& schedule);
    // The trio path: one trio of list drawn and looked up on the reels.
    void forceTrio(const char* notation, zReelSymbol* syms[3]);
    // The top-award path of the multi-line machines.
    void placeTopAward(zReelSymbol* syms[3]);
    // Moves the pictures of over (and, withUnder, under) stops onto the bars they belong to.
    void remarkOverUnder(bool withUnder);

    // Answers of the shared feature bodies.
    bool centreTokenBegins(int reel, char first);
    static bool tokenBegins(const zReelSymbol* stop, char first);

private:
    const MachineRow* row_;
};
