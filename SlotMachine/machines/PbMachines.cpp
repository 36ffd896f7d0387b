/*
 * Builds machines 18 and 19; they differ by number and by wildSubstitutesShown.
 */
#include "PbMachines.h"

PB5CM::PB5CM(zSlotMainWnd* w) : zMachineModule(w, 18) {}

PB5Ln::PB5Ln(zSlotMainWnd* w) : zMachineModule(w, 19) {
    wildSubstitutesShown = 1;
}
