#include "SdlModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "plat/module.h"

namespace plat {

namespace sdl {

namespace {

// Any address inside the library tells which file it was loaded from.
const char libraryAnchor = 0;

} // namespace

std::string modulePath() {
    std::string library;
    if (!moduleFileName(moduleOf(&libraryAnchor), library))
        return PLAT_SDL_MODULE;
    return std::filesystem::path(library).replace_filename(PLAT_SDL_MODULE).string();
}

std::unique_ptr<Backend> openBackendFrom(const std::string& path, const SdlOptions& options,
                                         std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "the windowed backend's module " + path + " is missing";
        return nullptr;
    }
    // Never freed once its entry has run: the backend's code and SDL's own state stay with it.
    Module module = loadModule(path);
    if (!module) {
        // The loader's own words name what is wrong (a library SDL needs, for one).
        const char* why = dlerror();
        error = "the windowed backend's module cannot be loaded (" +
                std::string(why ? why : path.c_str()) + ")";
        return nullptr;
    }
    auto open = reinterpret_cast<OpenEntry>(moduleSymbol(module, openEntryName));
    if (!open) {
        freeModule(module);
        error = path + " is not the windowed backend's module";
        return nullptr;
    }
    return std::unique_ptr<Backend>(open(options, error));
}

} // namespace sdl

std::unique_ptr<Backend> openSdlBackend(const SdlOptions& options, std::string& error) {
#ifdef PELLAN_HAVE_SDL
    return sdl::openBackendFrom(sdl::modulePath(), options, error);
#else
    (void)options;
    error = "this build has no windowed backend";
    return nullptr;
#endif
}

} // namespace plat
