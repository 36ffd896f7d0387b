#pragma once
// A pen: colour, width and a dash or dot style. Like brushes, pens make their native pen on
// the first drawing context that uses them; copies share it.
#include "zAlloc.h"
#include "zColor.h"

class zGraphics;
struct SYSTEM_INFO_STRUCT;
struct zGdiHandleEntry;

class zPen {
public:
    Z_ALLOCATOR

    zPen(const zColor& color, int width);
    zPen(const zColor& color, int width, bool dashed, bool dotted);
    zPen(zPen& other);
    zPen& operator=(const zPen&) = delete;
    ~zPen();

    SYSTEM_INFO_STRUCT* getPeer(zGraphics* graphics);
    // From the native pen once there is one (a pen that draws nothing answers a transparent
    // black), else as given.
    zColor getColor();
    int getWidth();

private:
    friend class zGraphics;
    explicit zPen(SYSTEM_INFO_STRUCT* handle);
    void render(zGraphics* graphics);

    zGdiHandleEntry* m_entry;
    zColor m_color;
    int m_width;
    bool m_dashed;
    bool m_dotted;
};
