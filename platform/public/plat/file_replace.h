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

// Removes the temporaries that replaceFile left beside path in processes that are gone (killed
// amid a write) and answers how many went. Call it before this process first writes path: a
// temporary named after this process is then a dead one's whose id was reused. A temporary of
// another live process is its write in progress and stays.
int removeStaleReplacements(const std::string& path);

// Renames path to path + ".bad", or ".bad.N" with the first N not taken, and answers the new
// name; empty (last error set) when it cannot be renamed.
std::string setFileAside(const std::string& path);

} // namespace plat
