#include "VlftMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

VLFT2CM::VLFT2CM(zSlotMainWnd* w) : zMachineModule(w, 43) {}

VLFT3CM::VLFT3CM(zSlotMainWnd* w) : zMachineModule(w, 44) {}

std::int32_t VLFT2CM::CalcPay() {
    return schedulePay(wopl3());
}

std::int32_t VLFT3CM::CalcPay() {
    return schedulePay(wopl3());
}
