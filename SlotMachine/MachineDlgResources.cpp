// The machine selection dialog's template among the plug-in's resources; this table sits
// beside the module's other resources, which the loader searches as well.
#include "MachineDlgTemplate.h"
#include "plat/resource.h"

namespace {

const plat::DialogResource kDialogs[] = {machinedlg::kTemplate};

const plat::ResourceTable kTable = {.dialogs = kDialogs};

const plat::ResourceRegistration g_registration(kTable);

} // namespace
