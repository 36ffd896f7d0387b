#include "HopnMachines.h"

HOPN2CM::HOPN2CM(zSlotMainWnd* w) : zMachineModule(w, 32) {}

HOPN3CM::HOPN3CM(zSlotMainWnd* w) : zMachineModule(w, 33) {}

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
