#pragma once
// Loot Lode!: schedule pay.
#include "zMachineModule.h"

// Machine 38.
class LTL3CM : public zMachineModule {
public:
    explicit LTL3CM(zSlotMainWnd* mainWindow);
};
