/*
 * Passes machine numbers 48 and 49 to the base constructor; neither class overrides anything.
 */
#include "LnrwMachines.h"

LNRW2CM::LNRW2CM(zSlotMainWnd* w) : zMachineModule(w, 48) {}

LNRW3CM::LNRW3CM(zSlotMainWnd* w) : zMachineModule(w, 49) {}
