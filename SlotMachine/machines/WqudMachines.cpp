/*
 * Binds the class to catalogue row 21, which describes the machine.
 */
#include "WqudMachines.h"

WQUD3CM::WQUD3CM(zSlotMainWnd* w) : zMachineModule(w, 21) {}
