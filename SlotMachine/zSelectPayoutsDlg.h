#pragma once
// The choice between extra-high and true payouts that a machine offers at its start. Modal
// inside the constructor; either button stores the mode and whether to offer the choice again,
// closing the dialog stores nothing.
#include "zDialogEx.h"

class zSelectPayoutsDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 812;
    enum { ID_DONT_SHOW = 1046, ID_EXTRA_HIGH = 8051, ID_TRUE = 8049 };

    explicit zSelectPayoutsDlg(zWindow* parent);
    ~zSelectPayoutsDlg() override;

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;

private:
    void choose(bool extraHigh);
};
