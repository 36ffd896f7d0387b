// The host program: creates the application object, loads the game plug-in beside it and runs
// the message loop. The game's main window and cabinet are not built yet, so for now it checks
// its arguments and says so.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "plat/startup.h"

int main(int argc, char** argv) {
    CommandLine cl(argc, argv, {"[--backend=sdl|headless]"},
                   "TAVRIN_BACKEND=sdl|headless chooses too; the option wins.\n");
    return cl.run([](const CommandLine& cl) {
        std::vector<std::string> args = cl.args();
        std::string bad;
        plat::BackendRequest request =
            plat::readBackendRequest(args, std::getenv("TAVRIN_BACKEND"), bad);
        if (request == plat::BackendRequest::Invalid)
            throw UsageError("unknown backend '" + bad + "'");
        if (!args.empty())
            throw UsageError("unknown argument '" + args.front() + "'");
        std::puts("Tavrin Slots: the game's window and cabinet are not built yet; there is "
                  "nothing to play.");
        return 0;
    });
}
