/*
 * Builds machine 20, setting wildAsOwnSymbol once the base is constructed.
 */
#include "QtMachines.h"

QT1CM::QT1CM(zSlotMainWnd* w) : zMachineModule(w, 20) {
    wildAsOwnSymbol = 1;
}
