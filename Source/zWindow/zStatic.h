/*
 * Declares a label control that is either attached by its id or created with a style and border,
 * and whose clicks arrive through convertStatic.
 */
#pragma once
// Text labels (the platform's "static" class).
#include "zControl.h"

class zStatic : public zControl {
public:
    enum STATIC_STYLE : int {
        SS_LEFT = 1,
        SS_CENTER = 2,
        SS_RIGHT = 3,
        SS_SIMPLE = 4,
        SS_OWNERDRAW = 5
    };
    // The border argument's bits.
    enum { BORDER_CLIENTEDGE = 1, BORDER_WINDOWEDGE = 2, BORDER_STATICEDGE = 4, CENTER_IMAGE = 8 };
    enum { CLICKED = 128, DOUBLECLICKED = 129 };

    zStatic(zWindow* parent, int id);
    zStatic(zWindow* parent, const zRect& bounds, STATIC_STYLE style, int id, const zString& text,
            bool visible, int border);

    // Answers 0, no member of the enum, for a type not listed there.
    STATIC_STYLE getStyle();

    static bool convertStatic(int& code, SYSTEM_INFO_STRUCT* control);
};
