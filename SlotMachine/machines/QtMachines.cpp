#include "QtMachines.h"

#include "MachineHelpers.h"

using namespace machine_helpers;

QT1CM::QT1CM(zSlotMainWnd* w) : zMachineModule(w, 20) {
    wildAsOwnSymbol = 1;
}

std::int32_t QT1CM::CalcPay() {
    return schedulePay(qt1());
}

WILD(QT1CM, 3, 9)
