#pragma once
// Bonanza Thicket: the line machine.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 45.
class BNZT3Ln : public zMachineModule {
public:
    explicit BNZT3Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
};
