#pragma once
// Loot Lode!: schedule pay.
#include <cstdint>

#include "zMachineModule.h"

// Machine 38.
class LTL3CM : public zMachineModule {
public:
    explicit LTL3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};
