/*
 * Passes machine numbers 10, 42 and 50 to the base; machine 10 sets wildSubstitutesShown, machine
 * 42 wildAsOwnSymbol and machine 50 neither.
 */
#include "CoplMachines.h"

COPL5Ln::COPL5Ln(zSlotMainWnd* w) : zMachineModule(w, 10) {
    wildSubstitutesShown = 1;
}

COPL2CM::COPL2CM(zSlotMainWnd* w) : zMachineModule(w, 42) {
    wildAsOwnSymbol = 1;
}

COPL9Ln::COPL9Ln(zSlotMainWnd* w) : zMachineModule(w, 50) {}
