/*
 * Passes machine number 23 to the base constructor; the class overrides nothing.
 */
#include "FoxhMachines.h"

FOXH2CM::FOXH2CM(zSlotMainWnd* w) : zMachineModule(w, 23) {}
