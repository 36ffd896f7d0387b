#pragma once
// A file-system path that can be opened as a C stream. zInputFile, zOutputFile and zIOFile
// share one zFile as a virtual base, so a zIOFile has one path and one stream.
#include <cstdio>
#include <vector>

#include "zFSobject.h"

class zFile : public zFSobject {
public:
    // The enumerations have a fixed width, so that a value outside them can be passed and is
    // refused rather than undefined.
    enum access : int { read = 1, write = 2, readWrite = 3 };
    // How opening for output treats a file that is already there.
    enum zOutputFlags : int { replace = 0, append = 1, createNew = 2 };
    enum zSeekPos : int { fromStart = 0, fromCurrent = 1, fromEnd = 2 };

    zFile();
    // Copies the path only; the copy is closed.
    zFile(const zFile& other);
    // A relative path is taken against the application's directory.
    explicit zFile(const zString& path);
    zFile(zFSobject& base, const zString& path);
    // Takes the path; this file is closed afterwards.
    zFile& operator=(const zFile& other);
    ~zFile() override;

    bool isFile() const override { return true; }
    bool isDir() const override { return false; }
    bool isRoot() const override { return false; }

    bool isOpen() const { return m_stream != nullptr; }
    bool close();
    long getCurrentPosition() const;
    bool seekFrom(long offset, zSeekPos origin);
    // Deletes the closed file.
    bool remove();
    // Gives the closed file another name in its own directory; never replaces a file.
    bool rename(const zString& newName);

protected:
    bool open(access a, bool binary, zOutputFlags flags);
    // The filter buffer of the file dialogs: for each "description|pattern" entry the two
    // texts, each ending in a zero byte, then one more zero byte. Allocated with zApp::malloc.
    void* transFilters(std::vector<zString>* filters);
    // Lets the user choose a file in the open (an existing file) or save dialog, starting in
    // dir (null: the application's directory) with defaultName, and takes its path. Raises
    // "No File selected" when none was chosen (value 0 when the user cancelled).
    void choose(zFSdir* dir, std::vector<zString>* filters, const zString* title,
                const zString* defaultName, bool save, bool confirmOverwrite);

    std::FILE* m_stream = nullptr;
};
