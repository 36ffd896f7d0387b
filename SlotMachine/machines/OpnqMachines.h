#pragma once
// Opaline Quints: symbol 1 is wild and multiplies.
#include <cstdint>

#include "zMachineModule.h"

// Machine 12.
class OPNQ3CM : public zMachineModule {
public:
    explicit OPNQ3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
