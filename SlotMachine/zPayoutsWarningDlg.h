#pragma once
// The warning that the machines pay artificially high. Shown, modally inside the constructor,
// only while the player has not asked to skip it ("skip highpay warn" missing or 0); its check
// box stores that wish on OK and mirrors itself into the open preferences' High Payout Info.
#include "zDialogEx.h"

class zPayoutsWarningDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 810;
    enum { ID_DONT_SHOW = 1044, ID_OK = 8051 };

    explicit zPayoutsWarningDlg(zWindow* parent);
    ~zPayoutsWarningDlg() override;

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
};
