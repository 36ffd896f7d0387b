/*
 * Passes machine numbers 32 and 33 to the base constructor; neither class overrides anything.
 */
#include "HopnMachines.h"

HOPN2CM::HOPN2CM(zSlotMainWnd* w) : zMachineModule(w, 32) {}

HOPN3CM::HOPN3CM(zSlotMainWnd* w) : zMachineModule(w, 33) {}
