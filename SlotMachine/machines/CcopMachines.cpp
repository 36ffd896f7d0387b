/*
 * Passes machine numbers 34 and 35 to the base and sets wildSubstitutesShown on both.
 */
#include "CcopMachines.h"

CCOP3CM::CCOP3CM(zSlotMainWnd* w) : zMachineModule(w, 34) {
    wildSubstitutesShown = 1;
}

CCOP3Ln::CCOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 35) {
    wildSubstitutesShown = 1;
}
