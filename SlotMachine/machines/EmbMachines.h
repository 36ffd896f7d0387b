#pragma once
// Ember 7: schedule pay, and machine 9 also pays three blanks.
#include <cstdint>

#include "zMachineModule.h"

// Machine 9.
class EMB73BP : public zMachineModule {
public:
    explicit EMB73BP(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 16.
class EMB72BP : public zMachineModule {
public:
    explicit EMB72BP(zSlotMainWnd* mainWindow);
};
