/*
 * Loads an icon by module and id and remembers both, so that a copy can repeat the load.
 */
#include "zIcon.h"

#include "plat/module.h"
#include "zModule.h"

SYSTEM_INFO_STRUCT* zIcon::load(zModule* module, int id) {
    plat::Module m = reinterpret_cast<plat::Module>(module ? module->getInstance() : nullptr);
    // Only the low 16 bits of id select the icon.
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(plat::loadIcon(m, static_cast<std::uint16_t>(id)));
}

zIcon::zIcon(zModule* module, int id) : m_icon(load(module, id)), m_module(module), m_id(id) {}

zIcon::zIcon(zIcon& other)
    : m_icon(load(other.m_module, other.m_id)), m_module(other.m_module), m_id(other.m_id) {}
