#include "WwopMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

WWOP3Ln::WWOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 47) {
    wildSubstitutesShown = 1;
}

LINE_PAY(WWOP3Ln, wwopLine)

WILD(WWOP3Ln, 4, 16)
