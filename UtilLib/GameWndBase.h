#pragma once
// What the game's top-level windows share: where a window opens.
#include "zRect.h"
#include "zString.h"

class GameWndBase {
public:
    static constexpr int kMinWidth = 632;
    static constexpr int kMinHeight = 412;

    // The window rectangle stored under name (each edge 0 when absent), fitted to the screen:
    // a rectangle smaller than the minimum becomes a centred minimum-size one; one larger
    // than the screen is cut to it; one sticking out is centred on that axis.
    static zRect initialBounds(const zString& name);
    // The same fitting of a given rectangle to given screen bounds.
    static zRect fitBounds(zRect r, const zRect& screen);
};
