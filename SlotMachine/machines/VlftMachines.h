#pragma once
// Violet Fever: schedule pay.
#include "zMachineModule.h"

// Machine 43.
class VLFT2CM : public zMachineModule {
public:
    explicit VLFT2CM(zSlotMainWnd* mainWindow);
};

// Machine 44.
class VLFT3CM : public zMachineModule {
public:
    explicit VLFT3CM(zSlotMainWnd* mainWindow);
};
