// Loads the libraries named on its command line and exits: run with none, it is a program
// that loads only the C++ runtime, the reference for the cost of loading the game's
// libraries (bench/load_speed.sh).
#include <dlfcn.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string loaded; // keeps the C++ runtime in use, as every program of the game does
    for (int i = 1; i < argc; ++i) {
        if (!dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL)) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
        loaded += argv[i];
    }
    return loaded.size() > 1000000 ? 1 : 0;
}
