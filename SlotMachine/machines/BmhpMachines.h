#pragma once
// Boomerhop: over stops nudge up onto their bar.
#include "zMachineModule.h"

// Machine 30.
class BMHP2CM : public zMachineModule {
public:
    explicit BMHP2CM(zSlotMainWnd* mainWindow);
};

// Machine 31.
class BMHP3CM : public zMachineModule {
public:
    explicit BMHP3CM(zSlotMainWnd* mainWindow);
};
