#pragma once
// Crowned Crowned Opaline: symbol 1 is wild and multiplies, on one line or three.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 34.
class CCOP3CM : public zMachineModule {
public:
    explicit CCOP3CM(zSlotMainWnd* mainWindow);
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 35.
class CCOP3Ln : public zMachineModule {
public:
    explicit CCOP3Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
