#pragma once
// The machine selection dialog while it is open, else null: the dialog names itself when it is
// made and clears the name as it ends (OK, Cancel, Exit, its window's destruction, its
// destructor). The player statistics dialog reaches the dialog's Reset (command 1023) through
// it, so that both show the reset bankroll. User-interface thread only.
class zDialogEx;

zDialogEx* openMachineDlg();
void setOpenMachineDlg(zDialogEx* dialog);
