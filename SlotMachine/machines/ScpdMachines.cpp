/*
 * Passes machine number 22 to zMachineModule and adds no behaviour.
 */
#include "ScpdMachines.h"

SCPD3CM::SCPD3CM(zSlotMainWnd* w) : zMachineModule(w, 22) {}
