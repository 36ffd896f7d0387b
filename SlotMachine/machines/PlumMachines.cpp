#include "PlumMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

LPLM3CM::LPLM3CM(zSlotMainWnd* w) : zMachineModule(w, 11) {
    wildAsOwnSymbol = 1;
}

LPLM5CM::LPLM5CM(zSlotMainWnd* w) : zMachineModule(w, 17) {
    wildAsOwnSymbol = 1;
}

SLP3CM::SLP3CM(zSlotMainWnd* w) : zMachineModule(w, 36) {
    wildAsOwnSymbol = 1;
}

SLP5CM::SLP5CM(zSlotMainWnd* w) : zMachineModule(w, 37) {
    wildAsOwnSymbol = 1;
}

std::int32_t LPLM3CM::CalcPay() {
    return schedulePay(plum3());
}

std::int32_t LPLM5CM::CalcPay() {
    return schedulePay(plum5());
}

std::int32_t SLP3CM::CalcPay() {
    return schedulePay(plum3());
}

std::int32_t SLP5CM::CalcPay() {
    return schedulePay(slp5());
}

bool LPLM3CM::IsWild(zReelSymbol* stop) {
    return symbolIsOne(stop);
}
