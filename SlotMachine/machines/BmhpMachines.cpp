/*
 * Passes machine numbers 30 and 31 to the base constructor; neither class overrides anything.
 */
#include "BmhpMachines.h"

BMHP2CM::BMHP2CM(zSlotMainWnd* w) : zMachineModule(w, 30) {}

BMHP3CM::BMHP3CM(zSlotMainWnd* w) : zMachineModule(w, 31) {}
