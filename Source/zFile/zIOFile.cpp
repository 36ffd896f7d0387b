/*
 * Builds the shared zFile base directly, since the most derived class constructs a virtual base,
 * and opens it for reading and writing together.
 */
#include "zIOFile.h"

#include "zError.h"

zIOFile::zIOFile(zFSobject& base, const zString& path) : zFile(base, path) {}

zIOFile::zIOFile(const zString& path) : zFile(path) {}

zIOFile::zIOFile(const zIOFile& other) : zFile(other), zInputFile(), zOutputFile() {}

bool zIOFile::OpenFile(bool binary) {
    if (m_stream)
        throw zError(zString("Attempt to open already opened file"), 0, __FILE__, __LINE__);
    return open(readWrite, binary, replace);
}
