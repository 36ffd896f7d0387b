#include "CcopMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

CCOP3CM::CCOP3CM(zSlotMainWnd* w) : zMachineModule(w, 34) {
    wildSubstitutesShown = 1;
}

CCOP3Ln::CCOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 35) {
    wildSubstitutesShown = 1;
}

LINE_PAY(CCOP3Ln, ccopLine)

WILD(CCOP3CM, 9, 81)

WILD(CCOP3Ln, 9, 81)
