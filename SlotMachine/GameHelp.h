#pragma once
// The game's help: topic n of the default help file belongs to machine n (1..50); any other
// id opens the contents. Shown for the application's main window. User-interface thread only.
void openGameHelp(int id);
