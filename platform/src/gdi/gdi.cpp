// The object and context tables, selection, colours, clipping, palettes and blits.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "gdi/gdi_internal.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "plat/system.h"
#include "plat/window.h"
#include "wm/wm.h"

namespace plat {

namespace {

// These three numbers equal the Win32 error codes of the same meaning and are passed to
// setLastError.
constexpr std::uint32_t invalidHandleError = 6;
constexpr std::uint32_t invalidParameterError = 87;
constexpr std::uint32_t busyError = 170;

// A table of generation-counted slots; a handle is (generation << 32) | (index + 1).
template <typename T>
class Table {
public:
    // Takes the first free slot, or adds one at the end. The very first item gets index 0 and
    // generation 1, so its handle is 0x100000001. As the lower half is at least 1, no handle is
    // ever 0 and null can stand for none.
    std::uintptr_t add(std::unique_ptr<T> item) {
        std::size_t i = 0;
        while (i < slots_.size() && slots_[i].item)
            ++i;
        if (i == slots_.size())
            slots_.emplace_back();
        Slot& s = slots_[i];
        s.item = std::move(item);
        return (static_cast<std::uintptr_t>(s.generation) << 32) | (i + 1);
    }
    // Gives null for a zero handle, an index past the end, an empty slot or a stale generation.
    // The item is owned through a pointer, so the address returned stays good while the table
    // grows, until the item is removed.
    T* find(std::uintptr_t h) {
        std::size_t i = static_cast<std::size_t>(h & 0xFFFFFFFFu);
        auto generation = static_cast<std::uint32_t>(h >> 32);
        if (i == 0 || i > slots_.size())
            return nullptr;
        Slot& s = slots_[i - 1];
        if (!s.item || s.generation != generation)
            return nullptr;
        return s.item.get();
    }
    // The handle must have been found first: the index is used here without a check. deleteObject
    // and deleteDc both look it up before calling.
    void remove(std::uintptr_t h) {
        std::size_t i = static_cast<std::size_t>(h & 0xFFFFFFFFu);
        Slot& s = slots_[i - 1];
        s.item.reset();
        // Makes old handles to this slot fail in find, even after the slot has been given to a new
        // item.
        ++s.generation;
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    // Slots are emptied but not erased, since erasing one would shift the indexes inside other
    // handles.
    std::vector<Slot> slots_;
};

// Pens, brushes, fonts, regions, bitmaps and palettes share this one table, so code that expects
// one kind must check the type after the look-up.
Table<detail::Object>& objects() {
    static Table<detail::Object> t;
    return t;
}
Table<detail::Context>& contexts() {
    static Table<detail::Context> t;
    return t;
}

Gdi addObject(std::unique_ptr<detail::Object> o) {
    return reinterpret_cast<Gdi>(objects().add(std::move(o)));
}

// One structure carries the fields of all kinds; the caller fills in those that belong to the
// type.
std::unique_ptr<detail::Object> newObject(ObjType type) {
    auto o = std::make_unique<detail::Object>();
    o->type = type;
    return o;
}

// The classic fixed colours, as 0x00RRGGBB.
constexpr std::array<std::uint32_t, SysColorIndex::Count> kSysColors = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1,
};

// The 20 colours every 8-bit display keeps: ten at each end of the system palette.
constexpr std::array<std::uint32_t, 20> kStaticColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The casts keep the low 8 bits of each shifted value, so bits above the 24 of the colour are
// ignored.
RgbQuad quadOf(std::uint32_t rgbValue) {
    RgbQuad q;
    q.red = static_cast<std::uint8_t>(rgbValue >> 16);
    q.green = static_cast<std::uint8_t>(rgbValue >> 8);
    q.blue = static_cast<std::uint8_t>(rgbValue);
    return q;
}

// Drops the top byte, which deviceRgb reads separately from the reference: 0x020000FF becomes
// 0xFF0000.
std::uint32_t rgbOfRef(ColorRef c) {
    return redOf(c) << 16 | greenOf(c) << 8 | blueOf(c);
}
// The result has a zero top byte, so it is read as a plain colour and not as a palette reference.
ColorRef refOfRgb(std::uint32_t v) {
    return rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
}

// Handles made once and shared by callers. sysBrushes is indexed as kSysColors is, one brush for
// each system colour.
struct Stocks {
    Gdi whiteBrush, blackBrush, nullBrush, whitePen, blackPen, nullPen, systemFont, defaultPalette,
        bitmap;
    std::array<Gdi, SysColorIndex::Count> sysBrushes;
};

// The flag makes deleteObject and setPaletteEntries refuse the object, and lets a bitmap be
// selected in several contexts at once.
Gdi makeStock(std::unique_ptr<detail::Object> o) {
    o->stock = true;
    return addObject(std::move(o));
}

// Builds the stock objects on the first call. Nothing inside the initialiser may call
// detail::object(), because that calls stocks() again while s is still being built.
Stocks& stocks() {
    static Stocks s = [] {
        Stocks st{};
        auto brush = [](bool hollow, ColorRef c) {
            auto o = newObject(ObjType::Brush);
            o->brush.hollow = hollow;
            o->brush.color = c;
            return makeStock(std::move(o));
        };
        auto pen = [](int style, ColorRef c) {
            auto o = newObject(ObjType::Pen);
            o->pen.style = style;
            o->pen.width = 1;
            o->pen.color = c;
            return makeStock(std::move(o));
        };
        st.whiteBrush = brush(false, 0xFFFFFF);
        st.blackBrush = brush(false, 0);
        st.nullBrush = brush(true, 0);
        st.whitePen = pen(PenStyle::Solid, 0xFFFFFF);
        st.blackPen = pen(PenStyle::Solid, 0);
        st.nullPen = pen(PenStyle::Null, 0);
        auto font = newObject(ObjType::Font);
        font->font.height = 16;
        font->font.weight = 700;
        font->font.pitchAndFamily = FontFamily::Swiss;
        font->font.faceName = "System";
        // The face comes from systemFace() and not from a search by the description above, which
        // is what fontInfo reports.
        font->face = detail::systemFace();
        st.systemFont = makeStock(std::move(font));
        auto pal = newObject(ObjType::Palette);
        // The default palette lists the same fixed colours that initSystemPalette keeps at the two
        // ends of the system palette.
        for (std::uint32_t c : kStaticColors) {
            PaletteEntry e;
            e.red = static_cast<std::uint8_t>(c >> 16);
            e.green = static_cast<std::uint8_t>(c >> 8);
            e.blue = static_cast<std::uint8_t>(c);
            pal->entries.push_back(e);
        }
        st.defaultPalette = makeStock(std::move(pal));
        auto bmp = newObject(ObjType::Bitmap);
        // A new memory context therefore has a single pixel to draw on until a real bitmap is
        // selected.
        bmp->surface = std::make_unique<Pixmap>(1, 1, 32);
        st.bitmap = makeStock(std::move(bmp));
        for (int i = 0; i < SysColorIndex::Count; ++i)
            st.sysBrushes[static_cast<std::size_t>(i)] =
                brush(false, refOfRgb(kSysColors[static_cast<std::size_t>(i)]));
        return st;
    }();
    return s;
}

// The colours an 8-bit display shows now. It is empty until systemPalette() first fills it;
// afterwards realizePalette changes the middle entries and resetSystemPalette restores the start.
std::vector<RgbQuad> g_systemPalette;

// Writes the first ten fixed colours to entries 0 to 9 and the other ten to 246 to 255. The 236
// entries between are blanked and are the ones realizePalette may fill.
void initSystemPalette() {
    g_systemPalette.assign(256, RgbQuad{});
    for (int i = 0; i < 10; ++i) {
        g_systemPalette[static_cast<std::size_t>(i)] =
            quadOf(kStaticColors[static_cast<std::size_t>(i)]);
        // For i = 0 this puts fixed colour 10, 0xFFFBF0, in entry 246.
        g_systemPalette[static_cast<std::size_t>(246 + i)] =
            quadOf(kStaticColors[static_cast<std::size_t>(10 + i)]);
    }
}

int displayDepth() {
    return screenInfo().colorDepth;
}

// Used where a bad handle should be reported. Getters such as textColor() call detail::context()
// instead and leave the last error as it was.
detail::Context* contextOrFail(Dc dc) {
    detail::Context* c = detail::context(dc);
    if (!c)
        setLastError(invalidHandleError);
    return c;
}

// What a blit reads: a block of rows in one of the three formats.
struct PixelSource {
    // Borrowed memory, which must stay alive during the copy. It points at the first stored row,
    // the bottom one of the picture when bottomUp is set.
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bpp = 32;
    // Distance in bytes from one stored row to the next, padding included.
    int stride = 0;
    bool bottomUp = false;
    // Set for 8-bit sources alone; indexes at or above tableCount are drawn as black.
    const RgbQuad* table = nullptr;
    int tableCount = 0;
    // y counts from the top of the picture. In a bottom-up block of 10 rows, y = 0 is stored row
    // 9.
    const std::uint8_t* row(int y) const {
        return bits + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * stride;
    }
};

// Describes the surface without copying it, so the surface must outlive the result.
PixelSource sourceOf(const Pixmap& s) {
    PixelSource p;
    p.bits = s.bits();
    p.width = s.width();
    p.height = s.height();
    p.bpp = s.bpp();
    p.stride = s.stride();
    p.bottomUp = s.bottomUp();
    p.table = s.bpp() == 8 ? s.colorTable().data() : nullptr;
    p.tableCount = s.bpp() == 8 ? 256 : 0;
    return p;
}

// Widened colours of all 32768 values of a 5-5-5 pixel, computed once. Callers must mask off bit
// 15 before indexing.
const std::uint32_t* rgb555Table() {
    static const std::vector<std::uint32_t> t = [] {
        std::vector<std::uint32_t> v(32768);
        for (std::uint32_t i = 0; i < 32768; ++i) {
            // Repeating the top bits makes the range end exactly at 255: 0x1F becomes 0xFF, 0x10
            // becomes 0x84 and 0 stays 0.
            auto widen = [](std::uint32_t c) { return c << 3 | c >> 2; };
            v[i] = widen(i >> 10 & 0x1F) << 16 | widen(i >> 5 & 0x1F) << 8 | widen(i & 0x1F);
        }
        return v;
    }();
    return t.data();
}

// Deep colours drawn on such a target are fitted to the display, while a DIB keeps what its own
// format can hold. An information context has no bitmap and gives false.
bool isDisplayFormat(detail::Context& c) {
    if (c.kind == detail::DcKind::Window)
        return true;
    detail::Object* b = detail::object(c.bitmap);
    return b && !b->dib;
}

// Maps an exact colour to what the context's device shows (display formats only).
std::uint32_t displayRgb(std::uint32_t v) {
    int depth = displayDepth();
    if (depth <= 8) {
        // At this depth the answer is the colour of the nearest system palette entry, so it
        // changes when a palette is realised.
        const auto& sys = detail::systemPalette();
        const RgbQuad& q = sys[static_cast<std::size_t>(nearestIndex(sys.data(), 256, v))];
        return static_cast<std::uint32_t>(q.red) << 16 | static_cast<std::uint32_t>(q.green) << 8 |
               q.blue;
    }
    // The shifts gather the top five bits of each channel into a table index: 0xFF8040 gives
    // 0x7E08, which the table widens to 0xFF8442.
    if (depth <= 16)
        return rgb555Table()[(v >> 9 & 0x7C00) | (v >> 6 & 0x03E0) | (v >> 3 & 0x001F)];
    return v;
}

// Copies the source block at (sx, sy) (top-down coordinates of src) to the surface area
// dest, through the context's clip.
void copyPixels(detail::Context& c, Pixmap& d, const Rect& dest, const PixelSource& src, int sx,
                int sy) {
    // A window or device bitmap must look as the display would show it, so below 24 bits its
    // colours are mapped first. A DIB takes them unmapped.
    const bool mapDisplay = isDisplayFormat(c) && displayDepth() < 24;
    // Per-index colours of an 8-bit source, already in destination pixel values.
    std::array<std::uint32_t, 256> lut8{};
    // Mapping and encoding may each search a palette, so they are done once for each of the 256
    // indexes rather than for each pixel.
    if (src.bpp == 8) {
        for (int i = 0; i < 256; ++i) {
            std::uint32_t v = 0;
            if (i < src.tableCount)
                v = static_cast<std::uint32_t>(src.table[i].red) << 16 |
                    static_cast<std::uint32_t>(src.table[i].green) << 8 | src.table[i].blue;
            if (mapDisplay)
                v = displayRgb(v);
            lut8[static_cast<std::size_t>(i)] = d.encode(v);
        }
    }
    const std::uint32_t* t555 = rgb555Table();
    // Only the clip is applied here. The caller must already have cut dest to the source block, as
    // bitBlt and setDibitsToDevice do, or rows outside the source would be read.
    for (const Rect& clip : c.clip) {
        Rect r = detail::intersect(dest, clip);
        if (detail::isEmpty(r))
            continue;
        const int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) {
            // Steps into the source by as much as the clip cut from dest: with dest.top 10, sy 4
            // and y 12, source row 6 is read.
            const std::uint8_t* in = src.row(sy + (y - dest.top));
            const int x0 = sx + (r.left - dest.left);
            std::uint8_t* out = d.row(y);
            if (src.bpp == 8) {
                // Plain index look-ups are enough here, as lut8 already holds values in the
                // destination's format.
                const std::uint8_t* p = in + x0;
                if (d.bpp() == 32) {
                    auto* o = reinterpret_cast<std::uint32_t*>(out) + r.left;
                    for (int i = 0; i < w; ++i)
                        o[i] = lut8[p[i]];
                } else if (d.bpp() == 16) {
                    auto* o = reinterpret_cast<std::uint16_t*>(out) + r.left;
                    for (int i = 0; i < w; ++i)
                        o[i] = static_cast<std::uint16_t>(lut8[p[i]]);
                } else {
                    for (int i = 0; i < w; ++i)
                        out[r.left + i] = static_cast<std::uint8_t>(lut8[p[i]]);
                }
            } else if (src.bpp == 16) {
                const auto* p = reinterpret_cast<const std::uint16_t*>(in) + x0;
                // At a 16-bit display the widened colour is already one the display can show, so
                // mapping would not change it. Only a display of 8 bits or fewer needs the slower
                // route below.
                if (d.bpp() == 32 && (!mapDisplay || displayDepth() > 8)) {
                    auto* o = reinterpret_cast<std::uint32_t*>(out) + r.left;
                    for (int i = 0; i < w; ++i)
                        o[i] = t555[p[i] & 0x7FFF];
                } else if (d.bpp() == 16) {
                    // Source and destination share the format, so the pixels go over as they are,
                    // bit 15 included.
                    std::memcpy(out + 2 * r.left, p, static_cast<std::size_t>(w) * 2);
                } else {
                    for (int i = 0; i < w; ++i) {
                        std::uint32_t v = t555[p[i] & 0x7FFF];
                        // Reached for an 8-bit destination or a palette display, where each pixel
                        // needs its own search for the nearest colour.
                        d.setPixel(r.left + i, y, d.encode(mapDisplay ? displayRgb(v) : v));
                    }
                }
            } else {
                const auto* p = reinterpret_cast<const std::uint32_t*>(in) + x0;
                // Without mapping, 32-bit pixels are copied whole, top byte included; the other
                // branch drops that byte before it encodes.
                if (d.bpp() == 32 && !mapDisplay) {
                    std::memcpy(out + 4 * r.left, p, static_cast<std::size_t>(w) * 4);
                } else {
                    for (int i = 0; i < w; ++i) {
                        std::uint32_t v = p[i] & 0xFFFFFF;
                        d.setPixel(r.left + i, y, d.encode(mapDisplay ? displayRgb(v) : v));
                    }
                }
            }
        }
        // Reported once for each cut rectangle, after its rows are written.
        detail::touched(c, r);
    }
}

} // namespace

namespace detail {

// Calling stocks() first builds the stock objects no later than the first look-up. A null or stale
// handle gives null, which lets callers pass empty slots without testing them.
Object* object(Gdi handle) {
    stocks();
    return objects().find(reinterpret_cast<std::uintptr_t>(handle));
}

Context* context(Dc handle) {
    return contexts().find(reinterpret_cast<std::uintptr_t>(handle));
}

// The surface belongs to the context's view or to the selected bitmap, so the pointer must not be
// kept across a change of selection or a deletion.
Pixmap* target(Context& c) {
    if (c.kind == DcKind::Info)
        return nullptr;
    if (c.kind == DcKind::Window)
        return c.view.get();
    Object* b = object(c.bitmap);
    return b ? b->surface.get() : nullptr;
}

// Rectangles that do not meet give an inverted result, so test it with isEmpty: 0 to 10 against 20
// to 30 gives left 20 and right 10.
Rect intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool isEmpty(const Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Cuts each rectangle of a with each of b. If neither list overlaps within itself, the result does
// not either, which invertSpan depends on.
std::vector<Rect> intersect(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    std::vector<Rect> out;
    for (const Rect& x : a)
        for (const Rect& y : b) {
            Rect r = intersect(x, y);
            if (!isEmpty(r))
                out.push_back(r);
        }
    return out;
}

// Works on a copy, because wm::subtractFrom changes the list it is given.
std::vector<Rect> subtract(const std::vector<Rect>& a, const Rect& cut) {
    std::vector<Rect> out = a;
    wm::subtractFrom(out, cut);
    return out;
}

// Must run after any change of bitmap, visible area or user clip, since drawing reads only the
// finished c.clip. A context without a surface ends up with an empty clip and so draws nothing.
void updateClip(Context& c) {
    c.clip.clear();
    Pixmap* s = target(c);
    if (!s)
        return;
    std::vector<Rect> base;
    // Cutting the visible area to the surface bounds matters because copyPixels writes rows
    // directly, trusting the clip to lie inside the pixels.
    if (c.kind == DcKind::Window)
        base = intersect(c.visible, std::vector<Rect>{s->bounds()});
    else
        base.push_back(s->bounds());
    if (c.hasUserClip) {
        std::vector<Rect> user;
        for (Rect r : c.userClip) {
            // The user clip is stored in logical coordinates, so a copy is moved by the origin:
            // with origin (10, 20), (0, 0) to (5, 5) becomes (10, 20) to (15, 25).
            r.left += c.origin.x;
            r.right += c.origin.x;
            r.top += c.origin.y;
            r.bottom += c.origin.y;
            user.push_back(r);
        }
        base = intersect(base, user);
    }
    c.clip = std::move(base);
}

// The reference's top byte chooses the route: 1 names a palette entry, 2 asks for the nearest
// entry of the selected palette, and anything else is a plain colour. What comes out is the colour
// the target can really show.
std::uint32_t deviceRgb(Context& c, ColorRef color) {
    std::uint32_t v = rgbOfRef(color);
    const unsigned kind = color >> 24;
    Object* pal = object(c.palette);
    if (kind == 1 && pal && !pal->entries.empty()) {
        // The entry number sits in the low 16 bits, so 0x01000005 means entry 5; a number beyond
        // the palette uses entry 0.
        std::size_t i = color & 0xFFFF;
        const PaletteEntry& e = pal->entries[i < pal->entries.size() ? i : 0];
        v = static_cast<std::uint32_t>(e.red) << 16 | static_cast<std::uint32_t>(e.green) << 8 |
            e.blue;
    }
    Pixmap* s = target(c);
    // A DIB is independent of the display: encoding and decoding shows what its own format or
    // colour table makes of the colour.
    if (s && !isDisplayFormat(c))
        return s->decode(s->encode(v));
    // The selected palette matters for this kind only on a display of 8 bits or fewer, and the
    // default palette is left out because its colours are among those the system palette keeps.
    if (displayDepth() <= 8 && kind == 2 && pal && pal->entries.size() > 0 &&
        c.palette != stocks().defaultPalette) {
        std::vector<RgbQuad> q;
        // nearestIndex reads RgbQuad values, whose channels run blue, green, red, so the entries
        // are rearranged first.
        for (const PaletteEntry& e : pal->entries)
            q.push_back(RgbQuad{e.blue, e.green, e.red, 0});
        const RgbQuad& n =
            q[static_cast<std::size_t>(nearestIndex(q.data(), static_cast<int>(q.size()), v))];
        v = static_cast<std::uint32_t>(n.red) << 16 | static_cast<std::uint32_t>(n.green) << 8 |
            n.blue;
        // A window needs one more match, against the colours the system palette holds now. Other
        // targets keep the entry's exact colour.
        if (c.kind != DcKind::Window)
            return v;
    }
    return displayRgb(v);
}

// The rectangle is ignored: a change to a window marks the screen as a whole, and drawing on a
// bitmap marks nothing.
void touched(Context& c, const Rect&) {
    if (c.kind == DcKind::Window)
        screenChanged();
}

// Fills the parts of one row that the clip leaves. The pixel value must already be encoded for s,
// as no conversion happens here.
void fillSpan(Context& c, Pixmap& s, int y, int x0, int x1, std::uint32_t pixel) {
    for (const Rect& r : c.clip) {
        if (y < r.top || y >= r.bottom)
            continue;
        int a = std::max(x0, r.left);
        int b = std::min(x1, r.right);
        // A rectangle to the left or right of the span gives a >= b and is passed over.
        if (a < b) {
            s.fill(Rect{a, y, b, y + 1}, pixel);
            touched(c, Rect{a, y, b, y + 1});
        }
    }
}

// Exclusive or undoes itself, so a second call over the same span restores the pixels. A pixel
// covered by two clip rectangles would be flipped back within one call, so the clip must not
// overlap itself.
void invertSpan(Context& c, Pixmap& s, int y, int x0, int x1) {
    // At 8 bits the palette index is flipped, not the colour. At 16 and 32 bits the unused top
    // bits are left out.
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

// Coverage 0 changes nothing and 255 stores the colour itself. Between them the old pixel is read
// and mixed in, except at 8 bits.
void blendPixel(Context& c, Pixmap& s, int x, int y, std::uint32_t v, unsigned coverage) {
    if (coverage == 0)
        return;
    for (const Rect& r : c.clip) {
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        std::uint32_t out = v;
        if (coverage < 255) {
            // Indexes cannot be mixed, so below half coverage the old pixel stays, and from 128 on
            // it takes the new colour whole.
            if (s.bpp() == 8 && coverage < 128)
                return;
            if (s.bpp() != 8) {
                std::uint32_t under = s.rgbAt(x, y);
                out = 0;
                // Goes through blue, green and red in turn. Adding 127 rounds the division to
                // nearest: 255 over 0 at coverage 128 gives 32767 / 255 = 128.
                for (int shift = 0; shift <= 16; shift += 8) {
                    std::uint32_t a = v >> shift & 0xFF;
                    std::uint32_t b = under >> shift & 0xFF;
                    out |= ((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
                }
            }
        }
        s.setPixel(x, y, s.encode(out));
        touched(c, Rect{x, y, x + 1, y + 1});
        // Stopping at the first rectangle that holds the pixel keeps it from being blended twice.
        return;
    }
}

// Answers the shared list itself and fills it on first use, so later calls see the entries that
// realizePalette has changed.
const std::vector<RgbQuad>& systemPalette() {
    if (g_systemPalette.empty())
        initSystemPalette();
    return g_systemPalette;
}

} // namespace detail

// These handles stay good for the whole run; they need no deletion, and deleteObject refuses them.
Gdi stockObject(Stock which) {
    Stocks& s = stocks();
    switch (which) {
    case Stock::WhiteBrush:
        return s.whiteBrush;
    case Stock::BlackBrush:
        return s.blackBrush;
    case Stock::NullBrush:
        return s.nullBrush;
    case Stock::WhitePen:
        return s.whitePen;
    case Stock::BlackPen:
        return s.blackPen;
    case Stock::NullPen:
        return s.nullPen;
    case Stock::SystemFont:
        return s.systemFont;
    case Stock::DefaultPalette:
        return s.defaultPalette;
    }
    return nullptr;
}

// An unknown, null or deleted handle gives ObjType::None and sets no error.
ObjType objectType(Gdi h) {
    detail::Object* o = detail::object(h);
    return o ? o->type : ObjType::None;
}

// An object held by some context is refused as busy, so a context's slots keep pointing at live
// objects. A stock object is refused too, but without an error being set.
bool deleteObject(Gdi h) {
    detail::Object* o = detail::object(h);
    if (!o) {
        setLastError(invalidHandleError);
        return false;
    }
    if (o->stock)
        return false;
    if (o->selectedIn > 0) {
        setLastError(busyError);
        return false;
    }
    objects().remove(reinterpret_cast<std::uintptr_t>(h));
    return true;
}

Gdi createPen(int style, int width, ColorRef color) {
    // Accepts the styles from Solid to Null apart from 4.
    if (style < PenStyle::Solid || style > PenStyle::Null || style == 4) {
        setLastError(invalidParameterError);
        return nullptr;
    }
    auto o = newObject(ObjType::Pen);
    o->pen.style = style;
    // A negative width is stored as 0.
    o->pen.width = std::max(width, 0);
    o->pen.color = color;
    return addObject(std::move(o));
}

// The type is checked because a handle of another kind would also be found in the shared table. On
// failure out keeps its value, as in brushInfo, fontInfo and regionRects.
bool penInfo(Gdi pen, LogPen& out) {
    detail::Object* o = detail::object(pen);
    if (!o || o->type != ObjType::Pen)
        return false;
    out = o->pen;
    return true;
}

// The reference is stored whole, top byte included, so a palette reference survives.
Gdi createSolidBrush(ColorRef color) {
    auto o = newObject(ObjType::Brush);
    o->brush.color = color;
    return addObject(std::move(o));
}

// Answers the shared stock brush rather than a new one, so callers have nothing to free. An index
// out of range gives null.
Gdi sysColorBrush(int index) {
    if (index < 0 || index >= SysColorIndex::Count)
        return nullptr;
    return stocks().sysBrushes[static_cast<std::size_t>(index)];
}

bool brushInfo(Gdi brush, LogBrush& out) {
    detail::Object* o = detail::object(brush);
    if (!o || o->type != ObjType::Brush)
        return false;
    out = o->brush;
    return true;
}

// An index out of range gives 0, the same value as black.
ColorRef sysColorRef(int index) {
    if (index < 0 || index >= SysColorIndex::Count)
        return 0;
    return refOfRgb(kSysColors[static_cast<std::size_t>(index)]);
}

// The face is opened before the object is made, so a font that cannot be opened leaves no entry in
// the table.
Gdi createFont(const LogFont& font) {
    auto face = detail::openFace(font);
    if (!face)
        return nullptr;
    auto o = newObject(ObjType::Font);
    o->font = font;
    o->face = std::move(face);
    return addObject(std::move(o));
}

bool fontInfo(Gdi font, LogFont& out) {
    detail::Object* o = detail::object(font);
    if (!o || o->type != ObjType::Font)
        return false;
    out = o->font;
    return true;
}

// An empty or inverted rectangle gives a valid region without rectangles; selected as a clip, it
// lets nothing be drawn.
Gdi createRectRegion(const Rect& r) {
    auto o = newObject(ObjType::Region);
    if (!detail::isEmpty(r))
        o->rects.push_back(r);
    return addObject(std::move(o));
}

bool regionRects(Gdi region, std::vector<Rect>& out) {
    detail::Object* o = detail::object(region);
    if (!o || o->type != ObjType::Region)
        return false;
    out = o->rects;
    return true;
}

// The context is ignored and the bitmap has 32 bits a pixel at any display depth. The display's
// limits are applied to the colours drawn on it, not to its storage.
Gdi createCompatibleBitmap(Dc, int width, int height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        setLastError(invalidParameterError);
        return nullptr;
    }
    auto o = newObject(ObjType::Bitmap);
    o->surface = std::make_unique<Pixmap>(width, height, 32);
    return addObject(std::move(o));
}

// Makes a bitmap whose pixels the caller can write directly through the pointer given in bits.
// That memory belongs to the bitmap and goes with it when it is deleted.
Gdi createDibSection(Dc, const BitmapInfoHeader* info, void** bits) {
    // Set to null before any check, so the caller never keeps an old pointer after a failure.
    if (bits)
        *bits = nullptr;
    if (!info || info->size < sizeof(BitmapInfoHeader) || info->width <= 0 || info->height == 0 ||
        info->width > 32767 || info->height > 32767 || info->height < -32767 || info->planes != 1 ||
        info->compression != BitmapRgb ||
        (info->bitCount != 8 && info->bitCount != 16 && info->bitCount != 32)) {
        setLastError(invalidParameterError);
        return nullptr;
    }
    auto o = newObject(ObjType::Bitmap);
    o->dib = true;
    // The sign of the height gives the row order: positive is bottom-up and negative top-down. The
    // surface itself gets the positive row count.
    const bool bottomUp = info->height > 0;
    o->surface = std::make_unique<Pixmap>(info->width, bottomUp ? info->height : -info->height,
                                          info->bitCount, bottomUp);
    if (info->bitCount == 8) {
        const std::uint32_t used =
            info->clrUsed == 0 ? 256 : std::min<std::uint32_t>(info->clrUsed, 256);
        // The table starts info->size bytes into the block, which may be longer than the
        // structure. The caller must supply clrUsed entries, or 256 when that field is 0; a larger
        // count is cut to 256.
        const auto* table = reinterpret_cast<const RgbQuad*>(
            reinterpret_cast<const std::uint8_t*>(info) + info->size);
        std::memcpy(o->surface->colorTable().data(), table, used * sizeof(RgbQuad));
    }
    if (bits)
        *bits = o->surface->bits();
    return addObject(std::move(o));
}

// Takes over the surface. One with other than 32 bits is marked as a DIB, so that deviceRgb fits
// colours to its own format; a 32-bit one counts as a device bitmap.
Gdi createBitmap(std::unique_ptr<Pixmap> surface) {
    if (!surface)
        return nullptr;
    auto o = newObject(ObjType::Bitmap);
    o->surface = std::move(surface);
    o->dib = o->surface->bpp() != 32;
    return addObject(std::move(o));
}

// The pointer is only lent: it ends with the bitmap, and a handle of another kind gives null.
Pixmap* bitmapSurface(Gdi bitmap) {
    detail::Object* o = detail::object(bitmap);
    return o && o->type == ObjType::Bitmap ? o->surface.get() : nullptr;
}

// Copies 1 to 1024 entries, so the caller's array may go away afterwards.
Gdi createPalette(const PaletteEntry* entries, int count) {
    if (count <= 0 || count > 1024 || !entries) {
        setLastError(invalidParameterError);
        return nullptr;
    }
    auto o = newObject(ObjType::Palette);
    o->entries.assign(entries, entries + count);
    return addObject(std::move(o));
}

int paletteEntries(Gdi palette, int start, int count, PaletteEntry* out) {
    detail::Object* o = detail::object(palette);
    if (!o || o->type != ObjType::Palette)
        return 0;
    const int size = static_cast<int>(o->entries.size());
    // A null out asks for the size alone, whatever start and count say.
    if (!out)
        return size;
    if (start < 0 || start >= size || count <= 0)
        return 0;
    // The request is cut at the end of the palette: from 20 entries, start 15 with count 10 gives
    // 5.
    const int n = std::min(count, size - start);
    std::copy(o->entries.begin() + start, o->entries.begin() + start + n, out);
    return n;
}

// Changes the palette object alone. An 8-bit display goes on showing the old colours until
// realizePalette is called again. The number answered may be less than count when the range runs
// past the end.
int setPaletteEntries(Gdi palette, int start, int count, const PaletteEntry* entries) {
    detail::Object* o = detail::object(palette);
    if (!o || o->type != ObjType::Palette || o->stock || !entries)
        return 0;
    const int size = static_cast<int>(o->entries.size());
    if (start < 0 || start >= size || count <= 0)
        return 0;
    const int n = std::min(count, size - start);
    std::copy(entries, entries + n, o->entries.begin() + start);
    return n;
}

// The top byte of the reference is ignored, and InvalidColor is answered for a handle that is no
// palette or for one without entries.
std::uint32_t nearestPaletteIndex(Gdi palette, ColorRef color) {
    detail::Object* o = detail::object(palette);
    if (!o || o->type != ObjType::Palette || o->entries.empty())
        return InvalidColor;
    std::vector<RgbQuad> q;
    q.reserve(o->entries.size());
    for (const PaletteEntry& e : o->entries)
        q.push_back(RgbQuad{e.blue, e.green, e.red, 0});
    return static_cast<std::uint32_t>(
        nearestIndex(q.data(), static_cast<int>(q.size()), rgbOfRef(color)));
}

namespace {

// Swaps the context's object of one kind; answers the previous handle.
Gdi swapSelected(Gdi& slot, Gdi next) {
    // deleteObject relies on the count kept here, so slots must be changed through this function.
    // Counting down before counting up makes choosing the same handle again harmless.
    Gdi previous = slot;
    if (detail::Object* p = detail::object(previous))
        --p->selectedIn;
    slot = next;
    if (detail::Object* n = detail::object(next))
        ++n->selectedIn;
    return previous;
}

} // namespace

// The last argument is ignored. The choice affects deviceRgb at once, but the display's own
// colours change only in realizePalette.
Gdi selectPalette(Dc dc, Gdi palette, bool) {
    detail::Context* c = contextOrFail(dc);
    detail::Object* o = detail::object(palette);
    if (!c || !o || o->type != ObjType::Palette)
        return nullptr;
    return swapSelected(c->palette, palette);
}

// Copies the selected palette into the free middle of the system palette and answers how many
// entries changed. It gives -1 for a bad context and 0 where the display has no palette or the
// default one is selected.
int realizePalette(Dc dc) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return -1;
    if (displayDepth() > 8)
        return 0;
    detail::Object* o = detail::object(c->palette);
    if (!o || c->palette == stocks().defaultPalette)
        return 0;
    // Called for its effect: it fills g_systemPalette if that is still empty, since the loop below
    // indexes the list directly.
    detail::systemPalette();
    int changed = 0;
    // Entries 10 to 245 can be taken, 236 in all. Further colours of a larger palette get no entry
    // of their own and are matched to the nearest one when drawn.
    int slot = 10;
    for (const PaletteEntry& e : o->entries) {
        if (slot >= 246)
            break;
        RgbQuad q{e.blue, e.green, e.red, 0};
        if (!(e.flags & PcNoCollapse)) {
            // Entries already shown need no slot of their own.
            int n =
                nearestIndex(g_systemPalette.data(), 256, rgbOfRef(rgb(e.red, e.green, e.blue)));
            const RgbQuad& have = g_systemPalette[static_cast<std::size_t>(n)];
            // The nearest entry may still be a different colour, so only an exact match lets this
            // one go without a slot.
            if (have.red == e.red && have.green == e.green && have.blue == e.blue)
                continue;
        }
        // The slot is used up even if it already holds this colour, but only a real difference is
        // counted.
        RgbQuad& s = g_systemPalette[static_cast<std::size_t>(slot++)];
        if (s.red != q.red || s.green != q.green || s.blue != q.blue) {
            s = q;
            ++changed;
        }
    }
    if (changed > 0) {
        // Every top-level window hears of it, so that those with palettes of their own can
        // realise them again.
        std::vector<Window> tops;
        // The handles are gathered first and messages sent afterwards, because a window's handler
        // may create or destroy windows during the walk. The isWindow test below skips those that
        // an earlier handler has destroyed.
        enumThreadWindows([&](Window w) {
            tops.push_back(w);
            return true;
        });
        for (Window w : tops)
            if (isWindow(w))
                sendMessage(w, Msg::PaletteChanged, reinterpret_cast<WParam>(c->window), 0);
    }
    return changed;
}

// Throws away the colours of realised palettes and sends no message, so telling windows is left to
// the caller.
void resetSystemPalette() {
    initSystemPalette();
}

namespace {

// Shared last step of the create functions. Selecting the defaults through swapSelected raises
// their counts, which deleteDc lowers again.
Dc addContext(std::unique_ptr<detail::Context> c) {
    Stocks& s = stocks();
    swapSelected(c->pen, s.blackPen);
    swapSelected(c->brush, s.whiteBrush);
    swapSelected(c->font, s.systemFont);
    swapSelected(c->palette, s.defaultPalette);
    // Window contexts draw through their view and information contexts have no surface, so only a
    // memory context starts with a bitmap.
    if (c->kind == detail::DcKind::Memory)
        swapSelected(c->bitmap, s.bitmap);
    // Needs the bitmap or view in place to know the bounds, and must come before c is moved into
    // the table.
    detail::updateClip(*c);
    return reinterpret_cast<Dc>(contexts().add(std::move(c)));
}

} // namespace

// The context passed in plays no part: the result always starts on the 1 x 1 stock bitmap.
Dc createCompatibleDc(Dc) {
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Memory;
    return addContext(std::move(c));
}

// Has no surface, so its clip stays empty and blits onto it fail; it serves for questions such as
// deviceCaps and nearestColor.
Dc createInfoDc() {
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Info;
    return addContext(std::move(c));
}

// Takes origin, visible area and pixels from the window as they are now. A window without pixels
// gives null.
Dc getDc(Window window) {
    Surface ws = windowSurface(window);
    if (!ws.pixels)
        return nullptr;
    auto c = std::make_unique<detail::Context>();
    c->kind = detail::DcKind::Window;
    c->window = window;
    c->origin = ws.origin;
    c->visible = ws.clip;
    // Wraps the window's own pixels, so drawing reaches them directly. The stride is given in
    // pixels and Pixmap wants bytes, hence the factor of 4.
    c->view = std::make_unique<Pixmap>(ws.pixels, ws.width, ws.height, ws.stride * 4);
    return addContext(std::move(c));
}

// Works as getDc does, with the origin, clip and pixels of the window's frame surface.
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

// The slots are emptied first, which lowers the counts so that deleteObject will accept the
// objects. Once the context is removed, c points at nothing.
bool deleteDc(Dc dc) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return false;
    swapSelected(c->pen, nullptr);
    swapSelected(c->brush, nullptr);
    swapSelected(c->font, nullptr);
    swapSelected(c->palette, nullptr);
    swapSelected(c->bitmap, nullptr);
    contexts().remove(reinterpret_cast<std::uintptr_t>(dc));
    return true;
}

// The window must be the one the context was made for; a mismatch gives false and leaves the
// context alive.
bool releaseDc(Window window, Dc dc) {
    detail::Context* c = contextOrFail(dc);
    if (!c || c->kind != detail::DcKind::Window || c->window != window)
        return false;
    return deleteDc(dc);
}

bool isDc(Dc dc) {
    return detail::context(dc) != nullptr;
}

// Null means either an unknown handle or a context that belongs to no window.
Window dcWindow(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->window : nullptr;
}

Point dcOrigin(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->origin : Point{};
}

// Puts the object in the slot of its kind and answers the one it replaces, for the caller to put
// back later.
Gdi selectObject(Dc dc, Gdi h) {
    detail::Context* c = contextOrFail(dc);
    detail::Object* o = detail::object(h);
    if (!c || !o) {
        setLastError(invalidHandleError);
        return nullptr;
    }
    switch (o->type) {
    case ObjType::Pen:
        return swapSelected(c->pen, h);
    case ObjType::Brush:
        return swapSelected(c->brush, h);
    case ObjType::Font:
        return swapSelected(c->font, h);
    // A bitmap already selected here may be chosen again, and the stock bitmap is shared by all
    // memory contexts that hold no other, so neither counts as busy.
    case ObjType::Bitmap: {
        if (c->kind != detail::DcKind::Memory)
            return nullptr;
        // A bitmap is drawn on through one context at a time.
        if (o->selectedIn > 0 && h != c->bitmap && !o->stock) {
            setLastError(busyError);
            return nullptr;
        }
        Gdi previous = swapSelected(c->bitmap, h);
        // Bounds may differ between the two bitmaps, and an old clip could reach past the new
        // pixels.
        detail::updateClip(*c);
        return previous;
    }
    // Here the answer is the region passed in, since the context keeps a copy of its rectangles
    // and no handle to give back.
    case ObjType::Region:
        return selectClipRegion(dc, h) ? h : nullptr;
    default:
        return nullptr;
    }
}

// Regions fall to the default and give null, because no region handle is kept in a context.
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

// The whole reference is kept, so a palette reference still works when drawing. The former value
// comes back with its top byte, while textColor() removes it: 0x02112233 reads back as 0x112233.
ColorRef setTextColor(Dc dc, ColorRef color) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return std::exchange(c->textColor, color);
}

ColorRef textColor(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->textColor & 0xFFFFFF : InvalidColor;
}

ColorRef setBkColor(Dc dc, ColorRef color) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return std::exchange(c->bkColor, color);
}

ColorRef bkColor(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->bkColor & 0xFFFFFF : InvalidColor;
}

BkMode setBkMode(Dc dc, BkMode mode) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return BkMode::Opaque;
    return std::exchange(c->bkMode, mode);
}

BkMode bkMode(Dc dc) {
    detail::Context* c = detail::context(dc);
    return c ? c->bkMode : BkMode::Opaque;
}

// Turns the reference into the colour that would really appear on this context, then back into a
// reference with a zero top byte.
ColorRef nearestColor(Dc dc, ColorRef color) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return InvalidColor;
    return refOfRgb(detail::deviceRgb(*c, color));
}

// Apart from the check of the handle the context is not consulted: the answers describe the
// screen, even when a bitmap of another depth is selected.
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
        // An 8-bit display promises only the 20 fixed colours; deeper ones answer -1.
        return s.colorDepth <= 8 ? 20 : -1;
    case Caps::RasterCaps:
        return s.colorDepth <= 8 ? Caps::RcPalette : 0;
    case Caps::SizePalette:
        return s.colorDepth <= 8 ? 256 : 0;
    default:
        return 0;
    }
}

// Replaces the user clip, or drops it when region is null. The answer is 0 on failure, 1 for an
// empty clip, 2 for one rectangle and 3 for several.
int selectClipRegion(Dc dc, Gdi region) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return 0;
    if (!region) {
        c->hasUserClip = false;
        c->userClip.clear();
    } else {
        detail::Object* o = detail::object(region);
        // Leaving before anything is changed keeps the former clip when the handle is no region.
        if (!o || o->type != ObjType::Region)
            return 0;
        c->hasUserClip = true;
        // The rectangles are copied, so deleting the region later does not affect the context.
        c->userClip = o->rects;
    }
    detail::updateClip(*c);
    return c->clip.empty() ? 1 : c->clip.size() == 1 ? 2 : 3;
}

int excludeClipRect(Dc dc, int left, int top, int right, int bottom) {
    detail::Context* c = contextOrFail(dc);
    if (!c)
        return 0;
    if (!c->hasUserClip) {
        // Without a clip of its own the context may draw everywhere on its device.
        c->hasUserClip = true;
        c->userClip = {Rect{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20}};
    }
    // Subtracts in logical coordinates, before updateClip moves the clip by the origin. The large
    // starting rectangle extends 1048576 units each way, well past the 32767 limit on bitmap
    // sizes.
    c->userClip = detail::subtract(c->userClip, Rect{left, top, right, bottom});
    detail::updateClip(*c);
    return c->clip.empty() ? 1 : c->clip.size() == 1 ? 2 : 3;
}

// Gives the smallest rectangle around the whole clip, in logical coordinates. It may contain areas
// where nothing can be drawn; an empty clip gives false and leaves out as it was.
bool clipBox(Dc dc, Rect& out) {
    detail::Context* c = contextOrFail(dc);
    if (!c || c->clip.empty())
        return false;
    Rect box = c->clip.front();
    for (const Rect& r : c->clip) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    out = Rect{box.left - c->origin.x, box.top - c->origin.y, box.right - c->origin.x,
               box.bottom - c->origin.y};
    return true;
}

// Copies a block between two contexts, each with its own origin. The source area is cut to its
// surface here, and the target area is cut to the clip in copyPixels.
bool bitBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy,
            std::uint32_t rop) {
    detail::Context* d = contextOrFail(dst);
    detail::Context* s = contextOrFail(src);
    if (!d || !s)
        return false;
    if (rop != SrcCopy) {
        setLastError(invalidParameterError);
        return false;
    }
    Pixmap* ds = detail::target(*d);
    Pixmap* ss = detail::target(*s);
    // An empty block counts as done, but a context without a surface makes the call fail.
    if (!ds || !ss || width <= 0 || height <= 0)
        return ds && ss;
    // Source area in its surface, cut to the surface; the target moves with the cut.
    int srcX = sx + s->origin.x;
    int srcY = sy + s->origin.y;
    int dstX = x + d->origin.x;
    int dstY = y + d->origin.y;
    // Cutting the left edge moves the target by the same amount: srcX -3, dstX 10 and width 20
    // become 0, 13 and 17.
    if (srcX < 0) {
        dstX -= srcX;
        width += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        dstY -= srcY;
        height += srcY;
        srcY = 0;
    }
    width = std::min(width, ss->width() - srcX);
    height = std::min(height, ss->height() - srcY);
    // A source area wholly outside its surface copies nothing and still succeeds.
    if (width <= 0 || height <= 0)
        return true;
    if (ss == ds) {
        // Overlapping copies within one surface go through a copy of the source block.
        Pixmap tmp(width, height, ss->bpp());
        // 8-bit pixels are only indexes, so the copy needs the same colour table to keep its
        // colours.
        if (ss->bpp() == 8)
            tmp.colorTable() = ss->colorTable();
        for (int row = 0; row < height; ++row)
            std::memcpy(tmp.row(row), ss->row(srcY + row) + srcX * ss->bpp() / 8,
                        static_cast<std::size_t>(width) * static_cast<std::size_t>(ss->bpp() / 8));
        copyPixels(*d, *ds, Rect{dstX, dstY, dstX + width, dstY + height}, sourceOf(tmp), 0, 0);
        return true;
    }
    copyPixels(*d, *ds, Rect{dstX, dstY, dstX + width, dstY + height}, sourceOf(*ss), srcX, srcY);
    return true;
}

// Draws part of a picture straight from the caller's memory, which may hold just a band of it:
// lines rows starting with scan startScan. Answers the number of rows left after cutting to that
// band, or 0.
int setDibitsToDevice(Dc dc, int x, int y, int width, int height, int sx, int sy, int startScan,
                      int lines, const void* bits, const BitmapInfoHeader* info, unsigned usage) {
    detail::Context* c = contextOrFail(dc);
    if (!c || !bits || !info || usage != DibRgbColors || info->width <= 0 || info->height == 0 ||
        info->compression != BitmapRgb ||
        (info->bitCount != 8 && info->bitCount != 16 && info->bitCount != 32) || lines <= 0) {
        setLastError(invalidParameterError);
        return 0;
    }
    Pixmap* d = detail::target(*c);
    if (!d)
        return 0;
    const bool bottomUp = info->height > 0;
    PixelSource src;
    src.bits = static_cast<const std::uint8_t*>(bits);
    src.width = info->width;
    // The height is that of the band, since that is all the memory holds; info->height serves only
    // for the row order.
    src.height = lines;
    src.bpp = info->bitCount;
    // Rows end on a 4-byte boundary: 5 pixels of 8 bits take 8 bytes.
    src.stride = ((info->width * info->bitCount + 31) / 32) * 4;
    src.bottomUp = bottomUp;
    if (info->bitCount == 8) {
        // The colours follow the header directly and are read in place, so the caller's block must
        // contain as many as tableCount says.
        src.table = reinterpret_cast<const RgbQuad*>(reinterpret_cast<const std::uint8_t*>(info) +
                                                     info->size);
        src.tableCount = info->clrUsed == 0
                             ? 256
                             : static_cast<int>(std::min<std::uint32_t>(info->clrUsed, 256));
    }
    // Top row of the source block within the rows handed over, counted from the top.
    int top = bottomUp ? lines + startScan - sy - height : sy - startScan;
    // In bottom-up data sy and startScan count from the bottom. For a 100-row picture sent as its
    // lower 50 rows, top is 50 + 0 - 0 - 100 = -50, so the band lands 50 rows further down.
    int left = sx;
    int dstX = x + c->origin.x;
    int dstY = y + c->origin.y;
    int w = width;
    int h = height;
    if (left < 0) {
        dstX -= left;
        w += left;
        left = 0;
    }
    if (top < 0) {
        dstY -= top;
        h += top;
        top = 0;
    }
    // Keeps the copy inside the rows and columns handed over, as copyPixels does not check the
    // source.
    w = std::min(w, src.width - left);
    h = std::min(h, src.height - top);
    if (w <= 0 || h <= 0)
        return 0;
    copyPixels(*c, *d, Rect{dstX, dstY, dstX + w, dstY + h}, src, left, top);
    return h;
}

bool flush() {
    presentIfChanged();
    return true;
}

} // namespace plat

namespace plat {

namespace {

// Reads bytes one at a time, so the address may be unaligned and the host's byte order plays no
// part.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// Reads a stored bitmap from untyped bytes and checks each size before using it. The result is a
// new 32-bit surface with the top row first, or null for data that is too short, malformed or in a
// format not handled.
std::unique_ptr<Pixmap> decodeDib(const std::uint8_t* data, std::size_t size, bool alpha) {
    // The fixed fields below reach up to byte 36, so they may be read only once at least 40 bytes
    // are known to be there.
    if (!data || size < 40)
        return nullptr;
    const std::uint32_t headerSize = le32(data);
    const auto width = static_cast<std::int32_t>(le32(data + 4));
    const auto height = static_cast<std::int32_t>(le32(data + 8));
    const std::uint16_t bits = le16(data + 14);
    const std::uint32_t compression = le32(data + 16);
    std::uint32_t used = le32(data + 32);
    if (headerSize < 40 || headerSize > size || width <= 0 || width > 32767 || height == 0 ||
        height > 32767 || height < -32767 || compression != BitmapRgb ||
        (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return nullptr;
    const bool bottomUp = height > 0;
    const int rows = bottomUp ? height : -height;
    std::size_t colours = 0;
    // A table size of 0 or above the depth's maximum stands for the full table, 16 colours at 4
    // bits and 256 at 8. Deeper formats have no colour table here.
    if (bits <= 8)
        colours = used == 0 || used > (1u << bits) ? (1u << bits) : used;
    const std::size_t tableEnd = headerSize + colours * 4;
    // Rounds up to whole 4-byte units: 5 pixels at 24 bits make 120 bits, stored in 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // Checking tableEnd first keeps the unsigned subtraction from wrapping. The division then
    // counts the complete rows that are present.
    if (tableEnd > size || (size - tableEnd) / stride < static_cast<std::size_t>(rows))
        return nullptr;
    const std::uint8_t* table = data + headerSize;
    const std::uint8_t* pixels = data + tableEnd;
    auto out = std::make_unique<Pixmap>(width, rows, 32);
    for (int y = 0; y < rows; ++y) {
        // Bottom-up data holds the last row first, so output row 0 is read from stored row rows -
        // 1.
        const std::uint8_t* in =
            pixels + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        auto* o = reinterpret_cast<std::uint32_t*>(out->row(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            switch (bits) {
            case 4:
            case 8: {
                // Two 4-bit pixels share a byte, the left one in the high half: 0xA3 gives 10 and
                // then 3.
                const unsigned i = bits == 8 ? in[x] : (x % 2 ? in[x / 2] & 0xF : in[x / 2] >> 4);
                // Indexes outside a short table stay black, which also keeps the read inside the
                // checked data.
                if (i < colours)
                    v = static_cast<std::uint32_t>(table[4 * i + 2]) << 16 |
                        static_cast<std::uint32_t>(table[4 * i + 1]) << 8 | table[4 * i];
                break;
            }
            case 16:
                v = rgb555Table()[le16(in + 2 * x) & 0x7FFF];
                break;
            case 24:
                v = static_cast<std::uint32_t>(in[3 * x + 2]) << 16 |
                    static_cast<std::uint32_t>(in[3 * x + 1]) << 8 | in[3 * x];
                break;
            default:
                // The stored top byte is kept as opacity when the caller asks for it, as drawIcon
                // does, and cleared otherwise.
                v = le32(in + 4 * x);
                if (!alpha)
                    v &= 0xFFFFFF;
                break;
            }
            // Formats without an opacity byte become fully opaque, so they are drawn solid.
            if (alpha && bits != 32)
                v |= 0xFF000000u;
            o[x] = v;
        }
    }
    return out;
}

// The decoded surface has 32 bits a pixel, so createBitmap treats it as a device bitmap whatever
// the depth of the stored one.
Gdi loadBitmap(Module module, std::uint16_t id) {
    ResourceBytes bytes;
    if (!findResource(module, ResType::Bitmap, id, bytes))
        return nullptr;
    std::unique_ptr<Pixmap> pixels = decodeDib(bytes.data, bytes.size);
    if (!pixels) {
        setLastError(invalidParameterError);
        return nullptr;
    }
    return createBitmap(std::move(pixels));
}

// Draws the icon pixel by pixel through the clip, with each pixel's opacity as its blending
// coverage. Gives false for a bad context, an icon without an image or data that cannot be
// decoded.
bool drawIcon(Dc dc, int x, int y, Icon icon) {
    detail::Context* c = contextOrFail(dc);
    const ImageResource* image = icon ? iconImage(icon) : nullptr;
    if (!c || !image)
        return false;
    // Icons are shared and never destroyed, so their decoded pixels are kept for reuse.
    static std::vector<std::pair<Icon, std::unique_ptr<Pixmap>>> decoded;
    Pixmap* pixels = nullptr;
    for (auto& [key, value] : decoded)
        if (key == icon)
            pixels = value.get();
    if (!pixels) {
        auto d = decodeDib(image->bytes.data, image->bytes.size, true);
        // A failed decode is not remembered, so the next call tries again.
        if (!d)
            return false;
        // Taken before the owner is moved into the list. Moving the owner, or growing the list
        // later, does not move the surface itself.
        pixels = d.get();
        decoded.emplace_back(icon, std::move(d));
    }
    Pixmap* target = detail::target(*c);
    // An information context has nothing to draw on, which counts as success.
    if (!target)
        return true;
    for (int row = 0; row < pixels->height(); ++row) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(pixels->row(row));
        for (int col = 0; col < pixels->width(); ++col) {
            const std::uint32_t v = in[col];
            // The colour is fitted to the display before blending on a window or device bitmap; a
            // DIB gets it as it is, and blendPixel encodes it.
            const std::uint32_t shown =
                isDisplayFormat(*c) ? displayRgb(v & 0xFFFFFF) : v & 0xFFFFFF;
            // The top byte runs from 0, which leaves the pixel alone, to 255, which replaces it.
            // The context's origin turns the logical position into a surface position.
            detail::blendPixel(*c, *target, x + col + c->origin.x, y + row + c->origin.y, shown,
                               v >> 24);
        }
    }
    return true;
}

} // namespace plat
