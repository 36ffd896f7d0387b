#pragma once
// The drawing objects behind Gdi handles: one record per kind, each with only its own data,
// in one handle table. Stock objects are made once and never deleted.
#include <array>
#include <memory>
#include <vector>

#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "region.h"

namespace plat::detail {

struct FontFace;

struct Object {
    explicit Object(ObjType kind) : type(kind) {}
    virtual ~Object() = default;
    const ObjType type;
    bool stock = false;
    int selectedIn = 0; // contexts holding it
};

struct PenObject final : Object {
    static constexpr ObjType kind = ObjType::Pen;
    PenObject() : Object(kind) {}
    LogPen pen;
};

struct BrushObject final : Object {
    static constexpr ObjType kind = ObjType::Brush;
    BrushObject() : Object(kind) {}
    LogBrush brush;
};

struct FontObject final : Object {
    static constexpr ObjType kind = ObjType::Font;
    FontObject() : Object(kind) {}
    LogFont font;
    std::shared_ptr<FontFace> face;
};

struct BitmapObject final : Object {
    static constexpr ObjType kind = ObjType::Bitmap;
    BitmapObject() : Object(kind) {}
    std::unique_ptr<Pixmap> surface;
    bool dib = false; // device-independent: drawn in its own format, not the display's
};

struct PaletteObject final : Object {
    static constexpr ObjType kind = ObjType::Palette;
    PaletteObject() : Object(kind) {}
    std::vector<PaletteEntry> entries;
};

struct RegionObject final : Object {
    static constexpr ObjType kind = ObjType::Region;
    RegionObject() : Object(kind) {}
    Region rects;
};

// The live object a handle names, or null.
Object* object(Gdi handle);
// The same when it is of kind T, else null.
template <typename T>
T* objectOf(Gdi handle) {
    Object* o = object(handle);
    return o && o->type == T::kind ? static_cast<T*>(o) : nullptr;
}

Gdi addObject(std::unique_ptr<Object> o);

struct StockObjects {
    Gdi whiteBrush, blackBrush, nullBrush, whitePen, blackPen, nullPen, systemFont, defaultPalette,
        bitmap;
    std::array<Gdi, SysColorIndex::Count> sysBrushes;
};
const StockObjects& stocks();

} // namespace plat::detail
