/*
 * Describes a pen by colour, width and dash flags and creates the native one when getPeer first
 * needs it. From then on the handle in m_entry is reused, so later graphics do not change it. A
 * copy made after that shares the entry; one made before creates its own.
 */
#include "zPen.h"

#include <cstdint>

#include "plat/gdi.h"
#include "zGdiHandleCache.h"
#include "zGraphics.h"

zPen::zPen(const zColor& color, int width) : zPen(color, width, false, false) {}

zPen::zPen(const zColor& color, int width, bool dashed, bool dotted)
    : m_entry(nullptr), m_color(color), m_width(width), m_dashed(dashed), m_dotted(dotted) {}

zPen::zPen(zPen& other)
    : m_entry(other.m_entry), m_color(other.m_color), m_width(other.m_width),
      m_dashed(other.m_dashed), m_dotted(other.m_dotted) {
    if (m_entry)
        ++m_entry->count;
}

zPen::zPen(SYSTEM_INFO_STRUCT* handle)
    : m_entry(nullptr), m_color(), m_width(0), m_dashed(false), m_dotted(false) {
    // The fields are placeholders here; getColor and getWidth ask the native pen instead.
    m_entry = zGdiHandleCache::findOrAdd(handle, true);
    zGdiHandleCache::markStock(m_entry);
}

zPen::~zPen() {
    zGdiHandleCache::release(m_entry);
}

void zPen::render(zGraphics* graphics) {
    if (m_entry)
        return;
    // Matching must come before creation, as the native pen is made with the colour found here.
    if (graphics && graphics->isMatch())
        m_color = zColor(graphics, m_color);
    plat::Gdi handle;
    if (m_color.isTransparent()) {
        handle = plat::stockObject(plat::Stock::NullPen);
    } else {
        int style = plat::PenStyle::Solid;
        if (m_dashed && m_dotted)
            style = plat::PenStyle::DashDot;
        else if (m_dashed)
            style = plat::PenStyle::Dash;
        else if (m_dotted)
            style = plat::PenStyle::Dot;
        std::uint32_t native;
        m_color.getPeerColor(&native);
        handle = plat::createPen(style, m_width, native);
    }
    if (handle)
        m_entry = zGdiHandleCache::findOrAdd(reinterpret_cast<SYSTEM_INFO_STRUCT*>(handle), true);
}

SYSTEM_INFO_STRUCT* zPen::getPeer(zGraphics* graphics) {
    render(graphics);
    return m_entry ? m_entry->handle : nullptr;
}

zColor zPen::getColor() {
    plat::LogPen lp;
    if (m_entry && plat::penInfo(reinterpret_cast<plat::Gdi>(m_entry->handle), lp)) {
        // render turns a transparent colour into the null pen, and this turns it back.
        if (lp.style == plat::PenStyle::Null)
            return zColor(true);
        zColor c;
        c.setPeerColor(&lp.color);
        return c;
    }
    return m_color;
}

int zPen::getWidth() {
    plat::LogPen lp;
    // Once the native pen exists its own width is reported, whatever was asked for.
    if (m_entry && plat::penInfo(reinterpret_cast<plat::Gdi>(m_entry->handle), lp))
        return lp.width;
    return m_width;
}
