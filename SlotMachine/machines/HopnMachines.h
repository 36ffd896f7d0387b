#pragma once
// Hopping Newt: over stops nudge up onto their bar.
#include "zMachineModule.h"

// Machine 32.
class HOPN2CM : public zMachineModule {
public:
    explicit HOPN2CM(zSlotMainWnd* mainWindow);
};

// Machine 33.
class HOPN3CM : public zMachineModule {
public:
    explicit HOPN3CM(zSlotMainWnd* mainWindow);
};
