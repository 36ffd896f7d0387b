#pragma once
// An icon of a module, in its resource size. Icons are shared: nothing is released.
#include "zAlloc.h"

class zGraphics;
class zModule;
struct SYSTEM_INFO_STRUCT;

class zIcon {
public:
    Z_ALLOCATOR

    // A null module stands for the program itself. An icon the module lacks gives a null handle.
    zIcon(zModule* module, int id);
    // Loads the same icon of the same module again.
    zIcon(zIcon& other);
    ~zIcon() = default;
    zIcon& operator=(const zIcon&) = delete;

    // The icon's handle (the drawing context is not needed for it).
    SYSTEM_INFO_STRUCT* getPeer(zGraphics*) const { return m_icon; }
    zModule* getModule() const { return m_module; }
    int getId() const { return m_id; }

private:
    static SYSTEM_INFO_STRUCT* load(zModule* module, int id);

    SYSTEM_INFO_STRUCT* m_icon;
    zModule* m_module;
    int m_id;
};
