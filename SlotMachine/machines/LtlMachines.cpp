/*
 * Passes machine number 38 to the base constructor; the class overrides nothing.
 */
#include "LtlMachines.h"

LTL3CM::LTL3CM(zSlotMainWnd* w) : zMachineModule(w, 38) {}
