/*
 * Stores one module pointer for the whole game; nothing here deletes it.
 */
#include "GameModule.h"

namespace {

zModule* g_module = nullptr;

} // namespace

zModule* gameModule() {
    return g_module;
}

void setGameModule(zModule* module) {
    g_module = module;
}
