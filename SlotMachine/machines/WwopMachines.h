#pragma once
// Twin Twin Opaline: symbol 1 is wild and multiplies, on three lines.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 47.
class WWOP3Ln : public zMachineModule {
public:
    explicit WWOP3Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
