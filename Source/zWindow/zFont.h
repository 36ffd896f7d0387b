#pragma once
// A font by family code, size in pixels, weight and slant; made when constructed, shared by
// copies.
#include "zAlloc.h"

class zGraphics;
struct SYSTEM_INFO_STRUCT;
struct zGdiHandleEntry;

class zFont {
public:
    Z_ALLOCATOR

    // Face codes: families, and the system font (2 and 5).
    enum FONTS { ROMAN = 0, SWISS = 1, SYSTEM = 2, MODERN = 3, SCRIPT = 4, SYSTEM_FIXED = 5 };

    zFont(FONTS face, int size, bool bold, bool italic);
    zFont(const zFont& other);
    zFont& operator=(const zFont&) = delete;
    ~zFont();

    // The native font; null when it could not be made.
    SYSTEM_INFO_STRUCT* getPeer() const;

private:
    friend class zGraphics;
    explicit zFont(SYSTEM_INFO_STRUCT* handle);

    zGdiHandleEntry* m_entry;
};
