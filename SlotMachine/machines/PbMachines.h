#pragma once
// Penta Boost: symbol 1 is wild and multiplies, on one line or five.
#include "zMachineModule.h"

// Machine 18.
class PB5CM : public zMachineModule {
public:
    explicit PB5CM(zSlotMainWnd* mainWindow);
};

// Machine 19.
class PB5Ln : public zMachineModule {
public:
    explicit PB5Ln(zSlotMainWnd* mainWindow);
};
