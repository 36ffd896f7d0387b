#include "TafrMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

TAFR2CM::TAFR2CM(zSlotMainWnd* w) : zMachineModule(w, 28) {
    remarkOverUnder(true);
}

TAFR3CM::TAFR3CM(zSlotMainWnd* w) : zMachineModule(w, 29) {
    remarkOverUnder(true);
}

std::int32_t TAFR2CM::CalcPay() {
    return schedulePay(tafr());
}

std::int32_t TAFR3CM::CalcPay() {
    return schedulePay(tafr());
}

bool TAFR2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}

bool TAFR3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}

std::uint8_t TAFR2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}

std::uint8_t TAFR3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}
