#pragma once
// A two-pane status bar: a child window holding one static text per pane (ids 1 and 2). The
// first pane's text stands one blank in from the left, the second's one blank in from the
// right.
#include "zWindow.h"

class zStatusBarEx : public zWindow {
public:
    static constexpr int kFirstPaneId = 1;
    static constexpr int kSecondPaneId = 2;

    // The bar across bounds of parent's client area, the two panes side by side.
    zStatusBarEx(zWindow* parent, const zRect& bounds);

    // Pane 0 or 1; any other pane throws zError.
    void setText(int pane, const zString& text);
    // Pane 0.
    void setText(const zString& text) { setText(0, text); }
};
