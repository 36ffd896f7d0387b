/*
 * Totals the pay for machines 1 and 2 through one shared loop that spins the reels again while
 * nothing pays.
 */
#include "SkyeMachines.h"

namespace {

// Symbol 1 on reel 3 re-spins until something pays.
std::int32_t reel3RespinTotal(zSlotMachine& m) {
    // Read once before the loop, so re-spins continue even after reel 3 no longer shows symbol 1.
    bool respin = zMachineModule::symbolIsOne(m.reelSet.getStop(2));
    while (true) {
        std::int32_t pay = m.CalcPay();
        if (pay != 0 || !respin)
            return pay;
        m.reelSet.spin();
    }
}

} // namespace

SKYE2CM::SKYE2CM(zSlotMainWnd* w) : zMachineModule(w, 1) {}

SKYE3CM::SKYE3CM(zSlotMainWnd* w) : zMachineModule(w, 2) {}

std::int32_t SKYE2CM::TotalPay() {
    return reel3RespinTotal(*this);
}

std::int32_t SKYE3CM::TotalPay() {
    return reel3RespinTotal(*this);
}

// Ask before TotalPay, whose re-spins can change the reel 3 stop.
bool SKYE2CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}

bool SKYE3CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}
