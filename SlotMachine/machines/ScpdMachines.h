#pragma once
// Scorch Pods: schedule pay.
#include "zMachineModule.h"

// Machine 22.
class SCPD3CM : public zMachineModule {
public:
    explicit SCPD3CM(zSlotMainWnd* mainWindow);
};
