#pragma once
// Scorch Pods: schedule pay.
#include <cstdint>

#include "zMachineModule.h"

// Machine 22.
class SCPD3CM : public zMachineModule {
public:
    explicit SCPD3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};
