/*
 * Draws a text from glyph bitmaps into an image the sprite owns and shows as its picture.
 * setGlyph() and mapDigits() fill m_map, glyphFor() looks characters up in it, and setText()
 * clears the image and copies one glyph per character. setNumber() goes through setText().
 * Characters must be mapped before the text is set, since a later mapping does not redraw it.
 */
#include "zGlyphSprite.h"

#include <cstdio>
#include <cstring>

#include "z15Bit.h"
#include "z15BitMemImage.h"
#include "z8Bit.h"
#include "z8BitMemImage.h"
#include "zPalette.h"
#include "zSpriteContext.h"

zGlyphSprite::zGlyphSprite(zBitMap** glyphs, int glyphCount, int priority, long id,
                           const zRect& rect, zSpriteContext* context, const zPalette* palette,
                           int depth)
    : zSprite(nullptr, priority, id, zPoint(rect.left, rect.top), context), m_rect(rect),
      m_glyphs(glyphs), m_glyphCount(glyphs ? glyphCount : 0), m_depth(depth) {
    // Setting each byte to 0xFF makes each 8-bit entry -1, the mark of a character without a
    // glyph.
    std::memset(m_map, -1, sizeof m_map);
    const zSize size(rect.width(), rect.height());
    if (depth == 8) {
        m_image = new z8BitMemImage(nullptr, size, palette);
    } else {
        m_image = new z15BitMemImage(nullptr, size);
        if (palette)
            m_image->copyPalette(*palette, 0, 0, 0);
    }
    blank();
    setBitMap(m_image);
    setVisible(true);
}

zGlyphSprite::~zGlyphSprite() {
    // The base sprite lets go of the image before it is freed.
    setBitMap(nullptr);
    if (m_image)
        m_image->free();
}

void zGlyphSprite::blank() {
    m_image->fill(zRect(0, 0, m_rect.width(), m_rect.height()), m_fill);
    if (m_image->getBitmapType() == zBitMap::BT_15BIT)
        static_cast<z15Bit*>(m_image)->setTransparent(m_transparent);
    else
        static_cast<z8Bit*>(m_image)->setTransparent(m_transparent);
}

bool zGlyphSprite::setGlyph(int character, int index) {
    if (character < 0 || character > 127 || index < 0 || index >= m_glyphCount)
        return false;
    m_map[character] = static_cast<std::int8_t>(index);
    return true;
}

bool zGlyphSprite::mapDigits(int first) {
    // Ten glyphs are needed from first on: with 12 glyphs, first may be 0 to 2.
    if (first < 0 || first + 9 >= m_glyphCount)
        return false;
    for (int d = 0; d < 10; ++d)
        m_map['0' + d] = static_cast<std::int8_t>(first + d);
    return true;
}

zBitMap* zGlyphSprite::glyphFor(char c) const {
    // Goes through unsigned char because a plain char above 127 may be negative and would index
    // before the map.
    const int code = static_cast<unsigned char>(c);
    if (code > 127 || m_map[code] < 0)
        return nullptr;
    return m_glyphs[m_map[code]];
}

void zGlyphSprite::setText(const zString& text, bool redraw) {
    m_text = text;
    blank();
    // Marked before the glyphs are looked up, so the area is also dirty when the text lacks a
    // glyph and the method returns early.
    if (zSpriteContext* c = getContext())
        c->addDirty(m_rect);
    const char* s = m_text.c_str();
    const int n = static_cast<int>(std::strlen(s));
    // This pass measures the text and makes sure that each character has a glyph; the drawing
    // loops below rely on that and do not test for null. Three glyphs 8 wide with spacing 1 give
    // 26.
    int total = 0;
    for (int i = 0; i < n; ++i) {
        zBitMap* g = glyphFor(s[i]);
        if (!g)
            return;
        total += g->getSize().width + (i > 0 ? spacing : 0);
    }
    // Each copy is clipped to the image by copy(): a text wider than the rectangle (left of
    // 0 when centred or right-aligned) or a glyph taller than it is cut, never written past.
    auto put = [&](zBitMap* g, int x) {
        const zSize gs = g->getSize();
        m_image->copy(g, zRect(0, 0, gs.width, gs.height), zPoint(x, 0));
    };
    if (alignment == AlignRight) {
        // Laid out from the last character back: in a width of 40, glyphs 8 wide with spacing 1 go
        // to 32, then 23.
        int x = m_rect.width();
        for (int i = n - 1; i >= 0; --i) {
            zBitMap* g = glyphFor(s[i]);
            x -= g->getSize().width;
            put(g, x);
            x -= spacing;
        }
    } else {
        // Centred, a total of 26 in a width of 40 starts at 7.
        int x = alignment == AlignCentre ? (m_rect.width() - total) / 2 : 0;
        for (int i = 0; i < n; ++i) {
            zBitMap* g = glyphFor(s[i]);
            put(g, x);
            x += g->getSize().width + spacing;
        }
    }
    if (redraw)
        update();
}

void zGlyphSprite::setNumber(long value, bool redraw) {
    char text[24];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    setText(zString(text), redraw);
}

void zGlyphSprite::setPosition(const zPoint& position) {
    const int w = m_rect.width();
    const int h = m_rect.height();
    // m_rect has to follow, since setText() marks it dirty. The image is drawn from its own corner
    // and needs no change.
    m_rect = zRect(position.x, position.y, position.x + w, position.y + h);
    zSprite::setPosition(position);
}
