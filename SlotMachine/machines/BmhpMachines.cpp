#include "BmhpMachines.h"

BMHP2CM::BMHP2CM(zSlotMainWnd* w) : zMachineModule(w, 30) {
    remarkOverUnder(false);
}

BMHP3CM::BMHP3CM(zSlotMainWnd* w) : zMachineModule(w, 31) {
    remarkOverUnder(false);
}

bool BMHP2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

bool BMHP3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}

std::uint8_t BMHP2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}

std::uint8_t BMHP3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
