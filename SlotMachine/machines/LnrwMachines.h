#pragma once
// Lantern Row: schedule pay.
#include "zMachineModule.h"

// Machine 48.
class LNRW2CM : public zMachineModule {
public:
    explicit LNRW2CM(zSlotMainWnd* mainWindow);
};

// Machine 49.
class LNRW3CM : public zMachineModule {
public:
    explicit LNRW3CM(zSlotMainWnd* mainWindow);
};
