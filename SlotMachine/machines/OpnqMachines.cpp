#include "OpnqMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

OPNQ3CM::OPNQ3CM(zSlotMainWnd* w) : zMachineModule(w, 12) {
    wildAsOwnSymbol = 1;
}

std::int32_t OPNQ3CM::CalcPay() {
    return schedulePay(opnq());
}

WILD(OPNQ3CM, 5, 25)
