/*
 * Sets up three machines and gives the one on row 46 its own nudge rule, which goes by the stop's
 * token instead of the row's nudge setting.
 */
#include "WoplMachines.h"

#include <cstring>

namespace {

// Picture number of an over or under token ("O1" 5 ... "U3" 10), else -1.
int overUnderImage(const zReelSymbol* stop) {
    // The order gives the picture number: U2 at index 4 is 5 + 4 = 9, as in kWOPLG. The token is
    // used because remarkOverUnder can change a stop's image.
    static const char* const kTokens[] = {"O1", "O2", "O3", "U1", "U2", "U3"};
    if (!stop || !stop->name)
        return -1;
    for (int i = 0; i < 6; ++i)
        if (std::strncmp(stop->name, kTokens[i], 2) == 0)
            return 5 + i;
    return -1;
}

} // namespace

WOPL3CM::WOPL3CM(zSlotMainWnd* w) : zMachineModule(w, 24) {}

WOPL5Ln::WOPL5Ln(zSlotMainWnd* w) : zMachineModule(w, 41) {
    wildSubstitutesShown = 1;
}

WOPLG5CM::WOPLG5CM(zSlotMainWnd* w) : zMachineModule(w, 46) {
    wildSubstitutesShown = 1;
}

std::uint8_t WOPLG5CM::NudgeDirection(int r) {
    int image = overUnderImage(reelSet.getStop(r));
    if (image >= 5 && image <= 7)
        return 0x0F;
    if (image >= 8 && image <= 10)
        return 0xF0;
    return 0;
}
