#pragma once
// A scroll bar: a scroll-bar control (the platform's "scrollbar" class) or a window's own bar.
// It moves itself on the user's line and page steps and on a dropped thumb, then lets the
// parent know.
#include "zControl.h"

class zScrollBar : public zControl {
public:
    enum {
        LINEUP = 640,
        LINEDOWN = 641,
        PAGEUP = 642,
        PAGEDOWN = 643,
        THUMBPOSITION = 644,
        THUMBTRACK = 645,
        ENDSCROLL = 646,
    };
    // The bar codes: a window's own bars, and a control.
    enum { BAR_HORZ = 0, BAR_VERT = 1, BAR_CONTROL = 2 };

    zScrollBar(zWindow* parent, int id);
    zScrollBar(zWindow* parent, const zRect& bounds, bool horizontal, int id, bool visible,
               bool alignEnd, bool clientEdge);
    // The parent window's own bar (no control of its own), given to the parent's setScroller,
    // which deletes it when it is replaced or the parent goes.
    zScrollBar(zWindow* parent, bool horizontal);

    int getScrollPos();
    void setScrollPos(int pos, bool redraw);
    int getTrackPosition();
    int getMin();
    int getMax();
    void setMinMax(int min, int max, bool redraw);
    int getPage();
    void setPage(int page, bool redraw);
    // Disables the bar when its range leaves nothing to scroll.
    void disable(bool redraw);
    void enableArrows(bool first, bool second);
    void setVisible(bool visible);
    bool isHorizontal() const { return m_horizontal; }
    bool isControl() const { return m_barCode == BAR_CONTROL; }

    bool onNotifyParent(int code) override;

    // Turns a scroll code into the library's; bar becomes the control's wrapper. True when the
    // notification is dealt with.
    static bool convertScrollBar(zScrollBar*& bar, int& code, SYSTEM_INFO_STRUCT* control);

private:
    bool m_horizontal = false;
    int m_barCode = BAR_CONTROL;
    SYSTEM_INFO_STRUCT* m_barOwner = nullptr;
};
