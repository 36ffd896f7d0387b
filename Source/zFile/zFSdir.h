#pragma once
// A directory: listing, creation with its parents, removal.
#include <vector>

#include "zFSobject.h"

class zFile;
class zFSdisk;

class zFSdir : public zFSobject {
public:
    zFSdir();
    // An absolute path is taken as it stands. A relative one is tried against each directory
    // of the file search path in turn: the first that exists is taken, else the first tried.
    explicit zFSdir(const zString& path);
    zFSdir(const zFSdir& other);
    zFSdir(zFSobject& base, const zString& path);
    // The directory that holds file.
    explicit zFSdir(zFile* file);
    // The root of disk.
    explicit zFSdir(zFSdisk* disk);
    zFSdir& operator=(const zFSdir& other);

    bool isFile() const override { return false; }
    bool isDir() const override { return true; }
    // True for a directory directly under its volume, and for the volume root.
    bool isRoot() const override { return m_dirPath.empty(); }

    // The entries matching pattern ("*.*" when null or empty), "." and ".." included when the
    // platform reports them. Release the vector with destroyContentsVector.
    std::vector<zFSobject*>* getContents(const zString* pattern);
    static void destroyContentsVector(std::vector<zFSobject*>* contents);

    // Makes the directory and any missing parents; true when it exists afterwards.
    bool createIfNeeded();
    // Removes the directory; with recursive, everything in it first. A missing directory
    // counts as removed.
    bool removeDir(bool recursive);
};
