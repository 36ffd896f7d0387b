#pragma once
// Crowned Crowned Opaline: symbol 1 is wild and multiplies, on one line or three.
#include "zMachineModule.h"

// Machine 34.
class CCOP3CM : public zMachineModule {
public:
    explicit CCOP3CM(zSlotMainWnd* mainWindow);
};

// Machine 35.
class CCOP3Ln : public zMachineModule {
public:
    explicit CCOP3Ln(zSlotMainWnd* mainWindow);
};
