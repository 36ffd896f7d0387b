#pragma once
// Jumbleknot: hold combinations earn free re-spins that show the held stops again.
#include <cstdint>

#include "zMachineModule.h"

// Machine 3.
class JMBK2CM : public zMachineModule {
public:
    explicit JMBK2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    bool FeaturePending() override;
    void SpinReelEngine() override;

    // Free re-spins still owed and the stops they show again.
    std::int32_t holdPending = 0;
    zReelSymbol* heldStops[3] = {nullptr, nullptr, nullptr};
};

// Machine 4.
class JMBK3CM : public zMachineModule {
public:
    explicit JMBK3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    bool FeaturePending() override;
    void SpinReelEngine() override;

    // Free re-spins still owed and the stops they show again.
    std::int32_t holdPending = 0;
    zReelSymbol* heldStops[3] = {nullptr, nullptr, nullptr};
};

// Hold count of three centre symbols on machine 3 or 4: the free re-spins that the
// combination earns (0 for every other combination).
int holdCount(int machineId, const int symbols[3]);
