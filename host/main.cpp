// The host program: chooses the backend, then runs the game plug-in beside it through
// GameHost (start-up checks, the one-game-at-a-time rule, the player file, the loop).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "GameHost.h"
#include "plat/backend.h"
#include "plat/instance.h"
#include "plat/startup.h"

namespace {

// The folder the program's file is in: the plug-in, the libraries and the data are there.
std::string programFolder(const char* argv0) {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : argv0;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl(argc, argv, {"[--backend=sdl|headless] [--seed=N]"},
                   "TAVRIN_BACKEND=sdl|headless chooses too; the option wins.\n"
                   "--seed=N (0 to 4294967295) replaces the clock as the seed of the game's "
                   "random generator.\n");
    const std::string folder = programFolder(argv[0]);
    return cl.run([&folder](const CommandLine& cl) {
        std::vector<std::string> args = cl.args();
        std::string bad;
        plat::BackendRequest request =
            plat::readBackendRequest(args, std::getenv("TAVRIN_BACKEND"), bad);
        if (request == plat::BackendRequest::Invalid)
            throw UsageError("unknown backend '" + bad + "'");
        GameHost::Options options;
        options.folder = folder;
        for (const std::string& a : args) {
            const std::string seedOption = "--seed=";
            if (a.rfind(seedOption, 0) == 0) {
                options.seed = static_cast<std::uint32_t>(
                    CommandLine::number(a.substr(seedOption.size()), 0, 4294967295LL, "seeds"));
                options.haveSeed = true;
            } else {
                throw UsageError("unknown argument '" + a + "'");
            }
        }

        // A game already running is asked to come forward before this start opens a window of
        // its own, which would flash on the desktop and take the focus from it. (Two starts at
        // once both pass here; the game's own check at its start still stops the second.)
        {
            const plat::InstanceClaim running(GameHost::kAppName);
            if (running.otherRunning()) {
                running.askHolderToActivate();
                return 0;
            }
        }

        plat::SdlOptions sdl;
        sdl.title = GameHost::kAppName;
        plat::BackendChoice choice = plat::chooseBackend(request, sdl);
        if (!choice.message.empty())
            std::fprintf(stderr, "%s: %s\n", cl.program().c_str(), choice.message.c_str());
        if (!choice.backend)
            return 1;
        plat::installBackend(choice.backend.get());
        options.windowed = choice.windowed;
        int code;
        {
            GameHost host(options);
            code = host.start();
            if (code < 0)
                code = host.run();
        }
        plat::installBackend(nullptr);
        return code;
    });
}
