#pragma once
// A file opened for reading and writing through one stream.
#include "zInputFile.h"
#include "zOutputFile.h"

class zIOFile : public zInputFile, public zOutputFile {
public:
    zIOFile(zFSobject& base, const zString& path);
    // A relative path is taken against the application's directory.
    explicit zIOFile(const zString& path);
    zIOFile(const zIOFile& other);

    // Opens an existing file for update without truncating it, or creates it.
    bool OpenFile(bool binary);
};
