/*
 * Decides which backend the program runs on and opens it. The request comes from the command line
 * or, failing that, from the environment; it is then turned into a backend, with a message for the
 * user where something went wrong. The overload taking argc and argv joins the two steps and
 * removes the option from the program's arguments.
 */
#include "plat/startup.h"

#include <cstdlib>
#include <cstring>

#include "plat/headless.h"

namespace plat {

namespace {

constexpr const char* optionPrefix = "--backend=";

BackendRequest parseName(const std::string& name) {
    if (name == "sdl")
        return BackendRequest::Sdl;
    if (name == "headless")
        return BackendRequest::Headless;
    return BackendRequest::Invalid;
}

} // namespace

BackendRequest readBackendRequest(std::vector<std::string>& args, const char* envValue,
                                  std::string& bad) {
    BackendRequest request = BackendRequest::Default;
    bool fromCommandLine = false;
    for (auto it = args.begin(); it != args.end();) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (it->rfind(optionPrefix, 0) == 0) {
            std::string name = it->substr(std::strlen(optionPrefix));
            // The last option counts, as with most programs' options.
            request = parseName(name);
            fromCommandLine = true;
            if (request == BackendRequest::Invalid)
                bad = *it;
            else
                bad.clear();
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    // Any backend option on the command line, even an invalid one, keeps the variable from being
    // read. An empty variable counts as unset.
    if (!fromCommandLine && envValue && *envValue) {
        request = parseName(envValue);
        if (request == BackendRequest::Invalid)
            bad = std::string("TAVRIN_BACKEND=") + envValue;
    }
    return request;
}

// A null backend means the program cannot go on: the request was invalid, or SDL was asked for by
// name and failed. Default falls back to headless instead, so a message can also come with a
// working backend.
BackendChoice chooseBackend(BackendRequest request, const SdlOptions& options) {
    BackendChoice choice;
    switch (request) {
    case BackendRequest::Invalid:
        choice.message = "Unknown backend: use --backend=sdl or --backend=headless.";
        return choice;
    case BackendRequest::Headless:
        break;
    case BackendRequest::Sdl:
    case BackendRequest::Default: {
        std::string error;
        choice.backend = openSdlBackend(options, error);
        if (choice.backend) {
            choice.windowed = true;
            return choice;
        }
        if (request == BackendRequest::Sdl) {
            choice.message = "The window cannot be opened: " + error;
            return choice;
        }
        choice.message =
            "No window can be opened (" + error + "); running headless, without a window.";
        break;
    }
    }
    auto headless = std::make_unique<HeadlessBackend>(HeadlessBackend::ClockMode::Real);
    headless->setScreen(options.screen);
    choice.backend = std::move(headless);
    return choice;
}

BackendChoice chooseBackend(int& argc, char** argv, const SdlOptions& options) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::string bad;
    BackendRequest request = readBackendRequest(args, std::getenv("TAVRIN_BACKEND"), bad);
    // Take the option out of argv in place: keep the order of what remains.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], optionPrefix, std::strlen(optionPrefix)) != 0)
            argv[out++] = argv[i];
    }
    // With prog --backend=sdl a b, out ends at 3: argv holds prog, a, b, and the freed slot
    // argv[3] becomes null, so argv[argc] is null again.
    for (int i = out; i < argc; ++i)
        argv[i] = nullptr;
    argc = out;
    BackendChoice choice = chooseBackend(request, options);
    // Replaces the general message with one quoting the rejected setting, which only this overload
    // knows.
    if (request == BackendRequest::Invalid)
        choice.message =
            "Unknown backend \"" + bad + "\": use --backend=sdl or --backend=headless.";
    return choice;
}

} // namespace plat
