#pragma once
// Hopping Newt: over stops nudge up onto their bar.
#include <cstdint>

#include "zMachineModule.h"

// Machine 32.
class HOPN2CM : public zMachineModule {
public:
    explicit HOPN2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 33.
class HOPN3CM : public zMachineModule {
public:
    explicit HOPN3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};
