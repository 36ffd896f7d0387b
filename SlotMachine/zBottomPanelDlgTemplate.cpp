// The template of the picture-only dialogs, resource data of the plug-in: the bottom panel
// and the splash both fill it with their picture at run time. It stays hidden until then.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zBottomPanelDlg.h"

namespace {

using namespace tmpl;

const plat::DialogResource kDialogs[] = {
    {zBottomPanelDlg::kTemplate,
     Popup | ModalFrame | SetFont,
     0,
     0,
     0,
     186,
     94,
     "",
     "MS Sans Serif",
     8,
     {}},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
