#pragma once
// Bitmaps of object-library records and the sort of 32-bit numbers the game's classes share.
#include <cstdint>

class zBitMap;
class zObjFile;

// The bitmap of a record; in colour mode 15 a 15-bit picture is made transparent (its
// key colour is its bottom-left pixel). A record that is no bitmap throws zError.
zBitMap* createResourceBitmap(zObjFile* library, int index);
// Ascending, for any values (the comparison never subtracts, so extremes cannot overflow).
void sortLongs(std::int32_t* values, int count);
