/*
 * Binds two classes to catalogue rows 43 and 44, without overrides.
 */
#include "VlftMachines.h"

VLFT2CM::VLFT2CM(zSlotMainWnd* w) : zMachineModule(w, 43) {}

VLFT3CM::VLFT3CM(zSlotMainWnd* w) : zMachineModule(w, 44) {}
