#pragma once
// Scarlet, Pearl & Cobalt: the line machine, the schedule machine and the one with a pay table of
// its own.
#include <cstdint>

#include "zMachineModule.h"

// Machine 8.
class SPC3Ln : public zMachineModule {
public:
    explicit SPC3Ln(zSlotMainWnd* mainWindow);
    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;
};

// Machine 13.
class SPC3CM : public zMachineModule {
public:
    explicit SPC3CM(zSlotMainWnd* mainWindow);
};

// Machine 14.
class SPC3BP : public zMachineModule {
public:
    explicit SPC3BP(zSlotMainWnd* mainWindow);
    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;
    std::int32_t CalcPay() override;
};
