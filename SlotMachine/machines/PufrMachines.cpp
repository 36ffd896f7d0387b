#include "PufrMachines.h"

PUFR2CM::PUFR2CM(zSlotMainWnd* w) : zMachineModule(w, 25) {}

PUFR3CM::PUFR3CM(zSlotMainWnd* w) : zMachineModule(w, 26) {}

PUFR5CM::PUFR5CM(zSlotMainWnd* w) : zMachineModule(w, 27) {}

bool PUFR2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

bool PUFR3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

bool PUFR5CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

std::uint8_t PUFR2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}

std::uint8_t PUFR3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}

std::uint8_t PUFR5CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
