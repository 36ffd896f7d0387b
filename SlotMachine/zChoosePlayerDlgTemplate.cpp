// The choose-player dialog's template, resource data of the plug-in.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zChoosePlayerDlg.h"

namespace {

using namespace tmpl;

// Style of the three plain buttons. OK is spelled out on its own below because it takes
// DefPushButton, which makes it the button Enter presses.
constexpr std::uint32_t kButton = Visible | TabStop | PushButton;

// The order of the items is the order Tab goes through them. The buttons stand 17 units apart (8,
// 25, 42, 59), 14 high with a gap of 3.
const plat::DialogItemResource kItems[] = {
    {"listbox", "", zChoosePlayerDlg::ID_LIST,
     Visible | Border | TabStop | VScroll | ListNotify | NoIntegralHeight, 0, 3, 8, 122, 68},
    {"button", "&OK", zChoosePlayerDlg::ID_OK, Visible | TabStop | DefPushButton, 0, 131, 8, 50,
     14},
    {"button", "&Cancel", zChoosePlayerDlg::ID_CANCEL, kButton, 0, 131, 25, 50, 14},
    {"button", "&New...", zChoosePlayerDlg::ID_NEW, kButton, 0, 131, 42, 50, 14},
    {"button", "&Delete", zChoosePlayerDlg::ID_DELETE, kButton, 0, 131, 59, 50, 14},
};

const plat::DialogResource kDialogs[] = {
    {zChoosePlayerDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 187, 81, "Choose Player",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
// Stands after kTable, which it takes: objects of one file are built in the order of their
// definition.
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
