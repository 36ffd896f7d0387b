#pragma once
// Device contexts: what a drawing call draws on (a window's pixels, a bitmap, or nothing for
// an information context), with its selected objects, colours, origin and clip.
#include <cstdint>
#include <memory>

#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "region.h"

namespace plat::detail {

enum class DcKind { Memory, Info, Window };

struct Context {
    DcKind kind = DcKind::Memory;
    Window window = nullptr;
    Point origin;                 // device position of logical (0, 0)
    std::unique_ptr<Pixmap> view; // a window context's view of its top-level window's pixels
    Region visible;               // device clip of a window context (device coordinates)
    bool hasUserClip = false;
    Region userClip; // logical coordinates
    Region clip;     // effective clip in surface coordinates
    Gdi pen = nullptr;
    Gdi brush = nullptr;
    Gdi font = nullptr;
    Gdi bitmap = nullptr;
    Gdi palette = nullptr;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    BkMode bkMode = BkMode::Opaque;
    Point position;
};

Context* context(Dc handle);
// The same, setting lastError InvalidHandle when there is none.
Context* contextOrFail(Dc handle);

// The surface a context draws on; null for information contexts.
Pixmap* target(Context& c);
// Whether the context draws in the display's colours (a window or a device bitmap) rather
// than exactly (a device-independent bitmap).
bool isDisplayFormat(Context& c);
// Recomputes the effective clip after a change of bitmap, visible area or user clip.
void updateClip(Context& c);
// The 0x00RRGGBB colour the context's device shows for a colour reference.
std::uint32_t deviceRgb(Context& c, ColorRef color);
// Marks an area (surface coordinates) as drawn: a window's screen needs composing again.
void touched(Context& c, const Rect& r);
// Puts next in one of the context's object slots; answers the previous handle.
Gdi swapSelected(Gdi& slot, Gdi next);

// Spans through the clip: one row from x0 (inclusive) to x1 (exclusive), in surface
// coordinates.
void fillSpan(Context& c, Pixmap& s, int y, int x0, int x1, std::uint32_t pixel);
void invertSpan(Context& c, Pixmap& s, int y, int x0, int x1);
// Blends a coverage value (0..255) of colour rgb onto one surface pixel, through the clip.
void blendPixel(Context& c, Pixmap& s, int x, int y, std::uint32_t rgb, unsigned coverage);
// Blends colour rgb through a mask of coverage values (one byte a pixel, width x rows, rows
// pitch bytes apart) whose top-left corner lies at (x, y) in surface coordinates, through
// the clip: the same result as blendPixel for every pixel of the mask, clipped once.
void blendMask(Context& c, Pixmap& s, int x, int y, const std::uint8_t* mask, int width, int rows,
               int pitch, std::uint32_t rgb);

} // namespace plat::detail
