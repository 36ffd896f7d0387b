// The payout warning's dialog template, resource data of the plug-in.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zPayoutsWarningDlg.h"

namespace {

using namespace tmpl;

constexpr std::uint32_t kLine = Visible | StaticCenter;

// The OK button runs from 85 to 135, which puts it in the middle of the 222 unit width to within
// one unit.
const plat::DialogItemResource kItems[] = {
    {"button", "&OK", zPayoutsWarningDlg::ID_OK, Visible | Group | TabStop | DefPushButton, 0, 85,
     82, 50, 14},
    {"button", "Do &not show this warning again", zPayoutsWarningDlg::ID_DONT_SHOW,
     Visible | TabStop | AutoCheckBox, 0, 45, 66, 140, 10},
    {"static", "The game is set to pay \"Extra Hight Payouts.\"", 0xFFFF, kLine, 0, 7, 7, 208, 8},
    {"static", "The machines will pay artificially high.", 0xFFFF, kLine, 0, 7, 18, 208, 8},
    {"static", "Re-enter Preferences if you prefer to", 0xFFFF, kLine, 0, 7, 36, 208, 8},
    {"static", "change it to True Payouts.", 0xFFFF, kLine, 0, 7, 47, 208, 8},
};

// Text lines of 208 units starting at 7 end at 215 and leave the same margin of 7 on the right, so
// their centred text is centred in the dialog too.
const plat::DialogResource kDialogs[] = {
    {zPayoutsWarningDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 222, 103, "Payouts Warning",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
// Declared after kTable because objects of one file are initialised in the order they appear.
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
