#pragma once
// The colour mode the whole game draws in: 8 (a palettized display) or 15 (RGB555). The
// plug-in's entry chooses it from the display once; it is 15 until then.
int gameColorMode();
void setGameColorMode(int mode);
