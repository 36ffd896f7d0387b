#include "CoplMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

COPL5Ln::COPL5Ln(zSlotMainWnd* w) : zMachineModule(w, 10) {
    wildSubstitutesShown = 1;
}

COPL2CM::COPL2CM(zSlotMainWnd* w) : zMachineModule(w, 42) {
    wildAsOwnSymbol = 1;
}

COPL9Ln::COPL9Ln(zSlotMainWnd* w) : zMachineModule(w, 50) {}

std::int32_t COPL2CM::CalcPay() {
    return schedulePay(copl2());
}

LINE_PAY(COPL5Ln, copl5Line)

LINE_PAY(COPL9Ln, copl9Line)

WILD(COPL5Ln, 3, 9)
