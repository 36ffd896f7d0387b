#include "SkyeMachines.h"

namespace {

// Symbol 1 on reel 3 re-spins until something pays.
std::int32_t reel3RespinTotal(zSlotMachine& m) {
    bool respin = zMachineModule::symbolIsOne(m.reelSet.getStop(2));
    while (true) {
        std::int32_t pay = m.CalcPay();
        if (pay != 0 || !respin)
            return pay;
        m.reelSet.spin();
    }
}

} // namespace

SKYE2CM::SKYE2CM(zSlotMainWnd* w) : zMachineModule(w, 1) {
    remarkOverUnder(true);
}

SKYE3CM::SKYE3CM(zSlotMainWnd* w) : zMachineModule(w, 2) {
    remarkOverUnder(true);
}

bool SKYE2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}

bool SKYE3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}

std::uint8_t SKYE2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}

std::uint8_t SKYE3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}

std::int32_t SKYE2CM::TotalPay() {
    return reel3RespinTotal(*this);
}

std::int32_t SKYE3CM::TotalPay() {
    return reel3RespinTotal(*this);
}

bool SKYE2CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}

bool SKYE3CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}
