#pragma once
// Taffelo Rungs: over and under stops nudge onto their bars.
#include "zMachineModule.h"

// Machine 28.
class TAFR2CM : public zMachineModule {
public:
    explicit TAFR2CM(zSlotMainWnd* mainWindow);
};

// Machine 29.
class TAFR3CM : public zMachineModule {
public:
    explicit TAFR3CM(zSlotMainWnd* mainWindow);
};
