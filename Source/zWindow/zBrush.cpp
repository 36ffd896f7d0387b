/*
 * Turns a colour into a native brush on the first getPeer and keeps the counted cache entry until
 * the destructor releases it; a wrapped handle gets its entry at once.
 */
#include "zBrush.h"

#include <cstdint>

#include "plat/gdi.h"
#include "zGdiHandleCache.h"
#include "zGraphics.h"

namespace {

SYSTEM_INFO_STRUCT* opaque(plat::Gdi h) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(h);
}

} // namespace

zBrush::zBrush(const zColor& color) : m_entry(nullptr), m_color(color) {}

// Copying before the first render shares only the colour: both entries are null, and each brush
// renders for itself later.
zBrush::zBrush(zBrush& other) : m_entry(other.m_entry), m_color(other.m_color) {
    if (m_entry)
        ++m_entry->count;
}

zBrush::zBrush(SYSTEM_INFO_STRUCT* handle) : m_entry(nullptr), m_color() {
    m_entry = zGdiHandleCache::findOrAdd(handle, true);
    zGdiHandleCache::markStock(m_entry);
}

zBrush::~zBrush() {
    zGdiHandleCache::release(m_entry);
}

void zBrush::render(zGraphics* graphics) {
    if (m_entry)
        return;
    if (graphics && graphics->isMatch())
        m_color = zColor(graphics, m_color);
    plat::Gdi handle;
    if (m_color.isTransparent()) {
        handle = plat::stockObject(plat::Stock::NullBrush);
    } else {
        std::uint32_t native;
        m_color.getPeerColor(&native);
        handle = plat::createSolidBrush(native);
    }
    // A failed creation leaves the entry null, so getPeer answers null and the next call tries
    // again.
    if (handle)
        m_entry = zGdiHandleCache::findOrAdd(opaque(handle), true);
}

SYSTEM_INFO_STRUCT* zBrush::getPeer(zGraphics* graphics) {
    render(graphics);
    return m_entry ? m_entry->handle : nullptr;
}
