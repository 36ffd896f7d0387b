#pragma once
// The plug-in's own module: made when the plug-in is loaded, deleted when it is unloaded.
// Resources of the game (strings, menus, accelerators, icon, tile) are looked up in it.
class zModule;

// Null while the plug-in's module is not there (before attach, after detach, or in a program
// that links the game without loading it as a plug-in).
zModule* gameModule();
void setGameModule(zModule* module);
