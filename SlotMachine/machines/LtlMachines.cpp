#include "LtlMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

LTL3CM::LTL3CM(zSlotMainWnd* w) : zMachineModule(w, 38) {}

std::int32_t LTL3CM::CalcPay() {
    return schedulePay(ltl());
}
