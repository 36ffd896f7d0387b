// The registry file reader on arbitrary bytes.
//
// Whatever it accepts, writing it out and reading that again must give the same file; whatever
// it refuses leaves no data behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plat/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    plat::RegData parsed;
    if (!plat::parseRegistry(bytes, parsed)) {
        if (!parsed.keys.empty())
            std::abort();
        return 0;
    }
    const std::string written = plat::formatRegistry(parsed);
    plat::RegData again;
    if (!plat::parseRegistry(written, again) || plat::formatRegistry(again) != written)
        std::abort();
    // Every key's levels above it exist too, and lookups by folded names find the entries.
    for (const auto& [folded, key] : again.keys) {
        if (folded != plat::foldName(key.path))
            std::abort();
        std::size_t cut = key.path.rfind('\\');
        if (!key.path.empty() && !again.keys.count(plat::foldName(
                                     cut == std::string::npos ? "" : key.path.substr(0, cut))))
            std::abort();
        for (const auto& [name, named] : key.values) {
            if (name != plat::foldName(named.name))
                std::abort();
        }
    }
    return 0;
}
