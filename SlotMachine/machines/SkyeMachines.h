#pragma once
// Skyburst Eve: over and under stops, and symbol 1 on reel 3 re-spins until a win.
#include <cstdint>

#include "zMachineModule.h"

// Machine 1.
class SKYE2CM : public zMachineModule {
public:
    explicit SKYE2CM(zSlotMainWnd* mainWindow);
    std::int32_t TotalPay() override;
    bool FeaturePending() override;
};

// Machine 2.
class SKYE3CM : public zMachineModule {
public:
    explicit SKYE3CM(zSlotMainWnd* mainWindow);
    std::int32_t TotalPay() override;
    bool FeaturePending() override;
};
