#include "PbMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

PB5CM::PB5CM(zSlotMainWnd* w) : zMachineModule(w, 18) {}

PB5Ln::PB5Ln(zSlotMainWnd* w) : zMachineModule(w, 19) {
    wildSubstitutesShown = 1;
}

std::int32_t PB5CM::CalcPay() {
    return schedulePay(pb5());
}

LINE_PAY(PB5Ln, pb5Line)

WILD(PB5CM, 5, 25)

WILD(PB5Ln, 5, 25)
