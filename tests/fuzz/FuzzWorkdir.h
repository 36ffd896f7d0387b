#pragma once
// A private folder for fuzz targets whose parser reads "slots/machines.bin" from the current
// directory. The target steps into it only for the call, so that the fuzzer's own relative
// paths (corpus, artifacts) keep working.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class FuzzWorkdir {
public:
    FuzzWorkdir() {
        char pattern[] = "/tmp/pellan-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path_ = pattern;
        mkdir((path_ + "/slots").c_str(), 0700);
    }
    ~FuzzWorkdir() {
        std::remove((path_ + "/slots/machines.bin").c_str());
        rmdir((path_ + "/slots").c_str());
        rmdir(path_.c_str());
    }
    FuzzWorkdir(const FuzzWorkdir&) = delete;
    FuzzWorkdir& operator=(const FuzzWorkdir&) = delete;

    void writeArchive(const void* data, std::size_t size) const {
        std::FILE* f = std::fopen((path_ + "/slots/machines.bin").c_str(), "wb");
        if (!f)
            std::abort();
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    // Runs fn with this folder as the current directory.
    template <typename Fn>
    void run(Fn fn) const {
        char old[PATH_MAX];
        if (!getcwd(old, sizeof old) || chdir(path_.c_str()) != 0)
            std::abort();
        fn();
        if (chdir(old) != 0)
            std::abort();
    }

private:
    std::string path_;
};
