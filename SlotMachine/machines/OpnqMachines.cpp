/*
 * Builds machine 12 on the shared base and sets its wildAsOwnSymbol flag.
 */
#include "OpnqMachines.h"

OPNQ3CM::OPNQ3CM(zSlotMainWnd* w) : zMachineModule(w, 12) {
    wildAsOwnSymbol = 1;
}
