#pragma once
// Crowned Opaline: the line machines and the schedule machine.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 10.
class COPL5Ln : public zMachineModule {
public:
    explicit COPL5Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 42.
class COPL2CM : public zMachineModule {
public:
    explicit COPL2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 50.
class COPL9Ln : public zMachineModule {
public:
    explicit COPL9Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
};
