#pragma once
// Puffwing Rungs: over stops nudge up onto their bar.
#include "zMachineModule.h"

// Machine 25.
class PUFR2CM : public zMachineModule {
public:
    explicit PUFR2CM(zSlotMainWnd* mainWindow);
};

// Machine 26.
class PUFR3CM : public zMachineModule {
public:
    explicit PUFR3CM(zSlotMainWnd* mainWindow);
};

// Machine 27.
class PUFR5CM : public zMachineModule {
public:
    explicit PUFR5CM(zSlotMainWnd* mainWindow);
};
