#pragma once
// Crowned Opaline: the line machines and the schedule machine.
#include "zMachineModule.h"

// Machine 10.
class COPL5Ln : public zMachineModule {
public:
    explicit COPL5Ln(zSlotMainWnd* mainWindow);
};

// Machine 42.
class COPL2CM : public zMachineModule {
public:
    explicit COPL2CM(zSlotMainWnd* mainWindow);
};

// Machine 50.
class COPL9Ln : public zMachineModule {
public:
    explicit COPL9Ln(zSlotMainWnd* mainWindow);
};
