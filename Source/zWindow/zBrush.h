#pragma once
// A brush of one colour. Its native brush is made on the first drawing context that uses it,
// so that the colour can be matched to that context's palette; copies share it.
#include "zAlloc.h"
#include "zColor.h"

class zGraphics;
struct SYSTEM_INFO_STRUCT;
struct zGdiHandleEntry;

class zBrush {
public:
    Z_ALLOCATOR

    explicit zBrush(const zColor& color);
    zBrush(zBrush& other);
    zBrush& operator=(const zBrush&) = delete;
    ~zBrush();

    // The native brush for drawing on graphics (made on first use).
    SYSTEM_INFO_STRUCT* getPeer(zGraphics* graphics);

private:
    friend class zGraphics;
    // Wraps a native brush that belongs to somebody else.
    explicit zBrush(SYSTEM_INFO_STRUCT* handle);
    void render(zGraphics* graphics);

    zGdiHandleEntry* m_entry;
    zColor m_color;
};
