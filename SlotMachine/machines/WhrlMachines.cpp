#include "WhrlMachines.h"

#include "GameRandom.h"
#include "zRandom.h"

namespace {

// Symbol 1 on the centre row nudges one way or the other, at random.
std::uint8_t randomNudge(const zReelSymbol* stop) {
    if (!zMachineModule::symbolIsOne(stop))
        return 0;
    return gameRandom().rand(2) != 0 ? 0x0F : 0xF0;
}

// A winning spin with symbol 1 on reel 3 starts a run that ends with the first winning spin
// without it; every win of the run counts.
std::int32_t whirlTotal(zSlotMachine& m) {
    std::int32_t total = 0;
    bool first = true;
    while (true) {
        std::int32_t pay = m.CalcPay();
        if (pay != 0) {
            total += pay;
            first = false;
            if (!zMachineModule::symbolIsOne(m.reelSet.getStop(2)))
                return total;
        } else if (first) {
            return total;
        }
        m.reelSet.spin();
    }
}

bool anyReelShowsOne(zSlotMachine& m) {
    for (int r = 0; r < 3; ++r)
        if (zMachineModule::symbolIsOne(m.reelSet.getStop(r)))
            return true;
    return false;
}

} // namespace

WHRL2CM::WHRL2CM(zSlotMainWnd* w) : zMachineModule(w, 5) {}

WHRL3CM::WHRL3CM(zSlotMainWnd* w) : zMachineModule(w, 6) {}

std::uint8_t WHRL2CM::NudgeDirection(int r) {
    return randomNudge(reelSet.getStop(r));
}

std::uint8_t WHRL3CM::NudgeDirection(int r) {
    return randomNudge(reelSet.getStop(r));
}

std::int32_t WHRL2CM::TotalPay() {
    return whirlTotal(*this);
}

std::int32_t WHRL3CM::TotalPay() {
    return whirlTotal(*this);
}

bool WHRL2CM::FeaturePending() {
    return anyReelShowsOne(*this);
}

bool WHRL3CM::FeaturePending() {
    return anyReelShowsOne(*this);
}
