#pragma once
// An object library (.obl): one file of numbered records, each a typed block of bytes (a
// bitmap, a sound or other data) stored plainly or in one of the library's compressed forms.
//
// File: an optional magic "iOBL", a 16-bit record count N (1 to 1024), with the magic a table
// of N 32-bit record offsets, then the records. Without the magic the records follow one
// another and are found by walking: each request steps forward from the nearest record whose
// offset is known and remembers every offset it passes, so requests in ascending order read
// every header once. The record layout and its forms are described in zObjRecord.
//
// getObject hands out a record's result block, allocated with zApp::malloc and owned by the
// caller. Bitmap blocks begin with a 16-bit skip count, the offset of their bitmap file image
// (below 2: the image starts at 0 and the count's bytes are its "BM"); sound blocks hold a
// 32-bit length, then the WAVE image. A failure while decoding one record leaves the others
// readable. User-interface thread only.
#include <cstdint>
#include <vector>

#include "zInputFile.h"

class zObjFile : public zInputFile {
public:
    enum zObjType { OBJ_NONE = 0, OBJ_BITMAP = 1, OBJ_SOUND = 2, OBJ_OTHER = 3 };

    // A relative name is looked up along the file search path.
    explicit zObjFile(const zString& path);
    zObjFile(zFSobject& base, zString& path);
    // The copy reads the same file through a stream of its own.
    zObjFile(const zObjFile& other);
    zObjFile& operator=(const zObjFile& other);
    ~zObjFile() override;

    int getNumObjects() const { return m_count; }
    // The kind of record i; OBJ_NONE when there is no such record or it cannot be reached.
    zObjType getType(int i);
    // The result block of record i and its kind and size; null with both 0 when there is no
    // such record, it cannot be reached or it is of no kind.
    void* getObject(int i, zObjType& type, int& size);

    // The kind a record's raw type stands for.
    static zObjType typeOf(short rawType);

private:
    void initFile();
    void reopen();
    // Positions the file at the start of record i; false when it cannot be reached.
    bool seekToItem(int i);

    // Start offset of each record; 0 where it is not known yet.
    std::vector<std::uint32_t> m_offsets;
    unsigned short m_count = 0;
    bool m_hasMagic = false;
};
