#include "WqudMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

WQUD3CM::WQUD3CM(zSlotMainWnd* w) : zMachineModule(w, 21) {}

std::int32_t WQUD3CM::CalcPay() {
    return schedulePay(wqud());
}
