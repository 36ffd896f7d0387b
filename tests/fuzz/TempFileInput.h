#pragma once
// A private file that fuzz targets of file readers write each input to; its library path is
// what the reader under test opens.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "plat/fs.h"

class TempFileInput {
public:
    explicit TempFileInput(const char* suffix) {
        std::string pattern = std::string("/tmp/pellan-fuzz-XXXXXX") + suffix;
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
        if (fd < 0)
            std::abort();
        close(fd);
        host_ = name.data();
        library_ = plat::libraryPath(host_);
    }
    ~TempFileInput() { std::remove(host_.c_str()); }
    TempFileInput(const TempFileInput&) = delete;
    TempFileInput& operator=(const TempFileInput&) = delete;

    void write(const void* data, std::size_t size) const {
        std::FILE* f = std::fopen(host_.c_str(), "wb");
        if (!f)
            std::abort();
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::string& libraryPath() const { return library_; }

private:
    std::string host_;
    std::string library_;
};
