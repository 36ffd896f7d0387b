#pragma once
// Push buttons, check boxes and radio buttons (the platform's "button" class).
#include "zControl.h"

class zButton : public zControl {
public:
    enum BUTTON_STYLE : int {
        BS_PUSHBUTTON = 1,
        BS_DEFPUSHBUTTON = 2,
        BS_CHECKBOX = 3,
        BS_AUTOCHECKBOX = 4,
        BS_RADIOBUTTON = 5,
        BS_AUTORADIOBUTTON = 6,
        BS_OWNERDRAW = 7,
        BS_GROUPBOX = 99,
    };
    enum CHECK_STATE : int { UNCHECKED = 0, CHECKED = 1, INDETERMINATE = 2 };
    // The library's notification codes.
    enum { CLICKED = 16, DOUBLECLICKED = 17 };

    // The dialog item with that id.
    zButton(zWindow* parent, int id);
    zButton(zWindow* parent, const zRect& bounds, BUTTON_STYLE style, int id, const zString& text,
            bool visible, bool tabStop);

    void setCheck(CHECK_STATE state);
    void setCheck(bool checked);
    CHECK_STATE getCheck();
    bool isChecked();
    void setHilite(bool on);
    bool getHilite();
    // Checks this button and unchecks the parent's other buttons with ids in [first, last].
    void radioCheck(int first, int last);
    BUTTON_STYLE getStyle();

    // Turns a button's notification code into the library's; true when the notification is
    // dealt with (dropped, or taken by the wrapper).
    static bool convertButton(int& code, SYSTEM_INFO_STRUCT* control);
};
