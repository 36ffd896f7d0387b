#pragma once
// Twin Quidlets: schedule pay.
#include "zMachineModule.h"

// Machine 21.
class WQUD3CM : public zMachineModule {
public:
    explicit WQUD3CM(zSlotMainWnd* mainWindow);
};
