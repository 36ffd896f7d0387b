#include "GameBitmaps.h"

#include <cstdlib>

#include "GameColorMode.h"
#include "z15Bit.h"
#include "zBitMap.h"

zBitMap* createResourceBitmap(zObjFile* library, int index) {
    zBitMap* bitmap = zBitMap::create(library, index);
    // Only a record that really is 15-bit is marked; an 8-bit one is left as it came.
    if (bitmap && gameColorMode() == 15 && bitmap->getBitmapType() == zBitMap::BT_15BIT)
        static_cast<z15Bit*>(bitmap)->setTransparent();
    return bitmap;
}

void sortLongs(std::int32_t* values, int count) {
    if (!values || count < 2)
        return;
    std::qsort(values, static_cast<std::size_t>(count), sizeof *values,
               [](const void* a, const void* b) {
                   const std::int32_t x = *static_cast<const std::int32_t*>(a);
                   const std::int32_t y = *static_cast<const std::int32_t*>(b);
                   return (x > y) - (x < y);
               });
}
