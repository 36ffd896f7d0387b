#pragma once
// Replacing a whole file so that a crash leaves the old file or the new one, never half of
// one, and setting a damaged file aside. Shared by the registry and the player file; seen by
// modules above the library. Paths are host paths.
#include <string>
#include <string_view>

namespace plat {

// The temporary file that replaceFile writes beside path: path + ".tmp" + the process id.
std::string replacementFileFor(const std::string& path);

// Writes bytes to the temporary beside path (mode 0600), syncs it, renames it over path and
// syncs the folder. On failure the old file stays as it was, the temporary is removed and the
// answer is false with the last error set (an errno value).
bool replaceFile(const std::string& path, std::string_view bytes);

// Renames path to path + ".bad", or ".bad.N" with the first N not taken, and answers the new
// name; empty (last error set) when it cannot be renamed.
std::string setFileAside(const std::string& path);

} // namespace plat
