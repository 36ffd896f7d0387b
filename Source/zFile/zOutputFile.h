#pragma once
// A file opened for writing.
#include <cstdint>

#include "zFile.h"

class zOutputFile : public virtual zFile {
public:
    zOutputFile(zFSobject& base, const zString& path);
    zOutputFile(const zOutputFile& other);
    // A relative path is taken against the application's directory.
    explicit zOutputFile(const zString& path);
    // Lets the user choose a name to save to in the save dialog, starting in dir (null: the
    // application's directory) with defaultName, asking before an existing file is chosen
    // when confirmOverwrite is set; filters as zInputFile's. Raises "No File selected" when
    // none was chosen.
    zOutputFile(zFSdir* dir, bool confirmOverwrite, std::vector<zString>* filters,
                const zString* title, const zString* defaultName);

    bool OpenFile(bool binary, zOutputFlags flags);

    // Each writes count items of 1, 2 or 4 bytes and answers how many were written.
    int writeBytes(const void* data, int count) const;
    int writeWords(const unsigned short* data, int count) const;
    int writeLongs(const std::uint32_t* data, int count) const;
    // The text and one "\n".
    bool writeLine(const zString& text) const;

protected:
    zOutputFile();
};
