// The object table and the stock objects; pens, brushes, fonts, regions and bitmaps made,
// asked about and deleted.
#include "gdi/objects.h"

#include <algorithm>

#include "gdi/color.h"
#include "gdi/palette.h"
#include "gdi/text.h"
#include "handle_table.h"
#include "plat/error.h"

namespace plat {

namespace detail {

namespace {

// The table is built on first use, so code running during static initialisation elsewhere can
// already add objects to it.
HandleTable<Object>& objects() {
    static HandleTable<Object> t{"a drawing object"};
    return t;
}

Gdi makeStock(std::unique_ptr<Object> o) {
    o->stock = true;
    return addObject(std::move(o));
}

} // namespace

// Building the stock objects first means they are in the table before any handle is looked up.
// Code that runs while stocks() is still building must not come through here: entering the
// initialisation of a function-local static again from within itself is undefined behaviour.
Object* object(Gdi handle) {
    stocks();
    return objects().find(reinterpret_cast<std::uintptr_t>(handle));
}

// Takes over ownership of the record and returns the table's key as the handle. It does not call
// stocks(), because stocks() itself adds its objects through here while it is being built.
Gdi addObject(std::unique_ptr<Object> o) {
    return reinterpret_cast<Gdi>(objects().add(std::move(o)));
}

const StockObjects& stocks() {
    // The lambda runs once, on the first call, and the language makes other threads wait until it
    // has finished. Later calls return the same handles.
    static const StockObjects s = [] {
        StockObjects st{};
        auto brush = [](bool hollow, ColorRef c) {
            auto o = std::make_unique<BrushObject>();
            o->brush.hollow = hollow;
            o->brush.color = c;
            return makeStock(std::move(o));
        };
        auto pen = [](int style, ColorRef c) {
            auto o = std::make_unique<PenObject>();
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
        auto font = std::make_unique<FontObject>();
        // These values are what fontInfo reports for the system font. The face is set directly
        // from systemFace() and is not opened from this description, so a change here alone does
        // not change how text looks.
        font->font.height = 16;
        font->font.weight = 700;
        font->font.pitchAndFamily = FontFamily::Swiss;
        font->font.faceName = "System";
        font->face = systemFace();
        st.systemFont = makeStock(std::move(font));
        auto pal = std::make_unique<PaletteObject>();
        // Splits each 0x00RRGGBB colour into bytes: 0xA6CAF0 gives red 0xA6, green 0xCA and blue
        // 0xF0. The default palette thus holds the 20 static colours in their table order.
        for (std::uint32_t c : staticColors()) {
            PaletteEntry e;
            e.red = static_cast<std::uint8_t>(c >> 16);
            e.green = static_cast<std::uint8_t>(c >> 8);
            e.blue = static_cast<std::uint8_t>(c);
            pal->entries.push_back(e);
        }
        st.defaultPalette = makeStock(std::move(pal));
        // A 1 x 1 bitmap of 32 bits. stockObject has no case for it, so code reaches it through
        // stocks().
        auto bmp = std::make_unique<BitmapObject>();
        bmp->surface = std::make_unique<Pixmap>(1, 1, 32);
        st.bitmap = makeStock(std::move(bmp));
        // The system colours are read once, here, and each brush keeps the colour it got at that
        // moment.
        for (int i = 0; i < SysColorIndex::Count; ++i)
            st.sysBrushes[static_cast<std::size_t>(i)] = brush(false, sysColorBgr(i));
        return st;
    }();
    return s;
}

} // namespace detail

using detail::BitmapObject;
using detail::BrushObject;
using detail::FontObject;
using detail::PenObject;
using detail::RegionObject;

// A value outside the cases gives null and sets no error.
Gdi stockObject(Stock which) {
    const detail::StockObjects& s = detail::stocks();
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

ObjType objectType(Gdi h) {
    detail::Object* o = detail::object(h);
    return o ? o->type : ObjType::None;
}

bool deleteObject(Gdi h) {
    detail::Object* o = detail::object(h);
    if (!o) {
        setLastError(Error::InvalidHandle);
        return false;
    }
    // Stock objects are shared by the whole program, so deleting one is refused, here without
    // setting an error code.
    if (o->stock)
        return false;
    // Contexts hold plain handles and no share of the object. An object still selected must
    // therefore stay, or a context would be left with a handle that finds nothing.
    if (o->selectedIn > 0) {
        setLastError(Error::Busy);
        return false;
    }
    detail::objects().remove(reinterpret_cast<std::uintptr_t>(h));
    return true;
}

Gdi createPen(int style, int width, ColorRef color) {
    // Styles from Solid to Null are accepted except 4, which fails like a style out of range.
    if (style < PenStyle::Solid || style > PenStyle::Null || style == 4) {
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    auto o = std::make_unique<PenObject>();
    o->pen.style = style;
    // A negative width is stored as 0, so -3 is reported by penInfo as 0. The rasterizer raises 0
    // to 1 when it draws, so such a pen makes lines one pixel thick.
    o->pen.width = std::max(width, 0);
    o->pen.color = color;
    return detail::addObject(std::move(o));
}

bool penInfo(Gdi pen, LogPen& out) {
    // objectOf gives null both for a dead handle and for an object of another kind; in either case
    // out keeps its old contents.
    PenObject* o = detail::objectOf<PenObject>(pen);
    if (!o)
        return false;
    out = o->pen;
    return true;
}

Gdi createSolidBrush(ColorRef color) {
    auto o = std::make_unique<BrushObject>();
    o->brush.color = color;
    return detail::addObject(std::move(o));
}

// Returns a shared stock brush, so a call creates nothing and the caller has nothing to delete;
// deleteObject refuses the handle anyway.
Gdi sysColorBrush(int index) {
    if (index < 0 || index >= SysColorIndex::Count)
        return nullptr;
    return detail::stocks().sysBrushes[static_cast<std::size_t>(index)];
}

bool brushInfo(Gdi brush, LogBrush& out) {
    BrushObject* o = detail::objectOf<BrushObject>(brush);
    if (!o)
        return false;
    out = o->brush;
    return true;
}

Gdi createFont(const LogFont& font) {
    // The face is opened before the record is made, so a font object from here has a face and a
    // failure leaves nothing in the table.
    auto face = detail::openFace(font);
    if (!face)
        return nullptr;
    auto o = std::make_unique<FontObject>();
    o->font = font;
    o->face = std::move(face);
    return detail::addObject(std::move(o));
}

bool fontInfo(Gdi font, LogFont& out) {
    FontObject* o = detail::objectOf<FontObject>(font);
    if (!o)
        return false;
    out = o->font;
    return true;
}

// An empty rectangle is no error: it gives a valid region with no rectangles, for which
// regionRects succeeds with an empty list.
Gdi createRectRegion(const Rect& r) {
    auto o = std::make_unique<RegionObject>();
    if (!r.empty())
        o->rects.push_back(r);
    return detail::addObject(std::move(o));
}

bool regionRects(Gdi region, std::vector<Rect>& out) {
    RegionObject* o = detail::objectOf<RegionObject>(region);
    if (!o)
        return false;
    out = o->rects;
    return true;
}

// The context is ignored and the bitmap has 32 bits per pixel whatever the display's depth.
Gdi createCompatibleBitmap(Dc, int width, int height) {
    // The upper bound keeps Pixmap's int arithmetic in range: 32767 pixels of 32 bits are 1048544
    // bits, or 131068 bytes a row.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    auto o = std::make_unique<BitmapObject>();
    o->surface = std::make_unique<Pixmap>(width, height, 32);
    return detail::addObject(std::move(o));
}

Gdi createBitmap(std::unique_ptr<Pixmap> surface) {
    if (!surface)
        return nullptr;
    auto o = std::make_unique<BitmapObject>();
    o->surface = std::move(surface);
    // A 32-bit surface counts as being in the display's format; one of 8 or 16 bits is marked as
    // drawn in its own.
    o->dib = o->surface->bpp() != 32;
    return detail::addObject(std::move(o));
}

// The bitmap object keeps ownership, so the pointer must not be used after the bitmap is deleted.
Pixmap* bitmapSurface(Gdi bitmap) {
    BitmapObject* o = detail::objectOf<BitmapObject>(bitmap);
    return o ? o->surface.get() : nullptr;
}

} // namespace plat
