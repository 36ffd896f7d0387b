#pragma once
// The windowed backend lives in a module of its own beside the library, so that only a
// program that opens a window loads SDL and the libraries it stands on; tests and tools never
// do. The library loads the module when the backend is chosen and keeps it loaded for the rest
// of the process, since the backend's code is there.
#include <memory>
#include <string>

#include "plat/sdl.h"

namespace plat::sdl {

// The module's one entry: opens the window; null, with the reason in error, when it cannot.
// The caller owns the backend.
using OpenEntry = Backend* (*)(const SdlOptions& options, std::string& error);
inline constexpr const char* openEntryName = "pellanSdlOpenBackend";

// Where the module is: the library's own folder.
std::string modulePath();

// Loads the module at path and opens the backend through its entry. Null, with the reason in
// error, when the module is missing, cannot be loaded, has no entry, or the window cannot be
// opened.
std::unique_ptr<Backend> openBackendFrom(const std::string& path, const SdlOptions& options,
                                         std::string& error);

} // namespace plat::sdl

extern "C" plat::Backend* pellanSdlOpenBackend(const plat::SdlOptions& options, std::string& error);
