#pragma once
// Where the desktop framebuffer lands in the window, and the way back for mouse points.
// Kept free of SDL so the arithmetic is testable without a display.
#include <cstdint>
#include <string>

#include "plat/backend.h"

namespace plat::sdl {

struct Viewport {
    Rect dest;           // in the window's output pixels
    bool smooth = false; // filtered scaling; otherwise whole pixels are repeated
};

// Fits a desktop of deskW x deskH into an output of outW x outH, centred: the largest whole
// multiple when the desktop fits at least once (sharp pixels), otherwise shrunk with its
// aspect kept and filtered. An empty output gives an empty destination.
Viewport fitDesktop(int outW, int outH, int deskW, int deskH);

// An output point mapped back to the desktop, clamped to it (a point in the border around the
// picture belongs to the nearest edge).
Point toDesktop(const Viewport& v, int deskW, int deskH, Point output);
// A desktop point mapped to the output: the centre of the output pixels showing it.
Point toOutput(const Viewport& v, int deskW, int deskH, Point desktop);

// The output pixels whose colour depends on the desktop rectangle desk (filtered pixels
// blend their neighbours), within the picture; empty when none do.
Rect outputRect(const Viewport& v, int deskW, int deskH, const Rect& desk);
// Draws the output pixels of area (cut to the picture) from the desktop's 32-bit XRGB pixels
// (strides in pixels). Each output pixel depends only on where it lies in the picture, never
// on area, so the picture drawn in parts is the picture drawn whole.
void scaleInto(const Viewport& v, int deskW, int deskH, const std::uint32_t* desk, int deskStride,
               std::uint32_t* out, int outStride, const Rect& area);

// The window size the desktop first asks for on a display whose usable area is
// availW x availH: the largest whole multiple that fits, or the desktop shrunk to fit.
Point initialWindowSize(int availW, int availH, int deskW, int deskH);

// Text crosses between the library's Latin-1 bytes and the system's UTF-8. Characters
// outside Latin-1 become '?'; malformed UTF-8 bytes do too.
std::string latin1ToUtf8(const std::string& text);
std::string utf8ToLatin1(const std::string& text);
// The first character of a UTF-8 text as a Latin-1 byte, or 0 when it has none.
std::uint32_t firstLatin1(const char* utf8);

} // namespace plat::sdl
