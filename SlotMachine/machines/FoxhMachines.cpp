#include "FoxhMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

FOXH2CM::FOXH2CM(zSlotMainWnd* w) : zMachineModule(w, 23) {}

std::int32_t FOXH2CM::CalcPay() {
    return schedulePay(foxh());
}
