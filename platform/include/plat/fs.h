#pragma once
// Files, directories and drives in the library's terms.
//
// The library speaks drive-letter paths ("C:\games\slot\x.obl", '\' or '/' between nodes).
// Here drive C is the host's root "/" and is the only mounted drive. A node that is missing
// under its exact name is looked up without regard to case, so data written on a system that
// ignores case is still found; a new last node is kept as given.
//
// Every call that fails leaves an errno value as the platform's last error (plat/error.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// The host path for a library path: "C:\a\b" -> "/a/b" with case-insensitive lookup of the
// nodes. A path without a drive is taken relative to the process's working directory, one
// beginning with a single separator from the root. Another drive letter or a UNC path
// ("\\server\share") has no host path: the answer is false (last error ENOENT).
bool hostPath(const std::string& libraryPath, std::string& out);

// The library path for a host path: "/a/b" -> "C:\a\b". A relative host path is taken
// against the working directory first.
std::string libraryPath(const std::string& hostPath);

// The process's working directory as a library path ("C:\home\user").
std::string currentDirectory();

struct FileStatus {
    // What the path leads to (links followed)...
    bool isDirectory = false;
    bool isRegular = false;
    // ...and whether the last node is itself a symbolic link.
    bool isLink = false;
    std::uint64_t size = 0;
};

// The status of a file or directory; false when it cannot be had (missing, no access).
bool fileStatus(const std::string& path, FileStatus& status);

bool makeDirectory(const std::string& path);
// Removes an empty directory.
bool removeDirectory(const std::string& path);
bool removeFile(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);

// Opens a file with a C run-time mode: "r", "w" or "a", optionally "+", then "b" (binary) or
// "t" (text; the default when neither is given). Reading a text stream turns each "\r\n"
// into "\n"; writing writes the bytes unchanged. Null when the file cannot be opened.
std::FILE* openFile(const std::string& path, const char* mode);

struct DirEntry {
    std::string name;
    bool isDirectory = false;
};

// Lists the directory part of search ("C:\data\*.obl": the directory "C:\data" with the pattern
// "*.obl") keeping the names that match the pattern by wildCardMatch. "." and ".." are
// reported like any entry, except in the root, which has neither; entries come "." and ".."
// first, then by name. False when the directory cannot be read; an empty list is no failure.
bool findFiles(const std::string& search, std::vector<DirEntry>& entries);

// The library's wild-card rule: '?' stands for one character other than '.', '*' for any run
// of characters, letters compare without regard to case, and the empty pattern matches
// everything. A trailing "." or ".*" may match nothing, so "*.*" matches every name,
// "readme" included.
bool wildCardMatch(const std::string& name, const std::string& pattern);

// Drive kinds; the numbers are the conventional ones.
enum class DriveType : unsigned {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// The kind of the drive whose root is given ("C:\"; "C:" or "C:/" too).
DriveType driveType(const std::string& root);

// One bit per mounted drive, bit 0 for A.
std::uint32_t logicalDrives();

} // namespace plat
