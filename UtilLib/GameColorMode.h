#pragma once
// The colour mode the whole game draws in: 8 (a palettized display) or 15 (RGB555). The
// plug-in's entry chooses it from the display once; it is 15 until then.
#include "zString.h"

int gameColorMode();
void setGameColorMode(int mode);

// Where a data file of the current colour mode lives: "slots/8bit/<name>" in mode 8,
// "slots/16bit/<name>" otherwise. Palette, common libraries and machine libraries all come
// from the tree of the mode the game draws in.
zString dataFilePath(const char* name);
