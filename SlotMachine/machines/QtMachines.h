#pragma once
// Quill Twenty: symbol 1 is wild and multiplies.
#include "zMachineModule.h"

// Machine 20.
class QT1CM : public zMachineModule {
public:
    explicit QT1CM(zSlotMainWnd* mainWindow);
};
