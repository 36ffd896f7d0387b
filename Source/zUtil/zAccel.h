#pragma once
// An accelerator table of a module, registered with the application for one of its states.
#include "zAlloc.h"

class zApp;
class zModule;
struct SYSTEM_INFO_STRUCT;

class zAccel {
public:
    Z_ALLOCATOR

private:
    friend class zApp;

    // A table the module lacks gives a null handle, which takes no keys.
    zAccel(zModule* module, unsigned short id);
    // Tables are the module's data: nothing to release.
    ~zAccel() = default;
    zAccel(const zAccel&) = delete;
    zAccel& operator=(const zAccel&) = delete;

    SYSTEM_INFO_STRUCT* getPeer() const { return m_table; }
    unsigned short getId() const { return m_id; }

    SYSTEM_INFO_STRUCT* m_table;
    unsigned short m_id;
};
