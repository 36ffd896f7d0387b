#pragma once
// Fox & Hen: schedule pay.
#include "zMachineModule.h"

// Machine 23.
class FOXH2CM : public zMachineModule {
public:
    explicit FOXH2CM(zSlotMainWnd* mainWindow);
};
