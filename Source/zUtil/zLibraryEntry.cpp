// The library's load and unload entry: runs when the shared library enters and leaves the
// process.
#include "plat/module_entry.h"
#include "zBitMap.h"
#include "zModule.h"
#include "zTimerManager.h"

class zLibraryEntry {
public:
    static void attach(plat::Module self) {
        zModule::s_pellan = new zModule(reinterpret_cast<SYSTEM_INFO_STRUCT*>(self));
        zBitMap::registerAll();
    }
    static void detach(plat::Module) {
        zTimerManager::instance().shutdown();
        zBitMap::unregisterAll();
        delete zModule::s_pellan;
        zModule::s_pellan = nullptr;
    }
};

namespace {

const plat::ModuleEntry g_entry(&zLibraryEntry::attach, &zLibraryEntry::detach);

} // namespace
