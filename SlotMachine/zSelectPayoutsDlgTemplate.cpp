// The payout choice's dialog template, resource data of the plug-in.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zSelectPayoutsDlg.h"

namespace {

using namespace tmpl;

// The button ids are the ones onCommand() switches on and choose() reads, so both sides must
// change together. An ampersand marks the access key that follows it.
const plat::DialogItemResource kItems[] = {
    {"button", "E&xtra High", zSelectPayoutsDlg::ID_EXTRA_HIGH,
     Visible | Group | TabStop | DefPushButton, 0, 106, 37, 50, 14},
    {"button", "&True", zSelectPayoutsDlg::ID_TRUE, Visible | TabStop | PushButton, 0, 31, 37, 50,
     14},
    {"static", "You can also change this by selecting \"Preferences\" from the \"Options\" menu.",
     0xFFFF, Visible | StaticLeft, 0, 7, 7, 174, 19},
    {"button", "Don't show this message again", zSelectPayoutsDlg::ID_DONT_SHOW,
     Visible | TabStop | AutoCheckBox, 0, 7, 67, 149, 13},
};

// Carries the number the dialog's constructor passes to go().
const plat::DialogResource kDialogs[] = {
    {zSelectPayoutsDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 188, 87, "Select Payouts",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
// Defined after kTable, which it takes: objects in one source file are initialised in order of
// definition.
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
