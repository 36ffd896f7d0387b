// The host program: creates the application object, loads the game plug-in beside it and runs
// the message loop. The game's main window and cabinet are not built yet, so for now it says so.
#include <cstdio>

int main() {
    std::puts(
        "Tavrin Slots: the game's window and cabinet are not built yet; there is nothing to play.");
    return 0;
}
