// A module carrying what the game's own module carries for the machine dialog: its template,
// and main-frame accelerators that take keys the dialog's fields need (Space, Ctrl+C).
#include "MachineDlgTemplate.h"
#include "plat/resource.h"

namespace {

const plat::AccelEntry kKeys[] = {
    {plat::AccelFlag::VirtKey, 0x20, 4002},                           // Space
    {plat::AccelFlag::VirtKey | plat::AccelFlag::Control, 'C', 4004}, // Ctrl+C
};
const plat::AccelTableResource kAccelerators[] = {{2001, kKeys}};
const plat::DialogResource kDialogs[] = {machinedlg::kTemplate};

const plat::ResourceTable kTable = {.accelerators = kAccelerators, .dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
