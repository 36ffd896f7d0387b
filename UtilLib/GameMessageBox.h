#pragma once
// A message box chosen by flags, as the game's dialogs and commands ask for one:
//   0x01 an OK box; 0x04 or 0x08 a Yes/No box (with both kinds set, the Yes/No box: the
//        player keeps the way to decline);
//   0x02 adds Cancel, 0x100 a Help button;
//   0x10, 0x20, 0x40, 0x80 the stop, exclamation, information or question icon (the lowest
//        set bit wins; none: no icon);
//   0x400 makes Cancel the OK box's default, No the Yes/No box's; 0x800 makes Cancel the Yes/No
//        box's default (0x400 wins when both are set).
// Answers the zMsgBox result of the button pressed; with neither box kind set nothing is shown
// and the answer is 1 (OK).
#include "zString.h"

int showMessageBox(const zString& text, const zString& title, unsigned flags);
