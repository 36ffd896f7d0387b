#pragma once
// One item of an .asa animation: an object record and what it decodes to. An image holds its
// bitmap (one use), a sound its sound; every other kind its decoded block.
#include "zAlloc.h"
#include "zObjFile.h"
#include "zString.h"

class zBitMap;
class zDigSound;

class zAsaItem {
public:
    Z_ALLOCATOR

    zAsaItem();
    zAsaItem(const zAsaItem&) = delete;
    zAsaItem& operator=(const zAsaItem&) = delete;
    ~zAsaItem();

    int getId() const { return m_id; }
    int getWord() const { return m_word; }
    int getRawType() const { return m_rawType; }
    zObjFile::zObjType getKind() const { return m_kind; }
    const zString& getName() const { return m_name; }
    int getSize() const { return m_size; }
    zBitMap* getBitmap() const { return m_bitmap; }
    zDigSound* getSound() const { return m_sound; }
    // The decoded block of an item that is neither image nor sound; null for those.
    const void* getBytes() const { return m_bytes; }

private:
    friend class zAsaFile;

    unsigned short m_id;
    unsigned short m_word;
    short m_rawType;
    zObjFile::zObjType m_kind;
    zString m_name;
    int m_size;
    zBitMap* m_bitmap;
    zDigSound* m_sound;
    void* m_bytes;
};
