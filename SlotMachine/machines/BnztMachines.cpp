#include "BnztMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

BNZT3Ln::BNZT3Ln(zSlotMainWnd* w) : zMachineModule(w, 45) {}

LINE_PAY(BNZT3Ln, bnztLine)
