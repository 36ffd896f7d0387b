#pragma once
// Penta Boost: symbol 1 is wild and multiplies, on one line or five.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 18.
class PB5CM : public zMachineModule {
public:
    explicit PB5CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 19.
class PB5Ln : public zMachineModule {
public:
    explicit PB5Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
