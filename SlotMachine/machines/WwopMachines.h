#pragma once
// Twin Twin Opaline: symbol 1 is wild and multiplies, on three lines.
#include "zMachineModule.h"

// Machine 47.
class WWOP3Ln : public zMachineModule {
public:
    explicit WWOP3Ln(zSlotMainWnd* mainWindow);
};
