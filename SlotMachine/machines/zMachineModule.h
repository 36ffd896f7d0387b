#pragma once
// What every machine module shares: construction from its catalogue row, the pay its row
// describes (its schedule, its line schedule, its wild symbol, its over and under stops), the
// forced wins of MakeWin, and small helpers for the features of the classes.
#include <cstdint>
#include <vector>

#include "MachineCatalogue.h"
#include "zSlotMachine.h"

class PaySchedule;

class zMachineModule : public zSlotMachine {
public:
    zMachineModule(zSlotMainWnd* mainWindow, int id);

    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;
    // The row's schedule replaces the pay tables; without one the tables pay.
    std::int32_t CalcPay() override;
    // A line pays by its table first, then by the row's line schedule.
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
    // The row's over and under stops never rest on the centre row and nudge onto their bar.
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;

    const MachineRow& row() const { return *row_; }

    // The pay symbols of the three centre stops (-1 where a reel has no stop).
    void centreSymbols(int out[3]);

    // Symbol 1 on the stop (none on a missing stop).
    static bool symbolIsOne(const zReelSymbol* stop);

protected:
    // The row's schedule; null where the pay tables pay.
    const PaySchedule* schedule() const { return schedule_; }
    // The trio path: one trio of list drawn and looked up on the reels.
    void forceTrio(const char* notation, zReelSymbol* syms[3]);
    // The top-award path of the multi-line machines.
    void placeTopAward(zReelSymbol* syms[3]);

private:
    // Moves the pictures of over (and, withUnder, under) stops onto the bars they belong to.
    void remarkOverUnder(bool withUnder);

    const MachineRow* row_;
    const PaySchedule* schedule_;
    const PaySchedule* lineSchedule_;
};
