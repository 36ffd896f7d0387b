/*
 * Ends the search for a format: load() builds an object whose constructor throws, so it never
 * answers null.
 */
#include "zGenericBitMap.h"

#include "zError.h"

zGenericBitMap::zGenericBitMap() {
    m_header->kind = 2;
}

zGenericBitMap::zGenericBitMap(const void*, long) {
    m_header->kind = 2;
    throw zError("No support for this bitmap format", 0, __FILE__, __LINE__);
}

zBitMap* zGenericBitMap::load(const void* data, long length, bool) {
    return new zGenericBitMap(data, length);
}
