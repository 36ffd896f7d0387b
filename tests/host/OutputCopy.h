#pragma once
// A copy of the build's output folder (program, plug-in, libraries, data tree) in which one file
// is left out or replaced, for starts on missing or damaged data. Most files are links; the
// program and the plug-in are copied, because each finds its folder by its own file's name and
// the loader names a linked module by the file it links to.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GameHost.h"

inline std::string copyOutput(const std::filesystem::path& out, const std::filesystem::path& copy,
                              const std::string& changed,
                              const std::optional<std::string>& bytes = std::nullopt) {
    namespace fs = std::filesystem;
    fs::create_directories(copy);
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const fs::path rel = fs::relative(entry.path(), out);
        if (entry.is_directory()) {
            fs::create_directories(copy / rel);
            continue;
        }
        if (rel == changed) {
            if (bytes)
                std::ofstream(copy / rel, std::ios::binary) << *bytes;
            continue;
        }
        if (rel == GameHost::kPluginFile || rel == "tavrin-slots")
            fs::copy_file(entry.path(), copy / rel);
        else
            fs::create_symlink(entry.path(), copy / rel);
    }
    return copy.string();
}
