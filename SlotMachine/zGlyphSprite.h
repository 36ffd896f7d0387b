#pragma once
// A sprite that shows a short text drawn from glyph pictures (the meters and the bankroll
// read-out): one bitmap per character, found through a 128-entry character map. The sprite
// owns an image the size of its rectangle and redraws the whole text into it on each change.
// The image is filled with black, which is also its transparent colour: glyphs draw no
// black pixels. Every copy is cut to the image, whatever the text's width and alignment.
#include <cstdint>

#include "zColor.h"
#include "zRect.h"
#include "zSprite.h"
#include "zString.h"

class zBitMap;
class zPalette;

class zGlyphSprite : public zSprite {
public:
    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

    // glyphs: glyphCount bitmaps (not owned, any may be null); depth 8 or 15.
    zGlyphSprite(zBitMap** glyphs, int glyphCount, int priority, long id, const zRect& rect,
                 zSpriteContext* context, const zPalette* palette, int depth);
    ~zGlyphSprite() override;
    zGlyphSprite(const zGlyphSprite&) = delete;
    zGlyphSprite& operator=(const zGlyphSprite&) = delete;

    // False, changing nothing, for a character outside 0..127 or an index outside the
    // glyph array.
    bool setGlyph(int character, int index);
    // '0'..'9' to first..first + 9; false, changing nothing, when they do not all fit.
    bool mapDigits(int first);
    // A text with a character that has no glyph leaves the image blank and is not redrawn.
    void setText(const zString& text, bool redraw);
    void setNumber(long value, bool redraw);
    // Moves the rectangle, keeping its size, and the sprite with it.
    void setPosition(const zPoint& position) override;

    int alignment = AlignCentre;
    int spacing = 0;

    const zString& getText() const { return m_text; }
    const zRect& getRect() const { return m_rect; }
    zBitMap* getImage() const { return m_image; }
    int getDepth() const { return m_depth; }

private:
    zBitMap* glyphFor(char c) const;
    void blank();

    zBitMap* m_image = nullptr;
    zRect m_rect;
    std::int8_t m_map[128];
    zBitMap** m_glyphs;
    int m_glyphCount;
    int m_depth;
    zColor m_transparent;
    zColor m_fill;
    zString m_text;
};
