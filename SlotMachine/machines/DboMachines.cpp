#include "DboMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

DBO5CM::DBO5CM(zSlotMainWnd* w) : zMachineModule(w, 7) {}

DBO3CM::DBO3CM(zSlotMainWnd* w) : zMachineModule(w, 15) {
    wildSubstitutesShown = 1;
}

std::int32_t DBO5CM::CalcPay() {
    return schedulePay(dbo5());
}

std::int32_t DBO3CM::CalcPay() {
    return schedulePay(dbo3());
}

WILD(DBO5CM, 10, 100)

WILD(DBO3CM, 10, 100)
