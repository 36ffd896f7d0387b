#pragma once
// Twin Opaline and Twin Opaline Grande: wilds, and the Grande's over and under nudges.
#include <cstdint>

#include "zMachineModule.h"

// Machine 24.
class WOPL3CM : public zMachineModule {
public:
    explicit WOPL3CM(zSlotMainWnd* mainWindow);
};

// Machine 41.
class WOPL5Ln : public zMachineModule {
public:
    explicit WOPL5Ln(zSlotMainWnd* mainWindow);
};

// Machine 46.
class WOPLG5CM : public zMachineModule {
public:
    explicit WOPLG5CM(zSlotMainWnd* mainWindow);
    std::uint8_t NudgeDirection(int reel) override;
};
