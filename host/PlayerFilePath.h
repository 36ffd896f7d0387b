#pragma once
// Where the player file lives: "players.dat" in TAVRIN_CONFIG_DIR when that is set (it moves
// the registry too), else in "tavrin-slots" under $XDG_DATA_HOME, else under
// ~/.local/share. Empty when no location can be found.
#include <string>

std::string playerFilePath();

// Makes the file's folder (and the folders above it) when missing, the last one 0700.
bool makePlayerFolder(const std::string& filePath);
