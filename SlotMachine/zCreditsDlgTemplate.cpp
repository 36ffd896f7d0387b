// The credits dialog's template, resource data of the plug-in: a captionless frame around the
// static the text scrolls in.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zCreditsDlg.h"

namespace {

using namespace tmpl;

// A static that shows "&" as it is.
constexpr std::uint32_t kNoPrefix = 0x0080;

const plat::DialogItemResource kItems[] = {
    {"static", "", zCreditsDlg::kScrollerId, Visible | Border | StaticLeft | kNoPrefix, 0, 5, 8,
     176, 116},
    {"button", "OK", 8051, Visible | TabStop | DefPushButton, 0, 77, 128, 32, 14},
};

const plat::DialogResource kDialogs[] = {
    {zCreditsDlg::kTemplate, Popup | Visible | ModalFrame | SetFont, 0, 75, 47, 187, 150, "",
     "HELV", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
