// The about box's template, resource data of the plug-in. The title is replaced as it opens.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zSlotAboutDlg.h"

namespace {

using namespace tmpl;

const plat::DialogItemResource kItems[] = {
    {"button", "OK", zSlotAboutDlg::kOkId, Visible | TabStop | DefPushButton, 0, 109, 60, 50, 14},
    {"listbox", "", zSlotAboutDlg::kListId,
     Visible | Border | TabStop | VScroll | ListNotify | NoIntegralHeight, 0, 7, 10, 187, 43},
    {"button", "Credits", zSlotAboutDlg::kCreditsId, Visible | TabStop | PushButton, 0, 43, 60, 50,
     14},
};

const plat::DialogResource kDialogs[] = {
    {zSlotAboutDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 202, 81, "About Ivory Felt Classic",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
