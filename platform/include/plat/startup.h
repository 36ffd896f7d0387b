#pragma once
// Choosing the backend when a program starts.
//
// The command-line option "--backend=sdl" or "--backend=headless" wins over the environment
// variable TAVRIN_BACKEND (same values). Without either, the windowed backend is used when a
// display can be opened, and the headless one (on the real clock) otherwise, with a message
// saying why.
#include <memory>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/sdl.h"

namespace plat {

enum class BackendRequest { Default, Sdl, Headless, Invalid };

// Reads the request from the arguments (argv[0] excluded) and the variable's value (null
// when unset). The option is removed from args, so the program never sees it; an unknown
// value gives Invalid, with the offending text in bad.
BackendRequest readBackendRequest(std::vector<std::string>& args, const char* envValue,
                                  std::string& bad);

struct BackendChoice {
    std::unique_ptr<Backend> backend; // null when the requested backend cannot run
    bool windowed = false;
    std::string message; // why the choice fell as it did; empty when nothing needs saying
};

BackendChoice chooseBackend(BackendRequest request, const SdlOptions& options);

// Both steps on a program's own argc/argv (the option is taken out of argv).
BackendChoice chooseBackend(int& argc, char** argv, const SdlOptions& options);

} // namespace plat
