/*
 * Both constructors only forward to zButton, and the one with bounds adds BS_GROUPBOX.
 */
#include "zGroupBox.h"

zGroupBox::zGroupBox(zWindow* parent, int id) : zButton(parent, id) {}

zGroupBox::zGroupBox(zWindow* parent, int id, const zRect& bounds, const zString& text,
                     bool visible)
    : zButton(parent, bounds, BS_GROUPBOX, id, text, visible, false) {}
