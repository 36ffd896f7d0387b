#pragma once
// Bonanza Thicket: the line machine.
#include "zMachineModule.h"

// Machine 45.
class BNZT3Ln : public zMachineModule {
public:
    explicit BNZT3Ln(zSlotMainWnd* mainWindow);
};
