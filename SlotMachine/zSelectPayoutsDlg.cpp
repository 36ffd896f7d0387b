/*
 * Puts the payout question from the constructor and turns either payout button into two stored
 * player settings before closing.
 */
#include "zSelectPayoutsDlg.h"

#include "PlayerSettings.h"

zSelectPayoutsDlg::zSelectPayoutsDlg(zWindow* parent) : zDialogEx(parent, true) {
    go(kTemplate, false);
}

zSelectPayoutsDlg::~zSelectPayoutsDlg() = default;

bool zSelectPayoutsDlg::onInitDialog() {
    center(false);
    return true;
}

bool zSelectPayoutsDlg::onCommand(int id, int code) {
    switch (id) {
    // A click on the box stores nothing yet; choose() reads its state once a payout button is
    // pressed.
    case ID_DONT_SHOW:
        return true;
    case ID_TRUE:
        choose(false);
        return true;
    case ID_EXTRA_HIGH:
        choose(true);
        return true;
    default:
        return zDialogEx::onCommand(id, code);
    }
}

void zSelectPayoutsDlg::choose(bool extraHigh) {
    setPlayerLong("options.payouts.high", extraHigh ? 1 : 0);
    setPlayerLong("option.highpay2", getCheck(ID_DONT_SHOW) ? 1 : 0);
    onClose(true);
}
