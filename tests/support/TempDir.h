#pragma once
// A temporary folder that lives as long as the object and is removed with all it holds.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of a name inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to a file inside the folder (creating folders on the way) and answers its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file inside the folder; empty when missing.
    std::string read(const std::string& name) const;

private:
    std::string path_;
};
