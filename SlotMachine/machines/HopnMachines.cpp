#include "HopnMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

HOPN2CM::HOPN2CM(zSlotMainWnd* w) : zMachineModule(w, 32) {}

HOPN3CM::HOPN3CM(zSlotMainWnd* w) : zMachineModule(w, 33) {}

std::int32_t HOPN2CM::CalcPay() {
    return schedulePay(pufr2());
}

std::int32_t HOPN3CM::CalcPay() {
    return schedulePay(pufr3());
}

bool HOPN2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

bool HOPN3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

std::uint8_t HOPN2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}

std::uint8_t HOPN3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
