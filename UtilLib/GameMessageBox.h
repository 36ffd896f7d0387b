#pragma once
// The game's message boxes, chosen by flags: 0x01 an OK box, 0x04 or 0x08 a Yes/No box;
// 0x10, 0x20, 0x40 and 0x80 pick the stop, exclamation, information and question icon (the
// lowest set bit wins); 0x02 adds Cancel, 0x100 a Help button; 0x400 makes the second button
// the default (Cancel of an OK box, No of a Yes/No box), 0x800 makes Cancel the default of a
// Yes/No box. Without 0x01 or 0x0C nothing is shown and the answer is OK (1).
#include "zMsgBox.h"
#include "zString.h"

zMsgBox::MBRESULT showMessageBox(const zString& text, const zString& title, unsigned flags);
