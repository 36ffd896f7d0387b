#pragma once
// Opaline Quints: symbol 1 is wild and multiplies.
#include "zMachineModule.h"

// Machine 12.
class OPNQ3CM : public zMachineModule {
public:
    explicit OPNQ3CM(zSlotMainWnd* mainWindow);
};
