/*
 * Binds two classes to catalogue rows 28 and 29, which describe them.
 */
#include "TafrMachines.h"

TAFR2CM::TAFR2CM(zSlotMainWnd* w) : zMachineModule(w, 28) {}

TAFR3CM::TAFR3CM(zSlotMainWnd* w) : zMachineModule(w, 29) {}
