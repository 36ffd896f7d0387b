#pragma once
// Quill Twenty: symbol 1 is wild and multiplies.
#include <cstdint>

#include "zMachineModule.h"

// Machine 20.
class QT1CM : public zMachineModule {
public:
    explicit QT1CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};
