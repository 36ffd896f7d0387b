#include "LnrwMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

LNRW2CM::LNRW2CM(zSlotMainWnd* w) : zMachineModule(w, 48) {}

LNRW3CM::LNRW3CM(zSlotMainWnd* w) : zMachineModule(w, 49) {}

std::int32_t LNRW2CM::CalcPay() {
    return schedulePay(lnrw2());
}

std::int32_t LNRW3CM::CalcPay() {
    return schedulePay(lnrw3());
}
