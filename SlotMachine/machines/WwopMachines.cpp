/*
 * Binds the class to row 47 and sets wildSubstitutesShown to 1.
 */
#include "WwopMachines.h"

WWOP3Ln::WWOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 47) {
    wildSubstitutesShown = 1;
}
