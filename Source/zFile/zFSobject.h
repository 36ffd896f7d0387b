#pragma once
// A parsed file-system path: a volume (a drive letter such as "C", or "\\server\share"), the
// directory nodes below it and the last node's name. Paths are read with '\' or '/' between
// nodes and rendered with '\'. A relative path is taken against a base directory, by default
// the application's directory.
#include <vector>

#include "zAlloc.h"
#include "zString.h"

class zFSdir;
class zFSdisk;

class zFSobject {
public:
    Z_ALLOCATOR

    zFSobject();
    // Copies the path; the parent, disk and full-path companions are built afresh.
    zFSobject(const zFSobject& other);
    // A relative path is taken against the application's directory.
    explicit zFSobject(const zString& path);
    // A relative path is taken against base when it is a directory, else against base's
    // parent directory. A path beginning with a separator starts at base's volume root.
    zFSobject(zFSobject& base, const zString& path);
    zFSobject& operator=(const zFSobject& other);
    virtual ~zFSobject();

    virtual bool isFile() const = 0;
    virtual bool isDir() const = 0;
    virtual bool isRoot() const = 0;

    const zString& getName() const { return m_name; }
    // "C:\games\slot\x.obl"; the root of drive C is "C:\".
    const zString& getFullPath();
    // The directory holding this object; null for a directory directly under its volume
    // (and for a volume root). Built once, owned by this object.
    zFSdir* getParent();
    zFSdisk* getDisk();
    zFSdir* getRootDir();

    // Whether the object is there as what it claims to be (directory or regular file).
    bool exists();

    bool wildCardMatch(const zString& pattern) const;
    // '?' is one character other than '.', '*' any run of characters; case is ignored; an
    // empty pattern matches everything and "*.*" every name.
    static bool wildCardMatch(const zString& name, const zString& pattern);
    // "X:\..." or "X:/..." (at least three characters), or "\\...".
    static bool isAbsolutePath(const zString& path);

    static const zString& getDriveSep();
    static const zString& getPathSep();
    static const zString& getTextEOL();

protected:
    // Drops the companions and derives the UNC flag from the volume.
    void init();
    void parseNodes(zFSdir* base, const zString& path, std::vector<zString>& nodes);
    void buildUpPath(std::vector<zString>& nodes);
    // Parses path against base (null: path must be absolute) into this object.
    void parse(zFSdir* base, const zString& path);

    // The directories a relative name is looked up in: the current state's file search path,
    // or the process's working directory while that path is empty.
    static std::vector<zFSdir> searchDirectories();

    bool m_unc = false;
    zString m_volume;
    zString m_dirPath;
    zString m_name;
    zFSdir* m_parent = nullptr;
    zFSdisk* m_disk = nullptr;
    zString* m_fullPath = nullptr;
};
