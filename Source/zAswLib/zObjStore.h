#pragma once
// Writes an object library of bitmaps: records of raw type 0 without the magic, read back by
// zObjFile. The record count is written when the store is closed.
//
// Each record's block holds the bitmap as a file image at 4 (bfOffBits 54, or 566 with a colour
// table of 256 RGB555 words) and goes out LZSS-coded (flags 1, or 64 with the table). A block
// without table that would not shrink is stored as it is (flags 0). A block with table is
// always coded: the reader keeps a colour table only under flags 64.
#include <cstdint>

#include "zOutputFile.h"

class zBitMap;

class zObjStore : public zOutputFile {
public:
    enum ERROR_TYPE { WRITE_OK = 0, WRITE_BAD_BITMAP_TYPE = 1 };

    // Creates the file, replacing one that is there; a relative path is taken against the
    // application's directory.
    explicit zObjStore(const zString& path);
    // The copy holds the path and the count; it is closed and writes nothing. Assignment
    // first finishes the file this store was writing.
    zObjStore(const zObjStore& other);
    zObjStore& operator=(const zObjStore& other);
    // Writes the count when records were written, and closes the file.
    ~zObjStore() override;

    // Appends the bitmap (8-bit, RLE or 15-bit) as the next record, named by the first 12
    // characters of name; other kinds are refused and nothing is written.
    ERROR_TYPE write(const zBitMap& bitmap, const zString& name);

private:
    // Writes the count when records were written, and closes the file.
    void finish();

    unsigned short m_count = 0;
};
