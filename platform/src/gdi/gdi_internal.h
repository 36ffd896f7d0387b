#pragma once
// Between the object table, the rasterizer and the text renderer.
#include <memory>
#include <vector>

#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "region.h"

namespace plat::detail {

struct FontFace; // a sized face of the text renderer

struct Object {
    ObjType type = ObjType::None;
    bool stock = false;
    int selectedIn = 0; // contexts holding it
    // Pens
    LogPen pen;
    // Brushes
    LogBrush brush;
    // Fonts
    LogFont font;
    std::shared_ptr<FontFace> face;
    // Bitmaps
    std::unique_ptr<Pixmap> surface;
    bool dib = false;
    // Palettes
    std::vector<PaletteEntry> entries;
    // Regions
    Region rects;
};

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

Object* object(Gdi handle);
Context* context(Dc handle);

// The surface a context draws on; null for information contexts.
Pixmap* target(Context& c);
// Recomputes the effective clip after a change of bitmap, visible area or user clip.
void updateClip(Context& c);
// The 0x00RRGGBB colour the context's device shows for a colour reference.
std::uint32_t deviceRgb(Context& c, ColorRef color);
// Marks an area (surface coordinates) as drawn: a window's screen needs composing again.
void touched(Context& c, const Rect& r);

// Spans through the clip: one row from x0 (inclusive) to x1 (exclusive), in surface
// coordinates.
void fillSpan(Context& c, Pixmap& s, int y, int x0, int x1, std::uint32_t pixel);
void invertSpan(Context& c, Pixmap& s, int y, int x0, int x1);
// Blends a coverage value (0..255) of colour rgb onto one surface pixel, through the clip.
void blendPixel(Context& c, Pixmap& s, int x, int y, std::uint32_t rgb, unsigned coverage);

// The system palette (256 entries) while the display has 8 bits.
const std::vector<RgbQuad>& systemPalette();

// Text renderer.
std::shared_ptr<FontFace> openFace(const LogFont& font);
std::shared_ptr<FontFace> systemFace();

} // namespace plat::detail
