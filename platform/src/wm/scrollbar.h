#pragma once
// One scroll bar's geometry, painting and mouse tracking, for a window's own bars and for the
// scroll-bar control alike. Nothing here knows which of the two it serves: the caller gives
// the bar's rectangle and state and hears of the user's actions through a callback.
#include <functional>

#include "plat/gdi.h"
#include "plat/scrollbar.h"

namespace plat::wm {

struct ScrollBarState {
    ScrollInfo info{ScrollMask::All, 0, 100, 0, 0, 0};
    unsigned disabled = ScrollArrows::EnableBoth; // ScrollArrows bits
    bool tracking = false;                        // the thumb is being dragged
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollLayout {
    Rect up;    // the left or top arrow
    Rect down;  // the right or bottom arrow
    Rect thumb; // empty when the bar cannot scroll
    Rect trough;
    bool vertical = false;
};

// The parts of a bar in rectangle r (any coordinates).
ScrollLayout scrollLayout(const Rect& r, bool vertical, const ScrollBarState& s);
ScrollPart scrollPartAt(const ScrollLayout& l, Point p);
// The position the thumb stands for when its leading edge is at offset along the trough.
int scrollPosFromThumb(const ScrollLayout& l, bool vertical, const ScrollBarState& s, int offset);
// The highest position the bar can take: max - page + 1 with a page, else max.
int scrollMaxPos(const ScrollInfo& info);
// Stores what info.mask names into s, clamped; answers the position.
int applyScrollInfo(ScrollBarState& s, const ScrollInfo& info);

// Paints the bar at r in dc; pressed is the part held down (None when none).
void paintScrollBar(Dc dc, const Rect& r, bool vertical, const ScrollBarState& s,
                    ScrollPart pressed);

// Follows the mouse from a press at `start` (coordinates of r) until the button goes up:
// arrows and the trough repeat their code, the thumb reports ThumbTrack positions and ends
// with ThumbPosition; EndScroll comes last. notify(code, position) tells the owner; state
// answers the bar's current state (the owner may change it in notify); toLocal turns the
// pointer's screen position into r's coordinates; repaint shows the bar with a part pressed.
struct ScrollTracker {
    std::function<void(WParam code, int position)> notify;
    std::function<const ScrollBarState*()> state;
    std::function<Point(Point screen)> toLocal;
    std::function<void(ScrollPart pressed, int trackPos)> repaint;
};
void trackScrollBar(Window capture, const Rect& r, bool vertical, Point start,
                    const ScrollTracker& t);

} // namespace plat::wm
