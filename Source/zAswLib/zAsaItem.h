#pragma once
// One item of an .asa animation: an object record and what it decodes to. An image holds its
// bitmap (one use); every other kind, sounds among them, its decoded block.
#include "zAlloc.h"
#include "zObjFile.h"
#include "zString.h"

class zBitMap;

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
    // The decoded block of an item that is no image; null for images.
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
    void* m_bytes;
};
