/*
 * Passes machine numbers 7 and 15 to the base; only machine 15 sets wildSubstitutesShown.
 */
#include "DboMachines.h"

DBO5CM::DBO5CM(zSlotMainWnd* w) : zMachineModule(w, 7) {}

DBO3CM::DBO3CM(zSlotMainWnd* w) : zMachineModule(w, 15) {
    wildSubstitutesShown = 1;
}
