/*
 * Finds a module's accelerator table by id; a null module passes a null handle to the search.
 */
#include "zAccel.h"

#include "plat/module.h"
#include "zModule.h"

zAccel::zAccel(zModule* module, unsigned short id)
    : m_table(reinterpret_cast<SYSTEM_INFO_STRUCT*>(
          const_cast<plat::AccelTableResource*>(plat::findAccelerators(
              reinterpret_cast<plat::Module>(module ? module->getInstance() : nullptr), id)))),
      m_id(id) {}
