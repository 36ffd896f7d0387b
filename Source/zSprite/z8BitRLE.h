#pragma once
// An 8-bit palettized image kept as a BI_RLE8 code stream, rows bottom row first. Pixels the
// codes skip (deltas, the rest of a row after its end-of-line) are transparent, so drawing
// costs nothing where the image is transparent.
//
// Codes: (n, v) a run of n pixels of index v; (0, 0) end of line; (0, 1) end of bitmap;
// (0, 2, dx, dy) skip dx right and dy rows up; (0, n, n indices, pad to even) an absolute
// run, n >= 3. Every stream this class holds has been checked when it was made: runs and
// skips stay inside their row and the image, and the stream ends with end of bitmap. The
// walkers below rely on that.
#include <algorithm>

#include "zBitMap.h"

class z8BitRLE : public zBitMap {
public:
    z8BitRLE();
    // Encodes an uncompressed 8-bit image (its transparent index, or else its bottom-left
    // pixel, becomes skips) or copies an RLE one.
    explicit z8BitRLE(const zBitMap& src);

    zBitMap* load(const void* data, long length, bool hasFileHeader) override;
    zColor* getUsedColors(int& count, int minUses) override;
    int getUnusedIndex() const override;
    void flip() override;
    bool hasTransparency() const override { return true; }
    using zBitMap::isSolid;
    bool isSolid(zPoint pt) override;
    void changePalette(const zPalette& pal, bool firstPixelTransparent) override;
    BitmapType getBitmapType() const override { return BT_8BITRLE; }

    // Hands every coded span that meets rect (picture coordinates) to
    // out(y, x, literal, value, n), cut to rect's columns: n pixels from (x, y), y from the
    // top, taken from literal or, when that is null, all of index value.
    template <class Out>
    void forEachSpan(const zRect& rect, Out&& out) const;

    // Encodes one row of width pixels: skips for pixels of index t, runs, absolute runs and
    // a closing end-of-line. Answers the bytes written (at most 3 x width + 6).
    static int rowToRLE(unsigned char*& out, const unsigned char* row, int width, unsigned char t);

private:
    z8BitRLE(const unsigned char* info, long length);
    void from8Bit(const zBitMap& src);
    void from8BitRLE(const zBitMap& src);
    void convertIndexVals(const unsigned short* map);
    bool scanSolid(const zPoint& pt) const;
    // Whether a code stream of this image's size is whole: see the class comment.
    bool isWellFormed(const unsigned char* codes, long length) const;
    // Index histogram of the coded pixels.
    void histogram(long counts[256]) const;
};

template <class Out>
void z8BitRLE::forEachSpan(const zRect& rect, Out&& out) const {
    const int H = m_header->height;
    // Stored rows [first, last) hold the rectangle.
    const int first = H - rect.bottom, last = H - rect.top;
    const int left = rect.left, right = rect.right;
    const unsigned char* p = m_data;
    int row = 0, col = 0;
    for (;;) {
        const int n = p[0], v = p[1];
        if (n > 0) {
            if (row >= first && row < last) {
                const int a = std::max(col, left), b = std::min(col + n, right);
                if (a < b)
                    out(H - 1 - row, a, static_cast<const unsigned char*>(nullptr), v, b - a);
            }
            col += n;
            p += 2;
        } else if (v == 0) {
            ++row;
            col = 0;
            p += 2;
            if (row >= last)
                return;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            col += p[2];
            row += p[3];
            p += 4;
            if (row >= last)
                return;
        } else {
            if (row >= first && row < last) {
                const int a = std::max(col, left), b = std::min(col + v, right);
                if (a < b)
                    out(H - 1 - row, a, p + 2 + (a - col), 0, b - a);
            }
            col += v;
            p += 2 + v + (v & 1);
        }
    }
}
