#pragma once
// Taffelo Rungs: over and under stops nudge onto their bars.
#include <cstdint>

#include "zMachineModule.h"

// Machine 28.
class TAFR2CM : public zMachineModule {
public:
    explicit TAFR2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 29.
class TAFR3CM : public zMachineModule {
public:
    explicit TAFR3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};
