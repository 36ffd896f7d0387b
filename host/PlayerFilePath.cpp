/*
 * Settles from the environment where the player file goes, and makes its folder before a write.
 */
#include "PlayerFilePath.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

std::string playerFilePath() {
    if (const char* dir = std::getenv("TAVRIN_CONFIG_DIR"); dir && dir[0])
        return std::string(dir) + "/players.dat";
    // A relative path here, or in HOME below, is passed over; TAVRIN_CONFIG_DIR is taken as it
    // stands.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/tavrin-slots/players.dat";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share/tavrin-slots/players.dat";
    return {};
}

bool makePlayerFolder(const std::string& filePath) {
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    // A bare file name has no parent part: it lies in the current folder, and nothing needs
    // making.
    if (folder.empty())
        return true;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::create_directories(folder.parent_path(), ec);
    // The players' money is nobody else's business.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
