#pragma once
// A file opened for reading. A relative name is looked up along the file search path.
#include <cstdint>

#include "zFile.h"

class zInputFile : public virtual zFile {
public:
    zInputFile(zFSobject& base, const zString& path);
    explicit zInputFile(zFile& file);
    zInputFile(const zInputFile& other);
    // An absolute path is taken as it stands; a relative one is the first that exists along
    // the file search path, or the first tried when none does.
    explicit zInputFile(const zString& path);
    // Lets the user choose an existing file in the open dialog, starting in dir (null: the
    // application's directory) with defaultName; filters are "description|pattern" entries
    // (null or empty: every file). Raises "No File selected" when none was chosen.
    zInputFile(zFSdir* dir, std::vector<zString>* filters, const zString* title,
               const zString* defaultName);

    bool OpenFile(bool binary);

    // Each reads up to count items of 1, 2 or 4 bytes and answers how many whole items came.
    int readBytes(void* buffer, int count) const;
    int readWords(unsigned short* buffer, int count) const;
    int readLongs(std::uint32_t* buffer, int count) const;
    // The next line without its "\n", at most 1023 characters (a longer line comes in
    // pieces); empty at the end of the file.
    zString readLine();
    // True when closed; otherwise whether a read has met the end.
    bool atEOF() const;
    // The size in bytes; a closed file is opened and closed again to measure it. 0 when it
    // cannot be measured.
    unsigned long getFileSize();

protected:
    zInputFile();
};
