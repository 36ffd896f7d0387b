#pragma once
// Fox & Hen: schedule pay.
#include <cstdint>

#include "zMachineModule.h"

// Machine 23.
class FOXH2CM : public zMachineModule {
public:
    explicit FOXH2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};
