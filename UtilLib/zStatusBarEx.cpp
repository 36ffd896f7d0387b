/*
 * Builds a status bar from two static controls side by side and changes their text by pane number.
 * The constructor gives each control an id, and setText looks the control up by that id, so no
 * pointers to the panes are kept.
 */
#include "zStatusBarEx.h"

#include "zControl.h"
#include "zError.h"
#include "zStatic.h"

zStatusBarEx::zStatusBarEx(zWindow* parent, const zRect& bounds) : zWindow(parent, bounds, false) {
    const int w = bounds.width();
    const int h = bounds.height();
    // The statics are this window's children; the window deletes them with itself.
    new zStatic(this, zRect(0, 0, w / 2, h), zStatic::SS_LEFT, kFirstPaneId, zString(""), true,
                zStatic::BORDER_STATICEDGE);
    // Starts where the first pane ends; with a width of 101 the panes are 50 and 51 wide.
    new zStatic(this, zRect(w / 2, 0, w, h), zStatic::SS_RIGHT, kSecondPaneId, zString(""), true,
                zStatic::BORDER_STATICEDGE);
    setVisible(true);
}

void zStatusBarEx::setText(int pane, const zString& text) {
    int id = 0;
    zString shown;
    if (pane == 0) {
        id = kFirstPaneId;
        // The added blank keeps the text off the outer edge, on the left here and on the right for
        // pane 1.
        shown = zString(" ") + text;
    } else if (pane == 1) {
        id = kSecondPaneId;
        shown = text + zString(" ");
    } else {
        throw zError("Illegal pane id: use 0 for the first pane and 1 for the second", 0, __FILE__,
                     __LINE__);
    }
    if (zControl* control = getControl(id))
        control->setText(shown);
}
