// The plug-in's load and unload entry and its one export.
#include "GameModule.h"
#include "plat/module_entry.h"
#include "RuntimeObject.h"
#include "zModule.h"
#include "zSlotMainWnd.h"
#include "zSpriteControl.h"

namespace {

void attach(plat::Module self) {
    setGameModule(new zModule(reinterpret_cast<SYSTEM_INFO_STRUCT*>(self)));
}

void detach(plat::Module) {
    delete gameModule();
    setGameModule(nullptr);
}

const plat::ModuleEntry g_entry(&attach, &detach);

} // namespace

extern "C" __attribute__((visibility("default"))) RuntimeObject*
CreateRuntimeObject(PlayerHost* host, std::intptr_t hosted, const zRect* bounds) {
    zSpriteControl::registerClass(gameModule());
    // The class's allocator answers null when memory is exhausted; the
    // constructor then does not run.
    zSlotMainWnd* window = new zSlotMainWnd(host, hosted, bounds);
    return window ? static_cast<RuntimeObject*>(window) : nullptr;
}
