#pragma once
// Boomerhop: over stops nudge up onto their bar.
#include <cstdint>

#include "zMachineModule.h"

// Machine 30.
class BMHP2CM : public zMachineModule {
public:
    explicit BMHP2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 31.
class BMHP3CM : public zMachineModule {
public:
    explicit BMHP3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};
