#pragma once
// The direct-colour image: one 16-bit RGB555 value per pixel (red in bits 10-14, green 5-9,
// blue 0-4), an optional transparent value, and a mapping palette through which 8-bit
// images without colour table are drawn into it.
#include "zBitMap.h"

class zPalette;

class z15Bit : public zBitMap {
public:
    z15Bit();
    // Blank: every pixel 0.
    explicit z15Bit(const zSize& size);
    // An RGB555 copy; an 8-bit source is converted through its own colours or palette.
    z15Bit(const zBitMap& src, zPalette* pal);
    ~z15Bit() override;

    zBitMap* load(const void* data, long length, bool hasFileHeader) override;
    void flip() override;
    bool hasTransparency() const override { return m_transparent != kNoTransparency; }
    bool isSolid(zPoint pt, const zRect& srcRect, zFPoint origin, const zTransform& t) override;
    bool isSolid(zPoint pt) override;
    void copy(const zBitMap* src, zRect area, zRect srcRect, zPoint at, zFPoint origin,
              const zTransform& t) override;
    void copy(const zBitMap* src, zRect srcRect, zPoint at) override;
    zBitMap* createBlank(int bits, const zSize& size, const zPalette* pal) override;
    BitmapType getBitmapType() const override { return BT_15BIT; }
    unsigned short* getStdImage(const zRect& rect, bool noMarks) const override;
    void writeStdImage(const unsigned short* values, const zSize& size, const zRect& rect,
                       const zPoint& at, bool skipMarked) override;
    // The colour is not used.
    void setMapping(const zPalette* pal, zColor conversion) override;
    void scroll(const zRect& rect, int dx, int dy, zColor& fillColor) override;
    void scroll(int dx, int dy, zColor& fillColor) override;
    void fill(zRect rect, const zColor& c) override;
    void fill(const zColor& c);

    void setTransparent(const zColor& c);
    // The bottom-left pixel's value.
    void setTransparent();
    zColor getTransparent() const;
    // A copy the caller owns, or null.
    zPalette* getMappingPalette() const;

protected:
    void initBlank(const zSize& size);

private:
    friend class z8Bit;

    z15Bit(const unsigned char* info, long length, long pixelOffset);
    void copy8(const zBitMap* src, zRect& srcRect, zPoint& at);
    unsigned short* bits() const { return reinterpret_cast<unsigned short*>(m_data); }
    int stride() const { return m_header->rowBytes / 2; }
    // Pixel (x, y) of the picture, y from the top.
    unsigned short* pixelAt(int x, int y) const {
        return bits() + static_cast<long>(m_header->height - 1 - y) * stride() + x;
    }

    unsigned short m_transparent;
    zPalette* m_mapPalette;
    unsigned short* m_mapTable;
};
