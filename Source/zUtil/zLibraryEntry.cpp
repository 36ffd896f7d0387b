// The library's unload entry: runs when the shared library leaves the process.
#include "zTimerManager.h"

namespace {

__attribute__((destructor)) void pellanUnload() {
    zTimerManager::instance().shutdown();
}

} // namespace
