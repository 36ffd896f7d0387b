#pragma once
// The non-client area: frame, caption with its buttons, menu bar and the window's own scroll
// bars, laid out from the one set of frame metrics (Metric, frameInsets), drawn by the layer,
// and hit tested and clicked.
#include "wm/wm.h"

namespace plat::wm {

// The parts of a window's non-client area, in the window's own coordinates (its top left is
// (0, 0)). A part the window lacks is empty.
struct NcLayout {
    int border = 0; // the frame's thickness on each side
    Rect caption;
    Rect sysBox;
    Rect closeBox;
    Rect maxBox;
    Rect minBox;
    Rect menuBar;
    Rect client;
    Rect vScroll;
    Rect hScroll;
    Rect sizeBox; // the corner between two scroll bars
};
NcLayout ncLayout(const WindowRec* r);

// Draws the window's non-client area as it stands (active or not, pressed button, tracked
// menu item).
void paintNonClient(WindowRec* r);
// The frame changed (menu bar, scroll bars, style): the window is drawn again and hears of
// its new client size.
void frameChanged(WindowRec* r);

LResult ncHitTest(WindowRec* r, Point screen);
// Default handling of NcLButtonDown: caption buttons, menus and scroll bars follow the mouse
// until the button goes up. Answers whether it dealt with the press.
bool ncButtonDown(WindowRec* r, LResult hit, Point screen);
// A press on one of the window's own scroll bars: tracks it until the button goes up.
void trackScrollBarOf(WindowRec* r, bool vertical, Point screen);

} // namespace plat::wm
