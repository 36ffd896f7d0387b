// The host program: creates the application object, loads the game plug-in beside it and runs
// the message loop. The window system and the game are not built yet, so for now it says so.
#include <cstdio>

int main() {
    std::puts("Tavrin Slots: the game itself is not built yet; only the class library exists.");
    return 0;
}
