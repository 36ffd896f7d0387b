#pragma once
// Tumblestrike: under stops nudge down onto their bar.
#include "zMachineModule.h"

// Machine 39.
class TMBL2CM : public zMachineModule {
public:
    explicit TMBL2CM(zSlotMainWnd* mainWindow);
};

// Machine 40.
class TMBL3CM : public zMachineModule {
public:
    explicit TMBL3CM(zSlotMainWnd* mainWindow);
};
