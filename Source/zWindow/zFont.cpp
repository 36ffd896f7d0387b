/*
 * Makes native fonts and shares them through counted entries of zGdiHandleCache. Each constructor
 * that gets an entry holds one reference to it, and the destructor gives that reference back.
 */
#include "zFont.h"

#include "plat/gdi.h"
#include "zGdiHandleCache.h"

zFont::zFont(FONTS face, int size, bool bold, bool italic) : m_entry(nullptr) {
    plat::Gdi handle = nullptr;
    if (face == SYSTEM || face == SYSTEM_FIXED) {
        handle = plat::stockObject(plat::Stock::SystemFont);
    } else {
        plat::LogFont lf;
        // A negative height asks for the character height without internal leading: size 12 is
        // passed as -12.
        lf.height = -size;
        lf.weight = bold ? 700 : 400;
        lf.italic = italic;
        switch (face) {
        case ROMAN:
            lf.pitchAndFamily = plat::FontFamily::Roman;
            break;
        case SWISS:
            lf.pitchAndFamily = plat::FontFamily::Swiss;
            break;
        case MODERN:
            lf.pitchAndFamily = plat::FontFamily::Modern;
            break;
        case SCRIPT:
            lf.pitchAndFamily = plat::FontFamily::Script;
            break;
        default:
            lf.pitchAndFamily = plat::FontFamily::DontCare;
            break;
        }
        handle = plat::createFont(lf);
    }
    // When creation fails the entry stays null, and getPeer then answers null.
    if (handle)
        m_entry = zGdiHandleCache::findOrAdd(reinterpret_cast<SYSTEM_INFO_STRUCT*>(handle), true);
}

zFont::zFont(const zFont& other) : m_entry(other.m_entry) {
    if (m_entry)
        ++m_entry->count;
}

zFont::zFont(SYSTEM_INFO_STRUCT* handle) : m_entry(nullptr) {
    m_entry = zGdiHandleCache::findOrAdd(handle, true);
    // The mark takes hold only if the entry is new (count 1), so releasing a wrapped foreign font
    // does not delete it.
    zGdiHandleCache::markStock(m_entry);
}

zFont::~zFont() {
    zGdiHandleCache::release(m_entry);
}

SYSTEM_INFO_STRUCT* zFont::getPeer() const {
    return m_entry ? m_entry->handle : nullptr;
}
