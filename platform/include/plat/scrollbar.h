#pragma once
// A window's own scroll bars (the style bits HScroll and VScroll): their range, page and
// position, showing and enabling them. They notify the window with HScroll / VScroll
// (lParam null) while the user works them; the window sets the new position itself.
#include <cstdint>

#include "plat/msg.h"

namespace plat {

// Which bar a call names.
namespace ScrollBarKind {
inline constexpr int Horz = 0;
inline constexpr int Vert = 1;
inline constexpr int Ctl = 2; // the window is a scroll-bar control
inline constexpr int Both = 3;
} // namespace ScrollBarKind

namespace ScrollMask {
inline constexpr std::uint32_t Range = 0x01;
inline constexpr std::uint32_t Page = 0x02;
inline constexpr std::uint32_t Pos = 0x04;
inline constexpr std::uint32_t DisableNoScroll = 0x08;
inline constexpr std::uint32_t TrackPos = 0x10;
inline constexpr std::uint32_t All = Range | Page | Pos | TrackPos;
} // namespace ScrollMask

// The low word of HScroll / VScroll; the high word carries the thumb position for
// ThumbPosition and ThumbTrack.
namespace ScrollCode {
inline constexpr WParam LineUp = 0;
inline constexpr WParam LineDown = 1;
inline constexpr WParam PageUp = 2;
inline constexpr WParam PageDown = 3;
inline constexpr WParam ThumbPosition = 4;
inline constexpr WParam ThumbTrack = 5;
inline constexpr WParam Top = 6;
inline constexpr WParam Bottom = 7;
inline constexpr WParam EndScroll = 8;
} // namespace ScrollCode

// enableScrollBar's arrows.
namespace ScrollArrows {
inline constexpr unsigned EnableBoth = 0;
inline constexpr unsigned DisableLeftUp = 1;
inline constexpr unsigned DisableRightDown = 2;
inline constexpr unsigned DisableBoth = 3;
} // namespace ScrollArrows

struct ScrollInfo {
    std::uint32_t mask = 0;
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0; // while the thumb is dragged
};

// Sets what mask names; the page is kept within the range and the position within
// [min, max - page + 1]. Answers the position now.
int setScrollInfo(Window window, int bar, const ScrollInfo& info, bool redraw);
bool scrollInfo(Window window, int bar, ScrollInfo& info);
// Shows or hides the bar (the window's style bit; the client area changes).
bool showScrollBar(Window window, int bar, bool show);
bool enableScrollBar(Window window, int bar, unsigned arrows);

} // namespace plat
