/*
 * Draws on a native device context and tracks what it has selected there. Each setter selects a
 * handle, keeps its own copy of the wrapper and remembers the object the context held at first,
 * which a null argument selects back. Drawing calls convert coordinates to int and pass them on.
 * The destructor undoes the selections through reset before it gives up the context, and frees the
 * bitmap and image header last.
 */
#include "zGraphics.h"

#include <cstdint>
#include <vector>

#include "plat/gdi.h"
#include "zApp.h"
#include "zBrush.h"
#include "zError.h"
#include "zFont.h"
#include "zGdiHandleCache.h"
#include "zIcon.h"
#include "zModule.h"
#include "zPalette.h"
#include "zPen.h"
#include "zWindow.h"

namespace {

// The kind decides the context's end: kPaint leaves it alone, kWindow releases it to its window,
// and kOwned deletes it.
enum Kind { kPaint = 0, kWindow = 1, kOwned = 2 };

plat::Dc dcOf(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Dc>(h);
}
plat::Gdi gdiOf(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Gdi>(h);
}
SYSTEM_INFO_STRUCT* opaque(plat::Gdi h) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(h);
}
SYSTEM_INFO_STRUCT* opaque(plat::Dc h) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(h);
}
plat::Rect rectOf(const zRect& r) {
    return plat::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                      static_cast<int>(r.bottom)};
}

} // namespace

// Paint takes precedence: with both paint and a window the kind is kPaint, so the context is not
// released here.
zGraphics::zGraphics(SYSTEM_INFO_STRUCT* dc, zWindow* window, bool paint)
    : m_kind(paint    ? kPaint
             : window ? kWindow
                      : kOwned),
      m_window(window ? window->getPeer() : nullptr), m_prevBrush(nullptr), m_prevPen(nullptr),
      m_prevFont(nullptr), m_prevPalette(nullptr), m_brush(nullptr), m_pen(nullptr),
      m_font(nullptr), m_palette(nullptr), m_background(), m_match(true), m_dc(dc),
      m_bitmap(nullptr), m_imageHeader(nullptr), m_imageBits(nullptr), m_clip(nullptr) {}

zGraphics::zGraphics(zGraphics* compatible, const zSize& size)
    : zGraphics(nullptr, nullptr, false) {
    plat::Dc ref = compatible ? dcOf(compatible->m_dc) : nullptr;
    m_dc = opaque(plat::createCompatibleDc(ref));
    // The bitmap is made from ref, not from the new memory context, whose initial bitmap is
    // monochrome and would give a monochrome surface.
    plat::Gdi bitmap = plat::createCompatibleBitmap(ref, static_cast<int>(size.width),
                                                    static_cast<int>(size.height));
    m_bitmap = opaque(bitmap);
    if (m_dc && bitmap)
        plat::selectObject(dcOf(m_dc), bitmap);
}

zGraphics::zGraphics(zGraphics* compatible, zModule* module, unsigned short bitmapId)
    : zGraphics(nullptr, nullptr, false) {
    m_dc = opaque(plat::createCompatibleDc(compatible ? dcOf(compatible->m_dc) : nullptr));
    plat::Gdi bitmap = plat::loadBitmap(
        reinterpret_cast<plat::Module>(module ? module->getInstance() : nullptr), bitmapId);
    if (!bitmap) {
        plat::deleteDc(dcOf(m_dc));
        // The delegated constructor has already finished, so the throw runs the destructor.
        // Clearing m_dc keeps it from deleting the context a second time.
        m_dc = nullptr;
        throw zError("Cannot find bitmap id", bitmapId, __FILE__, __LINE__);
    }
    m_bitmap = opaque(bitmap);
    plat::selectObject(dcOf(m_dc), bitmap);
}

zGraphics::zGraphics() : zGraphics(nullptr, nullptr, false) {}

zGraphics::~zGraphics() {
    // The earlier objects must go back while the context still exists, since an object cannot be
    // deleted properly while it is selected.
    reset();
    if (m_kind == kWindow)
        plat::releaseDc(reinterpret_cast<plat::Window>(m_window), dcOf(m_dc));
    else if (m_kind == kOwned && m_dc)
        plat::deleteDc(dcOf(m_dc));
    // Deleted after the context for the same reason: until then the bitmap is still selected in
    // it. A section's bits go with its bitmap, so m_imageBits is not freed separately.
    if (m_bitmap)
        plat::deleteObject(gdiOf(m_bitmap));
    if (m_imageHeader)
        zApp::free(m_imageHeader);
}

void zGraphics::attachImage(SYSTEM_INFO_STRUCT* dc, SYSTEM_INFO_STRUCT* bitmap, void* header,
                            void* bits) {
    // The fields are overwritten without freeing earlier values, so this belongs on an object made
    // by the empty constructor, and once only.
    m_dc = dc;
    m_bitmap = bitmap;
    m_imageHeader = header;
    m_imageBits = bits;
}

void zGraphics::selectHandle(SYSTEM_INFO_STRUCT* handle, SYSTEM_INFO_STRUCT*& previous) {
    plat::Gdi old = plat::selectObject(dcOf(m_dc), gdiOf(handle));
    // Only the first replaced handle is kept. If the context held A and then gets B and C,
    // previous stays A, and A is what a later deselection restores.
    if (!previous)
        previous = opaque(old);
}

void zGraphics::setBrush(zBrush* brush) {
    if (brush) {
        SYSTEM_INFO_STRUCT* h = brush->getPeer(this);
        // Selecting the same handle again is skipped, as is a null handle, which leaves the
        // present brush in the context.
        if (!(m_brush && m_brush->m_entry && m_brush->m_entry->handle == h) && h)
            selectHandle(h, m_prevBrush);
    } else if (m_prevBrush) {
        plat::selectObject(dcOf(m_dc), gdiOf(m_prevBrush));
    }
    // The old copy goes only after the new handle is selected; it may hold the last reference, and
    // its handle must not be deleted while in use.
    delete m_brush;
    m_brush = brush ? new zBrush(*brush) : nullptr;
}

zBrush* zGraphics::getBrush() {
    // The caller gets a new object and must delete it. Without a brush set here, the one currently
    // in the context is wrapped instead.
    if (m_brush)
        return new zBrush(*m_brush);
    plat::Gdi h = plat::currentObject(dcOf(m_dc), plat::ObjType::Brush);
    return h ? new zBrush(opaque(h)) : nullptr;
}

void zGraphics::setPen(zPen* pen) {
    if (pen) {
        SYSTEM_INFO_STRUCT* h = pen->getPeer(this);
        // The pen follows the same order as the brush: compare handles, select, then drop the old
        // copy.
        if (!(m_pen && m_pen->m_entry && m_pen->m_entry->handle == h) && h)
            selectHandle(h, m_prevPen);
    } else if (m_prevPen) {
        plat::selectObject(dcOf(m_dc), gdiOf(m_prevPen));
    }
    delete m_pen;
    m_pen = pen ? new zPen(*pen) : nullptr;
}

zPen* zGraphics::getPen() {
    // As with getBrush, the result is a new object that the caller deletes.
    if (m_pen)
        return new zPen(*m_pen);
    plat::Gdi h = plat::currentObject(dcOf(m_dc), plat::ObjType::Pen);
    return h ? new zPen(opaque(h)) : nullptr;
}

void zGraphics::setFont(zFont* font) {
    if (font) {
        SYSTEM_INFO_STRUCT* h = font->getPeer();
        if (!(m_font && m_font->getPeer() == h) && h)
            selectHandle(h, m_prevFont);
    } else if (m_prevFont) {
        plat::selectObject(dcOf(m_dc), gdiOf(m_prevFont));
    }
    delete m_font;
    // The copy adds a reference to the font's entry, so the caller may destroy its own zFont while
    // the font is still selected.
    m_font = font ? new zFont(*font) : nullptr;
}

zFont* zGraphics::getFont() {
    if (m_font)
        return new zFont(*m_font);
    plat::Gdi h = plat::currentObject(dcOf(m_dc), plat::ObjType::Font);
    // This constructor marks a newly seen handle as stock, so deleting the result leaves the
    // context's font alive.
    return h ? new zFont(opaque(h)) : nullptr;
}

void zGraphics::setPalette(const zPalette* palette) {
    if (palette) {
        SYSTEM_INFO_STRUCT* h = palette->getPeer();
        if (!(m_palette && m_palette->getPeer() == h) && h) {
            // Palettes need their own call, as selectObject does not accept them; false lets the
            // palette act as a foreground one when the window has the focus.
            plat::Gdi old = plat::selectPalette(dcOf(m_dc), gdiOf(h), false);
            if (!m_prevPalette)
                m_prevPalette = opaque(old);
        }
    } else if (m_prevPalette) {
        plat::selectPalette(dcOf(m_dc), gdiOf(m_prevPalette), false);
    }
    delete m_palette;
    m_palette = palette ? new zPalette(*palette) : nullptr;
}

void zGraphics::realizePalette() {
    // Selecting a palette does not map its colors to the display; this step does, so it follows
    // setPalette.
    plat::realizePalette(dcOf(m_dc));
}

void zGraphics::reset() {
    setBrush(nullptr);
    setPen(nullptr);
    setFont(nullptr);
    setPalette(nullptr);
    clearClip();
}

unsigned long zGraphics::peerColor(const zColor& c) const {
    // Blue is the high byte and red the low one: red 255, green 128, blue 0 gives 0x0080FF.
    const unsigned long value = static_cast<unsigned long>(c.getBlue()) << 16 |
                                static_cast<unsigned long>(c.getGreen()) << 8 | c.getRed();
    // With matching on, the added flag asks for the nearest color in the selected palette.
    return m_match ? (plat::PaletteRelative | value) : value;
}

void zGraphics::setTextColor(const zColor& c) {
    plat::setTextColor(dcOf(m_dc), static_cast<plat::ColorRef>(peerColor(c)));
}

zColor zGraphics::getTextColor() {
    const plat::ColorRef c = plat::textColor(dcOf(m_dc));
    zColor out;
    out.setPeerColor(&c);
    return out;
}

void zGraphics::setBackgroundColor(const zColor& c) {
    // With matching on, the stored color is built against this context, so getBackgroundColor can
    // answer something other than c. Transparency is still read from c.
    m_background = m_match ? zColor(this, c) : c;
    plat::setBkMode(dcOf(m_dc),
                    c.isTransparent() ? plat::BkMode::Transparent : plat::BkMode::Opaque);
    std::uint32_t native;
    m_background.getPeerColor(&native);
    plat::setBkColor(dcOf(m_dc), native);
}

zPoint zGraphics::writeText(const zString& text, const zPoint& at) {
    plat::textOut(dcOf(m_dc), static_cast<int>(at.x), static_cast<int>(at.y), text.c_str(),
                  static_cast<int>(text.length()));
    // Only x advances: text 35 wide written at x 10 answers x 45, where the next piece can start.
    return zPoint(at.x + getWidth(text), at.y);
}

namespace {

unsigned justifyFlags(zGraphics::TJustify justify) {
    switch (justify) {
    case zGraphics::TJ_CENTER:
        return plat::DrawText::Center;
    case zGraphics::TJ_RIGHT:
        return plat::DrawText::Right;
    // Values outside the enumeration fall back to left alignment.
    default:
        return plat::DrawText::Left;
    }
}

} // namespace

void zGraphics::writeText(const zString& text, const zRect& area, TJustify justify, bool expandTabs,
                          bool endEllipsis) {
    // NoPrefix draws an ampersand as itself instead of underlining the next character, and NoClip
    // lets long text run past the area.
    unsigned flags = justifyFlags(justify) | plat::DrawText::WordBreak | plat::DrawText::NoClip |
                     plat::DrawText::NoPrefix;
    if (endEllipsis)
        flags |= plat::DrawText::EndEllipsis;
    if (expandTabs)
        flags |= plat::DrawText::ExpandTabs;
    plat::Rect r = rectOf(area);
    plat::drawText(dcOf(m_dc), text.c_str(), -1, r, flags);
}

zSize zGraphics::sizeText(const zString& text, const zRect& area, TJustify justify,
                          bool expandTabs) {
    // The layout flags match the rectangle form of writeText, so both wrap alike; CalcRect
    // measures without drawing. The end ellipsis is not considered.
    unsigned flags = justifyFlags(justify) | plat::DrawText::WordBreak | plat::DrawText::NoClip |
                     plat::DrawText::NoPrefix | plat::DrawText::CalcRect;
    if (expandTabs)
        flags |= plat::DrawText::ExpandTabs;
    // The area's width sets where lines wrap, and drawText then changes this local copy to the
    // measured extent.
    plat::Rect r = rectOf(area);
    plat::drawText(dcOf(m_dc), text.c_str(), -1, r, flags);
    return zSize(r.right - r.left, r.bottom - r.top);
}

int zGraphics::getWidth(const zString& text) {
    if (text.length() == 0)
        return 0;
    // The result packs height and width: 0x00100023 means 16 high and 35 wide, and the mask keeps
    // the 35. With no tab stops given, default ones apply.
    return static_cast<int>(plat::tabbedTextExtent(dcOf(m_dc), text.c_str(),
                                                   static_cast<int>(text.length()), 0, nullptr) &
                            0xFFFF);
}

int zGraphics::getAscent() {
    plat::TextMetrics tm;
    // A failed query answers 0, as it does in getDescent and getHeight.
    return plat::textMetrics(dcOf(m_dc), tm) ? tm.ascent : 0;
}

int zGraphics::getDescent() {
    plat::TextMetrics tm;
    return plat::textMetrics(dcOf(m_dc), tm) ? tm.descent : 0;
}

int zGraphics::getHeight() {
    plat::TextMetrics tm;
    return plat::textMetrics(dcOf(m_dc), tm) ? tm.height : 0;
}

zString zGraphics::getFontName() {
    std::string face = plat::textFace(dcOf(m_dc));
    // Names are cut to 99 characters.
    if (face.size() > 99)
        face.resize(99);
    return zString(face.c_str());
}

void zGraphics::moveTo(const zPoint& p) {
    // Sets the current position, from which the next lineTo starts.
    plat::moveTo(dcOf(m_dc), static_cast<int>(p.x), static_cast<int>(p.y));
}

void zGraphics::lineTo(const zPoint& p) {
    // The end point itself is not drawn, but becomes the new current position.
    plat::lineTo(dcOf(m_dc), static_cast<int>(p.x), static_cast<int>(p.y));
}

namespace {

std::vector<plat::Point> pointsOf(const zPoint points[], int n) {
    std::vector<plat::Point> out;
    for (int i = 0; i < n; ++i)
        out.push_back(plat::Point{static_cast<int>(points[i].x), static_cast<int>(points[i].y)});
    return out;
}

} // namespace

void zGraphics::polyLine(const zPoint points[], int n) {
    // An empty or negative count draws nothing, so the array is not read.
    if (n <= 0)
        return;
    std::vector<plat::Point> p = pointsOf(points, n);
    plat::polyline(dcOf(m_dc), p.data(), n);
}

void zGraphics::rectangle(const zRect& r) {
    // Outlines with the selected pen and fills with the selected brush; the right and bottom edges
    // are exclusive.
    plat::rectangle(dcOf(m_dc), static_cast<int>(r.left), static_cast<int>(r.top),
                    static_cast<int>(r.right), static_cast<int>(r.bottom));
}

void zGraphics::ellipse(const zRect& r) {
    plat::ellipse(dcOf(m_dc), static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right), static_cast<int>(r.bottom));
}

void zGraphics::roundRectangle(const zRect& r, const zSize& corner) {
    // The corner is the full size of the rounding ellipse, so 10 by 10 gives a radius of 5.
    plat::roundRect(dcOf(m_dc), static_cast<int>(r.left), static_cast<int>(r.top),
                    static_cast<int>(r.right), static_cast<int>(r.bottom),
                    static_cast<int>(corner.width), static_cast<int>(corner.height));
}

void zGraphics::polygon(const zPoint points[], int n) {
    if (n <= 0)
        return;
    std::vector<plat::Point> p = pointsOf(points, n);
    // Unlike polyLine, this joins the last point to the first and fills the inside.
    plat::polygon(dcOf(m_dc), p.data(), n);
}

void zGraphics::fillRect(const zRect& r) {
    // With no brush set here, the fill uses whatever brush the context holds.
    plat::Gdi brush = m_brush ? gdiOf(m_brush->getPeer(this))
                              : plat::currentObject(dcOf(m_dc), plat::ObjType::Brush);
    plat::fillRect(dcOf(m_dc), rectOf(r), brush);
}

void zGraphics::fillRect(const zRect& r, zColor::SYSCOLOR sysColor) {
    bool known;
    const int index = zColor::getSysColorCode(sysColor, known);
    // The system owns this brush, so it is not deleted afterwards.
    plat::fillRect(dcOf(m_dc), rectOf(r), plat::sysColorBrush(index));
}

void zGraphics::invertRect(const zRect& r) {
    // Inverting the same rectangle twice restores the picture.
    plat::invertRect(dcOf(m_dc), rectOf(r));
}

void zGraphics::focusRect(const zRect& r) {
    // Drawn by exclusive or, so a second call with the same rectangle erases it.
    plat::drawFocusRect(dcOf(m_dc), rectOf(r));
}

zInset zGraphics::controlRect3D(const zRect& r, bool raised, bool thin) {
    unsigned edge;
    if (thin)
        edge = raised ? plat::Edge::RaisedOuter : plat::Edge::SunkenOuter;
    else
        edge = raised ? plat::Edge::Raised : plat::Edge::Sunken;
    plat::Rect inner = rectOf(r);
    // Adjust shrinks inner by the edge drawn. For r from 0,0 to 100,20 a thick edge leaves 2,2 to
    // 98,18, so each inset is 2.
    plat::drawEdge(dcOf(m_dc), inner, edge, plat::Edge::All | plat::Edge::Adjust);
    return zInset(inner.left - r.left, inner.top - r.top, r.right - inner.right,
                  r.bottom - inner.bottom);
}

void zGraphics::setClip(const zRect& r) {
    plat::Gdi region = plat::createRectRegion(rectOf(r));
    // The context takes a copy of the region, so the handle in m_clip is kept just to be deleted
    // later.
    plat::selectClipRegion(dcOf(m_dc), region);
    if (m_clip)
        plat::deleteObject(gdiOf(m_clip));
    m_clip = opaque(region);
}

void zGraphics::removeClip(const zRect& r) {
    // This narrows the current clip and stores nothing in m_clip; clearClip undoes it too.
    plat::excludeClipRect(dcOf(m_dc), static_cast<int>(r.left), static_cast<int>(r.top),
                          static_cast<int>(r.right), static_cast<int>(r.bottom));
}

void zGraphics::clearClip() {
    // A null region removes clipping altogether, including parts taken out by removeClip.
    plat::selectClipRegion(dcOf(m_dc), nullptr);
    if (m_clip) {
        plat::deleteObject(gdiOf(m_clip));
        m_clip = nullptr;
    }
}

void zGraphics::copyImage(zGraphics* source, zRect area, zPoint to) {
    if (!source)
        return;
    long sx = area.left;
    long sy = area.top;
    // The part left of the source is skipped and the target moves by as much: left -5, right 20
    // and target x 10 become source x 0, width 20 and target x 15.
    if (sx < 0) {
        to.x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        to.y -= sy;
        sy = 0;
    }
    const int width = static_cast<int>(area.right - sx);
    const int height = static_cast<int>(area.bottom - sy);
    if (source->m_imageHeader) {
        const auto* header = static_cast<const plat::BitmapInfoHeader*>(source->m_imageHeader);
        const int imageHeight = header->height;
        // The source y counts from the bottom of the image: with height 100 and an area from 10 to
        // 30, it is 100 - 30 = 70.
        plat::setDibitsToDevice(dcOf(m_dc), static_cast<int>(to.x), static_cast<int>(to.y), width,
                                height, static_cast<int>(sx),
                                static_cast<int>(imageHeight - area.bottom), 0, imageHeight,
                                source->m_imageBits, header, plat::DibRgbColors);
        return;
    }
    plat::bitBlt(dcOf(m_dc), static_cast<int>(to.x), static_cast<int>(to.y), width, height,
                 dcOf(source->m_dc), static_cast<int>(sx), static_cast<int>(sy), plat::SrcCopy);
}

void zGraphics::copyImage(zIcon* icon, const zPoint& at) {
    // A null icon draws nothing.
    if (!icon)
        return;
    plat::drawIcon(dcOf(m_dc), static_cast<int>(at.x), static_cast<int>(at.y),
                   reinterpret_cast<plat::Icon>(icon->getPeer(this)));
}
