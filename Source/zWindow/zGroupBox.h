#pragma once
// A framed, labelled group of controls (a button of the group-box style).
#include "zButton.h"

class zGroupBox : public zButton {
public:
    zGroupBox(zWindow* parent, int id);
    zGroupBox(zWindow* parent, int id, const zRect& bounds, const zString& text, bool visible);
};
