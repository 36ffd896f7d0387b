// Device contexts: their table, making and ending them, selection, colours, device
// capabilities, clipping, and drawing spans through the clip.
#include "gdi/context.h"

#include <algorithm>
#include <utility>

#include "gdi/color.h"
#include "gdi/objects.h"
#include "gdi/palette.h"
#include "handle_table.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/system.h"
#include "plat/window.h"

namespace plat {

namespace detail {

namespace {

// A function-local static is built on the first call, so the table exists however early a context
// is made.
HandleTable<Context>& contexts() {
    static HandleTable<Context> t{"a drawing context"};
    return t;
}

} // namespace

Context* context(Dc handle) {
    return contexts().find(reinterpret_cast<std::uintptr_t>(handle));
}

// Setters, clipping and deletion look contexts up through here; getters such as textColor() call
// context() and set no error themselves.
Context* contextOrFail(Dc dc) {
    Context* c = context(dc);
    if (!c)
        setLastError(Error::InvalidHandle);
    return c;
}

// Decides in deviceRgb whether a colour is fitted to the display or to the bitmap's own format.
bool isDisplayFormat(Context& c) {
    if (c.kind == DcKind::Window)
        return true;
    BitmapObject* b = objectOf<BitmapObject>(c.bitmap);
    return b && !b->dib;
}

// Keeps selectedIn in step with the slots that hold an object. The old object is counted down
// before the new one is counted up, so selecting the same handle again leaves its count unchanged.
Gdi swapSelected(Gdi& slot, Gdi next) {
    Gdi previous = slot;
    if (Object* p = object(previous))
        --p->selectedIn;
    slot = next;
    if (Object* n = object(next))
        ++n->selectedIn;
    return previous;
}

Pixmap* target(Context& c) {
    if (c.kind == DcKind::Info)
        return nullptr;
    if (c.kind == DcKind::Window)
        return c.view.get();
    BitmapObject* b = objectOf<BitmapObject>(c.bitmap);
    return b ? b->surface.get() : nullptr;
}

// Builds the rectangles that the span and blend functions loop over. Clearing the clip first means
// that a context without a surface draws nothing.
void updateClip(Context& c) {
    c.clip.clear();
    Pixmap* s = target(c);
    if (!s)
        return;
    Region base;
    if (c.kind == DcKind::Window) {
        // The visible area is cut to the surface because blendMask writes rows directly and relies
        // on the clip lying inside the pixels.
        base = c.visible;
        region::clip(base, s->bounds());
    } else {
        base.push_back(s->bounds());
    }
    if (c.hasUserClip) {
        // A copy is moved, since userClip must stay in logical coordinates for the next update.
        // With origin (10, 20), a rectangle from (0, 0) to (5, 5) becomes (10, 20) to (15, 25).
        Region user = c.userClip;
        region::offset(user, c.origin.x, c.origin.y);
        base = region::intersect(base, user);
    }
    c.clip = std::move(base);
}

// The top byte picks the route: 1 takes a palette entry by number, 2 may take the nearest palette
// entry, and other values use the colour bits as they are. The result is then fitted to the
// surface or the display.
std::uint32_t deviceRgb(Context& c, ColorRef color) {
    std::uint32_t v = rgbOfRef(color);
    const unsigned kind = color >> 24;
    PaletteObject* pal = objectOf<PaletteObject>(c.palette);
    if (kind == 1 && pal && !pal->entries.empty()) {
        // The low 16 bits are the entry number, so 0x01000005 means entry 5. A number past the end
        // falls back to entry 0.
        std::size_t i = color & 0xFFFF;
        const PaletteEntry& e = pal->entries[i < pal->entries.size() ? i : 0];
        v = static_cast<std::uint32_t>(e.red) << 16 | static_cast<std::uint32_t>(e.green) << 8 |
            e.blue;
    }
    Pixmap* s = target(c);
    // Encoding and decoding again gives the colour the bitmap can really store, whatever the
    // display's depth.
    if (s && !isDisplayFormat(c))
        return s->decode(s->encode(v));
    if (displayDepth() <= 8 && kind == 2 && pal && pal->entries.size() > 0 &&
        c.palette != stocks().defaultPalette) {
        const PaletteEntry& n =
            pal->entries[static_cast<std::size_t>(nearestEntry(pal->entries, v))];
        v = static_cast<std::uint32_t>(n.red) << 16 | static_cast<std::uint32_t>(n.green) << 8 |
            n.blue;
        // A window's colour must still be matched to the system palette below; other contexts keep
        // the palette's exact colour.
        if (c.kind != DcKind::Window)
            return v;
    }
    return displayRgb(v);
}

// Drawing on a memory bitmap changes nothing on screen, so it is not reported.
void touched(Context& c, const Rect& r) {
    if (c.kind == DcKind::Window)
        surfaceChanged(c.window, r);
}

// The pixel value is already in the surface's own format. A span from 5 to 20 over a clip
// rectangle from 10 to 15 fills 10 to 15.
void fillSpan(Context& c, Pixmap& s, int y, int x0, int x1, std::uint32_t pixel) {
    for (const Rect& r : c.clip) {
        if (y < r.top || y >= r.bottom)
            continue;
        int a = std::max(x0, r.left);
        int b = std::min(x1, r.right);
        if (a < b) {
            s.fill(Rect{a, y, b, y + 1}, pixel);
            touched(c, Rect{a, y, b, y + 1});
        }
    }
}

// Exclusive or makes a second call over the same span restore it. This needs clip rectangles that
// do not overlap: a pixel lying in two of them would be flipped twice in one call.
void invertSpan(Context& c, Pixmap& s, int y, int x0, int x1) {
    // Covers just the bits that carry colour, leaving bit 15 of a 16-bit pixel and the top byte of
    // a 32-bit one alone.
    const std::uint32_t mask = s.bpp() == 8 ? 0xFF : s.bpp() == 16 ? 0x7FFF : 0xFFFFFF;
    for (const Rect& r : c.clip) {
        if (y < r.top || y >= r.bottom)
            continue;
        int a = std::max(x0, r.left);
        int b = std::min(x1, r.right);
        for (int x = a; x < b; ++x)
            s.setPixel(x, y, s.pixel(x, y) ^ mask);
        if (a < b)
            touched(c, Rect{a, y, b, y + 1});
    }
}

namespace {

// (a x coverage + b x (255 - coverage)) / 255 on each channel of two 0x00RRGGBB colours,
// rounded to nearest. Red and blue are weighed in one multiplication (each product fits in
// 16 bits), and the division is done by the shift that equals it below 65535.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t coverage) {
    // Worked for one channel: 255 over 0 at coverage 128 gives 32640 + 127 = 32767; adding 1 and
    // 32767 >> 8 = 127 makes 32895, and the last shift leaves 128.
    const std::uint32_t rest = 255 - coverage;
    std::uint32_t rb = (a & 0xFF00FF) * coverage + (b & 0xFF00FF) * rest + 0x7F007F;
    std::uint32_t g = (a >> 8 & 0xFF) * coverage + (b >> 8 & 0xFF) * rest + 0x7F;
    // The inner mask keeps red's low byte, shifted down, out of blue's 16 bits.
    rb = (rb + 0x10001 + (rb >> 8 & 0xFF00FF)) >> 8 & 0xFF00FF;
    g = (g + 1 + (g >> 8)) >> 8;
    return rb | g << 8;
}

// One clipped row of a mask onto a row of pixels, per pixel format. The blend gives the
// colour itself at full coverage and the pixel itself at none, so every pixel goes through
// it without a branch on the coverage (which a glyph's edges make unpredictable), and the
// loops vectorise. An uncovered pixel keeps its unused top byte, as if left alone.
void blendRow32(std::uint32_t* __restrict out, const std::uint8_t* __restrict mask, int n,
                std::uint32_t v) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t m = mask[i];
        const std::uint32_t old = out[i];
        // All ones only at zero coverage, so the old top byte survives there and becomes 0 on
        // covered pixels.
        const std::uint32_t keep = old & 0xFF000000 & (m == 0 ? 0xFFFFFFFF : 0);
        out[i] = keep | blend(v, old, m);
    }
}

void blendRow16(std::uint16_t* __restrict out, const std::uint8_t* __restrict mask, int n,
                std::uint32_t v) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t m = mask[i];
        const std::uint16_t old = out[i];
        const std::uint16_t keep = old & 0x8000 & (m == 0 ? 0xFFFF : 0);
        // Mixing is done in 8-bit channels and narrowed afterwards. At zero coverage the round
        // trip gives back the same 15 bits, so together with keep the pixel is unchanged.
        out[i] = static_cast<std::uint16_t>(keep | rgb555Of(blend(v, rgbOf555(old), m)));
    }
}

// An 8-bit surface cannot mix colours: half covered or more takes the colour.
void blendRow8(std::uint8_t* __restrict out, const std::uint8_t* __restrict mask, int n,
               std::uint8_t index) {
    for (int i = 0; i < n; ++i)
        out[i] = mask[i] >= 128 ? index : out[i];
}

} // namespace

// The search ends at the first clip rectangle that holds the pixel, so one call blends it at most
// once.
void blendPixel(Context& c, Pixmap& s, int x, int y, std::uint32_t v, unsigned coverage) {
    if (coverage == 0)
        return;
    for (const Rect& r : c.clip) {
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        std::uint32_t out = v;
        if (coverage < 255) {
            // The same threshold as in blendRow8, so that both routes agree on an 8-bit surface.
            if (s.bpp() == 8 && coverage < 128)
                return;
            if (s.bpp() != 8)
                out = blend(v, s.rgbAt(x, y), coverage);
        }
        s.setPixel(x, y, s.encode(out));
        touched(c, Rect{x, y, x + 1, y + 1});
        return;
    }
}

// Cuts the mask's box to each clip rectangle and then works on raw rows, where no coordinate is
// checked again. A width or row count of 0 leaves nothing to draw.
void blendMask(Context& c, Pixmap& s, int x, int y, const std::uint8_t* mask, int width, int rows,
               int pitch, std::uint32_t v) {
    const Rect box{x, y, x + width, y + rows};
    // The colour as the surface stores it, for fully covered pixels; an 8-bit surface's
    // nearest index is looked up once.
    std::uint32_t pixel = 0;
    // Encoding waits until a clip rectangle really meets the mask, so a mask clipped away entirely
    // costs no colour search.
    bool encoded = false;
    for (const Rect& clip : c.clip) {
        const Rect r = box.intersect(clip);
        if (r.empty())
            continue;
        if (!encoded) {
            pixel = s.encode(v);
            encoded = true;
        }
        const int n = r.right - r.left;
        for (int row = r.top; row < r.bottom; ++row) {
            // Steps over the mask rows and columns that were cut away. With the mask at (10, 20),
            // a pitch of 8 and a cut starting at (13, 22), the offset is 2 x 8 + 3 = 19.
            const std::uint8_t* m =
                mask + static_cast<std::ptrdiff_t>(row - y) * pitch + (r.left - x);
            std::uint8_t* out = s.row(row);
            switch (s.bpp()) {
            case 32:
                blendRow32(reinterpret_cast<std::uint32_t*>(out) + r.left, m, n, pixel);
                break;
            case 16:
                // Takes v rather than the encoded pixel, because this row mixes in 8-bit channels
                // and converts to 5-5-5 itself.
                blendRow16(reinterpret_cast<std::uint16_t*>(out) + r.left, m, n, v);
                break;
            default:
                blendRow8(out + r.left, m, n, static_cast<std::uint8_t>(pixel));
                break;
            }
        }
        touched(c, r);
    }
}

} // namespace detail

namespace {

// Common end of the create functions. Default objects go in through swapSelected so that their
// counts match what deleteDc gives back. The clip comes after the bitmap, whose bounds it depends
// on, and before c is moved into the table.
Dc addContext(std::unique_ptr<detail::Context> c) {
    const detail::StockObjects& s = detail::stocks();
    detail::swapSelected(c->pen, s.blackPen);
    detail::swapSelected(c->brush, s.whiteBrush);
    detail::swapSelected(c->font, s.systemFont);
    detail::swapSelected(c->palette, s.defaultPalette);
    if (c->kind == detail::DcKind::Memory)
        detail::swapSelected(c->bitmap, s.bitmap);
    detail::updateClip(*c);
    return reinterpret_cast<Dc>(detail::contexts().add(std::move(c)));
}

} // namespace

// The context passed in is ignored; the new one starts on the stock bitmap until another is
// selected.
Dc createCompatibleDc(Dc) {
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Memory;
    return addContext(std::move(c));
}

Dc createInfoDc() {
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Info;
    return addContext(std::move(c));
}

// Origin, visible area and pixels are read from the window here, at creation. A window without
// pixels gives null.
Dc getDc(Window window) {
    Surface ws = windowSurface(window);
    if (!ws.pixels)
        return nullptr;
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Window;
    c->window = window;
    c->origin = ws.origin;
    c->visible = ws.clip;
    // The surface's stride counts pixels while Pixmap takes bytes, hence the factor of 4.
    c->view = std::make_unique<Pixmap>(ws.pixels, ws.width, ws.height, ws.stride * 4);
    return addContext(std::move(c));
}

Dc getWindowDc(Window window) {
    Surface ws = windowFrameSurface(window);
    if (!ws.pixels)
        return nullptr;
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Window;
    c->window = window;
    c->origin = ws.origin;
    c->visible = ws.clip;
    c->view = std::make_unique<Pixmap>(ws.pixels, ws.width, ws.height, ws.stride * 4);
    return addContext(std::move(c));
}

// Empties the slots before the context goes, so that the objects' counts drop and they can be
// deleted. After the removal c must not be used.
bool deleteDc(Dc dc) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return false;
    detail::swapSelected(c->pen, nullptr);
    detail::swapSelected(c->brush, nullptr);
    detail::swapSelected(c->font, nullptr);
    detail::swapSelected(c->palette, nullptr);
    detail::swapSelected(c->bitmap, nullptr);
    detail::contexts().remove(reinterpret_cast<std::uintptr_t>(dc));
    return true;
}

// Refuses a context that is not a window's, or that belongs to another window than the one named.
bool releaseDc(Window window, Dc dc) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c || c->kind != detail::DcKind::Window || c->window != window)
        return false;
    return deleteDc(dc);
}

bool isDc(Dc dc) {
    return detail::context(dc) != nullptr;
}

Window dcWindow(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->window : nullptr;
}

Point dcOrigin(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->origin : Point{};
}

// Answers the previous object of the same kind, which the caller can select again to restore the
// context.
Gdi selectObject(Dc dc, Gdi h) {
    detail::Context* c = detail::contextOrFail(dc);
    detail::Object* o = detail::object(h);
    if (!c || !o) {
        setLastError(Error::InvalidHandle);
        return nullptr;
    }
    switch (o->type) {
    case ObjType::Pen:
        return detail::swapSelected(c->pen, h);
    case ObjType::Brush:
        return detail::swapSelected(c->brush, h);
    case ObjType::Font:
        return detail::swapSelected(c->font, h);
    // Choosing the bitmap already held here passes the busy test, and the stock bitmap is exempt
    // because each new memory context holds it.
    case ObjType::Bitmap: {
        if (c->kind != detail::DcKind::Memory)
            return nullptr;
        // A bitmap is drawn on through one context at a time.
        if (o->selectedIn > 0 && h != c->bitmap && !o->stock) {
            setLastError(Error::Busy);
            return nullptr;
        }
        Gdi previous = detail::swapSelected(c->bitmap, h);
        // The new bitmap may have another size, so the clip has to follow it.
        detail::updateClip(*c);
        return previous;
    }
    // Answers the region itself rather than a previous one. An empty clip still counts as success,
    // since selectClipRegion gives 1 for it and 0 only on failure.
    case ObjType::Region:
        return selectClipRegion(dc, h) ? h : nullptr;
    default:
        return nullptr;
    }
}

Gdi currentObject(Dc dc, ObjType type) {
    detail::Context* c = detail::context(dc);
    if (!c)
        return nullptr;
    switch (type) {
    case ObjType::Pen:
        return c->pen;
    case ObjType::Brush:
        return c->brush;
    case ObjType::Font:
        return c->font;
    case ObjType::Bitmap:
        return c->bitmap;
    case ObjType::Palette:
        return c->palette;
    default:
        return nullptr;
    }
}

// The reference is stored and handed back whole, while textColor() strips the top byte: after
// setting 0x02112233 it answers 0x112233.
ColorRef setTextColor(Dc dc, ColorRef color) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return std::exchange(c->textColor, color);
}

ColorRef textColor(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->textColor & 0xFFFFFF : InvalidColor;
}

ColorRef setBkColor(Dc dc, ColorRef color) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return std::exchange(c->bkColor, color);
}

ColorRef bkColor(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->bkColor & 0xFFFFFF : InvalidColor;
}

BkMode setBkMode(Dc dc, BkMode mode) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return BkMode::Opaque;
    return std::exchange(c->bkMode, mode);
}

BkMode bkMode(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->bkMode : BkMode::Opaque;
}

ColorRef nearestColor(Dc dc, ColorRef color) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return detail::refOfRgb(detail::deviceRgb(*c, color));
}

// Answers describe the screen, even for a memory context whose bitmap has another depth.
int deviceCaps(Dc dc, int index) {
    if (!detail::context(dc))
        return 0;
    ScreenInfo s = screenInfo();
    switch (index) {
    case Caps::HorzRes:
        return s.width;
    case Caps::VertRes:
        return s.height;
    case Caps::BitsPixel:
        return s.colorDepth;
    case Caps::Planes:
        return 1;
    case Caps::NumColors:
        return s.colorDepth <= 8 ? 20 : -1;
    case Caps::RasterCaps:
        return s.colorDepth <= 8 ? Caps::RcPalette : 0;
    case Caps::SizePalette:
        return s.colorDepth <= 8 ? 256 : 0;
    default:
        return 0;
    }
}

// Answers 0 on failure, 1 for an empty clip, 2 for one rectangle and 3 for several. A handle that
// is no region leaves the former clip in force.
int selectClipRegion(Dc dc, Gdi region) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return 0;
    if (!region) {
        c->hasUserClip = false;
        c->userClip.clear();
    } else {
        detail::RegionObject* o = detail::objectOf<detail::RegionObject>(region);
        if (!o)
            return 0;
        c->hasUserClip = true;
        // Copied, so the region may be deleted or changed afterwards without affecting the
        // context.
        c->userClip = o->rects;
    }
    detail::updateClip(*c);
    return c->clip.empty() ? 1 : c->clip.size() == 1 ? 2 : 3;
}

int excludeClipRect(Dc dc, int left, int top, int right, int bottom) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return 0;
    if (!c->hasUserClip) {
        // Without a clip of its own the context may draw everywhere on its device.
        c->hasUserClip = true;
        c->userClip = {Rect{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20}};
    }
    // The cut is made in logical coordinates, the ones userClip is kept in; updateClip then moves
    // the result to the surface.
    region::subtract(c->userClip, Rect{left, top, right, bottom});
    detail::updateClip(*c);
    return c->clip.empty() ? 1 : c->clip.size() == 1 ? 2 : 3;
}

// Takes the origin off again, so the caller gets logical coordinates. On failure, or with an empty
// clip, out keeps its value.
bool clipBox(Dc dc, Rect& out) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c || c->clip.empty())
        return false;
    out = region::bounds(c->clip).offset(-c->origin.x, -c->origin.y);
    return true;
}

bool flush() {
    presentIfChanged();
    return true;
}

} // namespace plat
