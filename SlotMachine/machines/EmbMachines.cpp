/*
 * Passes machine numbers 9 and 16 to the base; machine 9 adds a pay of 2 for three blanks when the
 * base pay is zero.
 */
#include "EmbMachines.h"

EMB73BP::EMB73BP(zSlotMainWnd* w) : zMachineModule(w, 9) {}

EMB72BP::EMB72BP(zSlotMainWnd* w) : zMachineModule(w, 16) {}

std::int32_t EMB73BP::CalcPay() {
    std::int32_t pay = zSlotMachine::CalcPay();
    if (pay != 0)
        return pay;
    int s[3];
    centreSymbols(s);
    // A reel without a stop does not count as blank, so one null stop gives 0.
    for (int r = 0; r < 3; ++r)
        if (!reelSet.getStop(r) || s[r] != -1)
            return 0;
    return 2;
}
