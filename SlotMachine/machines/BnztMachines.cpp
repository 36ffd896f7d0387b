/*
 * Passes machine number 45 to the base constructor; the class overrides nothing.
 */
#include "BnztMachines.h"

BNZT3Ln::BNZT3Ln(zSlotMainWnd* w) : zMachineModule(w, 45) {}
