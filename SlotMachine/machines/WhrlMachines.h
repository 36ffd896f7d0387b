#pragma once
// Whirl Onward: random nudges on symbol 1 and runs of winning spins.
#include <cstdint>

#include "zMachineModule.h"

// Machine 5.
class WHRL2CM : public zMachineModule {
public:
    explicit WHRL2CM(zSlotMainWnd* mainWindow);
    std::int32_t TotalPay() override;
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};

// Machine 6.
class WHRL3CM : public zMachineModule {
public:
    explicit WHRL3CM(zSlotMainWnd* mainWindow);
    std::int32_t TotalPay() override;
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};
