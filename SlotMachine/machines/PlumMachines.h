#pragma once
// Loose Plum and Sketchy Loose Plum: the plum schedules, symbol 1 counting as its own symbol.
#include "zMachineModule.h"

// Machine 11.
class LPLM3CM : public zMachineModule {
public:
    explicit LPLM3CM(zSlotMainWnd* mainWindow);
};

// Machine 17.
class LPLM5CM : public zMachineModule {
public:
    explicit LPLM5CM(zSlotMainWnd* mainWindow);
};

// Machine 36.
class SLP3CM : public zMachineModule {
public:
    explicit SLP3CM(zSlotMainWnd* mainWindow);
};

// Machine 37.
class SLP5CM : public zMachineModule {
public:
    explicit SLP5CM(zSlotMainWnd* mainWindow);
};
