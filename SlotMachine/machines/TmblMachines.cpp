/*
 * Binds two classes to catalogue rows 39 and 40, adding nothing else.
 */
#include "TmblMachines.h"

TMBL2CM::TMBL2CM(zSlotMainWnd* w) : zMachineModule(w, 39) {}

TMBL3CM::TMBL3CM(zSlotMainWnd* w) : zMachineModule(w, 40) {}
