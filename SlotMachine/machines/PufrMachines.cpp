/*
 * Builds machines 25 to 27, passing just the number to zMachineModule.
 */
#include "PufrMachines.h"

PUFR2CM::PUFR2CM(zSlotMainWnd* w) : zMachineModule(w, 25) {}

PUFR3CM::PUFR3CM(zSlotMainWnd* w) : zMachineModule(w, 26) {}

PUFR5CM::PUFR5CM(zSlotMainWnd* w) : zMachineModule(w, 27) {}
