#include "TmblMachines.h"

TMBL2CM::TMBL2CM(zSlotMainWnd* w) : zMachineModule(w, 39) {}

TMBL3CM::TMBL3CM(zSlotMainWnd* w) : zMachineModule(w, 40) {}

bool TMBL2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'U');
}

bool TMBL3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'U');
}

std::uint8_t TMBL2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), false, true);
}

std::uint8_t TMBL3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), false, true);
}
