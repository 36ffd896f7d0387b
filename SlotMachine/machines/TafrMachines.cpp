#include "TafrMachines.h"

TAFR2CM::TAFR2CM(zSlotMainWnd* w) : zMachineModule(w, 28) {
    remarkOverUnder(true);
}

TAFR3CM::TAFR3CM(zSlotMainWnd* w) : zMachineModule(w, 29) {
    remarkOverUnder(true);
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
