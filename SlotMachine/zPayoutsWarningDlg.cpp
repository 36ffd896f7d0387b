/*
 * Runs the high-payout warning: the constructor reads the stored wish and starts the dialog if
 * needed, and the command handler carries the check box to the open preferences at once, but to
 * the player's settings only on OK.
 */
#include "zPayoutsWarningDlg.h"

#include "PlayerSettings.h"
#include "zSlotOptionsDlg.h"

zPayoutsWarningDlg::zPayoutsWarningDlg(zWindow* parent) : zDialogEx(parent, true) {
    long skip = 0;
    // A setting that cannot be read counts as not skipped, so the warning shows.
    if (!getPlayerLong("skip highpay warn", skip) || skip == 0)
        go(kTemplate, false);
}

zPayoutsWarningDlg::~zPayoutsWarningDlg() = default;

bool zPayoutsWarningDlg::onInitDialog() {
    center(false);
    return true;
}

bool zPayoutsWarningDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_DONT_SHOW:
        // Asking not to be warned again is the preferences' High Payout Info turned off.
        if (zSlotOptionsDlg* options = zSlotOptionsDlg::openDialog())
            options->setCheck(zSlotOptionsDlg::ID_HIGHPAY_INFO, !getCheck(ID_DONT_SHOW));
        return true;
    case ID_OK:
        setPlayerLong("skip highpay warn", getCheck(ID_DONT_SHOW) ? 1 : 0);
        onClose(true);
        return true;
    default:
        return zDialogEx::onCommand(id, code);
    }
}
