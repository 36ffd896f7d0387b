/*
 * Builds the four plum machines, which differ just in the number handed to zMachineModule; all of
 * them set wildAsOwnSymbol.
 */
#include "PlumMachines.h"

LPLM3CM::LPLM3CM(zSlotMainWnd* w) : zMachineModule(w, 11) {
    wildAsOwnSymbol = 1;
}

LPLM5CM::LPLM5CM(zSlotMainWnd* w) : zMachineModule(w, 17) {
    wildAsOwnSymbol = 1;
}

SLP3CM::SLP3CM(zSlotMainWnd* w) : zMachineModule(w, 36) {
    wildAsOwnSymbol = 1;
}

SLP5CM::SLP5CM(zSlotMainWnd* w) : zMachineModule(w, 37) {
    wildAsOwnSymbol = 1;
}
