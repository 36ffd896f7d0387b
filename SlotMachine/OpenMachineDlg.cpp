/*
 * Keeps a plain pointer to the dialog without owning it.
 */
#include "OpenMachineDlg.h"

namespace {

zDialogEx* g_open = nullptr;

} // namespace

zDialogEx* openMachineDlg() {
    return g_open;
}

void setOpenMachineDlg(zDialogEx* dialog) {
    g_open = dialog;
}
