#include "ScpdMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

SCPD3CM::SCPD3CM(zSlotMainWnd* w) : zMachineModule(w, 22) {}

std::int32_t SCPD3CM::CalcPay() {
    return schedulePay(scpd());
}
