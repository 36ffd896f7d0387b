#pragma once
// Decima Boost: symbol 1 is wild and multiplies.
#include "zMachineModule.h"

// Machine 7.
class DBO5CM : public zMachineModule {
public:
    explicit DBO5CM(zSlotMainWnd* mainWindow);
};

// Machine 15.
class DBO3CM : public zMachineModule {
public:
    explicit DBO3CM(zSlotMainWnd* mainWindow);
};
