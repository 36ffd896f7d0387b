#pragma once
// Decima Boost: symbol 1 is wild and multiplies.
#include <cstdint>

#include "zMachineModule.h"

// Machine 7.
class DBO5CM : public zMachineModule {
public:
    explicit DBO5CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 15.
class DBO3CM : public zMachineModule {
public:
    explicit DBO3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
