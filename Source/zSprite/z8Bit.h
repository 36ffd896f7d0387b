#pragma once
// The palettized image: one byte per pixel indexing the colour table, an optional
// transparent index, and a 4096-cell colour-to-index table (the top 4 bits of each channel)
// through which RGB555 images are drawn into it.
#include "zBitMap.h"

class z15Bit;

class z8Bit : public zBitMap {
public:
    z8Bit();
    // Blank (all index 0), with the palette's colours when one is given.
    z8Bit(const zSize& size, const zPalette* pal);
    // An 8-bit copy: of an 8-bit or RLE source as it is, of any other through mapping's
    // colour table and mapping table.
    z8Bit(const zBitMap& src, const zBitMap* mapping);
    ~z8Bit() override;

    zBitMap* load(const void* data, long length, bool hasFileHeader) override;
    zColor* getUsedColors(int& count, int minUses) override;
    void flip() override;
    bool hasTransparency() const override { return m_transparent != kNoTransparency; }
    bool isSolid(zPoint pt, const zRect& srcRect, zFPoint origin, const zTransform& t) override;
    bool isSolid(zPoint pt) override;
    void copy(const zBitMap* src, zRect area, zRect srcRect, zPoint at, zFPoint origin,
              const zTransform& t) override;
    void copy(const zBitMap* src, zRect srcRect, zPoint at) override;
    void changePalette(const zPalette& pal, bool firstPixelTransparent) override;
    zBitMap* createBlank(int bits, const zSize& size, const zPalette* pal) override;
    BitmapType getBitmapType() const override { return BT_8BIT; }
    unsigned short* getStdImage(const zRect& rect, bool noMarks) const override;
    void writeStdImage(const unsigned short* values, const zSize& size, const zRect& rect,
                       const zPoint& at, bool skipMarked) override;
    // Takes the palette's colours and builds the mapping table; conversion, unless
    // transparent, keeps the index nearest to it for itself.
    void setMapping(const zPalette* pal, zColor conversion) override;
    void scroll(const zRect& rect, int dx, int dy, zColor& fillColor) override;
    void scroll(int dx, int dy, zColor& fillColor) override;
    void fill(zRect rect, const zColor& c) override;
    void fill(const zColor& c);

    // The nearest colour-table entry; a transparent colour, or an image without colour
    // table, means none.
    void setTransparent(const zColor& c);
    void setTransparent(int index) { m_transparent = static_cast<unsigned short>(index); }
    // The bottom-left pixel's index.
    void setTransparent();
    unsigned short getTransparent() const { return m_transparent; }
    zColor getConversionTransparentColor() const { return m_conversion; }
    int getConversionTransparentIndex() const { return m_conversionIndex; }

    // The mapping-table cell of an RGB555 value.
    static int cellOf(unsigned short rgb15) {
        return ((rgb15 & 0x7800) >> 3) + ((rgb15 & 0x3C0) >> 2) + ((rgb15 & 0x1E) >> 1);
    }

protected:
    // Size, colours and row layout of a blank image, without pixels.
    void initBlank(const zSize& size, const zPalette* pal);

private:
    friend class z15Bit;

    z8Bit(const unsigned char* info, long length);
    int getClosestIndex(unsigned short cell) const;
    void copy15(const z15Bit* src, const zRect& srcRect, zPoint at);
    // The index a pixel of the given colour gets: the colour table's nearest.
    int nearestIndex(const zColor& c) const;
    unsigned char* rowAt(int y) const {
        return m_data + static_cast<long>(m_header->height - 1 - y) * m_header->rowBytes;
    }
    // The index that stands for transparency: the transparent one, else the bottom-left
    // pixel's.
    int keyIndex() const;

    unsigned char* m_map;
    zColor m_conversion;
    int m_conversionIndex;
    unsigned short m_transparent;
};
