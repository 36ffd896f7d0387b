// The new-player dialog's template, resource data of the plug-in.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zNewPlayerDlg.h"

namespace {

using namespace tmpl;

const plat::DialogItemResource kItems[] = {
    {"static", "Enter Player's Name:", 0xFFFF, Visible | StaticLeft, 0, 12, 15, 70, 9},
    {"edit", "", zNewPlayerDlg::ID_NAME, Visible | Border | TabStop | AutoHScroll, 0, 86, 12, 88,
     12},
    {"button", "&OK", zNewPlayerDlg::ID_OK, Visible | TabStop | DefPushButton, 0, 23, 34, 50, 14},
    {"button", "&Cancel", zNewPlayerDlg::ID_CANCEL, Visible | TabStop | PushButton, 0, 113, 34, 50,
     14},
};

// The caption ends in a blank, as the game has always shown it.
const plat::DialogResource kDialogs[] = {
    {zNewPlayerDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 187, 60, "New Player ",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
