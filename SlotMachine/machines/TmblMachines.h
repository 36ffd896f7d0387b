#pragma once
// Tumblestrike: under stops nudge down onto their bar.
#include <cstdint>

#include "zMachineModule.h"

// Machine 39.
class TMBL2CM : public zMachineModule {
public:
    explicit TMBL2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 40.
class TMBL3CM : public zMachineModule {
public:
    explicit TMBL3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};
