#pragma once
// The library's abstract image: an 8-bit palettized, RLE-compressed 8-bit or RGB555 bitmap,
// or an off-screen surface derived from one. Pixel rows are stored bottom row first, each
// padded to a multiple of 4 bytes, as device-independent bitmaps store them.
//
// Images are shared by use counts: the creator holds the first count, use() adds one, free()
// drops one and deletes the image when none is left. The format registry holds one prototype
// per format; create() offers data to each in registration order, and the first whose load()
// recognises it builds the image. The registry is filled when the library is loaded and
// emptied when it is unloaded. User-interface thread only.
#include <vector>

#include "zAlloc.h"
#include "zBHeader.h"
#include "zColor.h"
#include "zFPoint.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"

class zGenericBitMap;
class zInputFile;
class zModule;
class zObjFile;
class zPalette;
class zTransform;

class zBitMap {
public:
    Z_ALLOCATOR

    enum BitmapType { BT_8BIT = 0, BT_8BITRLE = 1, BT_15BIT = 2, BT_GENERIC = 3 };

    // An index or RGB555 value that stands for no transparency.
    static constexpr unsigned short kNoTransparency = 0xFFFF;

    zBitMap();
    zBitMap& operator=(const zBitMap& other);
    virtual ~zBitMap();

    // Colour-table entries used by at least minUses pixels, in index order (zApp::free);
    // null with count 0 when there are none.
    virtual zColor* getUsedColors(int& count, int minUses);
    // A new image of this format from the data, or null when the data is not of it.
    virtual zBitMap* load(const void* data, long length, bool hasFileHeader);
    // An index no pixel uses, or -1.
    virtual int getUnusedIndex() const;
    // Mirrors the image left to right.
    virtual void flip();
    virtual bool hasTransparency() const;
    // Whether the source pixel a transformed draw puts at pt is opaque.
    virtual bool isSolid(zPoint pt, const zRect& srcRect, zFPoint origin, const zTransform& t);
    virtual bool isSolid(zPoint pt);
    // Fills area of this image from srcRect of src, mapped through the transform about
    // at + origin.
    virtual void copy(const zBitMap* src, zRect area, zRect srcRect, zPoint at, zFPoint origin,
                      const zTransform& t);
    // Copies srcRect of src to at, clipped to both images.
    virtual void copy(const zBitMap* src, zRect srcRect, zPoint at);
    // Covers this image with copies of src, from the corner or centred.
    virtual void tile(zBitMap* src, bool centred);
    // Copies count colours from start of the palette to the table from target; 0 takes the
    // whole palette. Answers how many were copied.
    virtual int copyPalette(const zPalette& pal, int target, int start, int count);
    virtual int copyPalette(const zBitMap* src);
    // Re-indexes the pixels to the palette's nearest colours and takes its colours.
    virtual void changePalette(const zPalette& pal, bool firstPixelTransparent);
    virtual zBitMap* createBlank(int bits, const zSize& size, const zPalette* pal);
    virtual BitmapType getBitmapType() const = 0;
    // RGB555 values of the rectangle, top row first (zApp::free); 0x8000 marks transparency.
    virtual unsigned short* getStdImage(const zRect& rect, bool noMarks) const;
    virtual void writeStdImage(const unsigned short* values, const zSize& size, const zRect& rect,
                               const zPoint& at, bool skipMarked);
    virtual void setMapping(const zPalette* pal, zColor conversion);
    virtual void scroll(const zRect& rect, int dx, int dy, zColor& fill);
    virtual void scroll(int dx, int dy, zColor& fill);
    virtual void fill(zRect rect, const zColor& c);

    zBitMap* use() const;
    void free();

    zSize getSize() const { return zSize(m_header->width, m_header->height); }
    const zBHeader* getHeader() const { return m_header; }
    const unsigned char* getData() const { return m_data; }

    const unsigned short* getRGB15convert() const;
    zPalette* getPalette() const;
    zColor* getColors(int& count) const;
    int getColors() const { return m_header->colorCount; }
    zColor getColor(int i) const;
    void setColor(const zColor& c, int i);

    // Cuts srcRect (of an image of srcSize) and moves at so that the copy stays inside both
    // images.
    void clip(const zSize& srcSize, zRect& srcRect, zPoint& at) const;

    static zBitMap* create(const void* data, long length, bool hasFileHeader);
    static zBitMap* create(zModule* module, unsigned short id, bool compressed);
    // Entry of an object library, which must be a bitmap.
    static zBitMap* create(zObjFile* library, int entry);
    // The bitmap of an object record's block (the caller keeps the block): its first word is
    // the offset of the bitmap file image in it, or below 2 when the image starts at 0 with
    // the word's bytes as its "BM".
    static zBitMap* createFromObject(void* block, long size);
    static zBitMap* create(zInputFile& file, long length, bool compressed);
    static zBitMap* create(int bits, const zSize& size, const zPalette* pal);

    static void registerAll();
    static void unregisterAll();

protected:
    void copyCMap(const zBitMap& other);
    unsigned short* createNewIndicies(const zPalette& pal, int n, int keep) const;
    void registerFormat();
    void unregisterFormat();

    // Finds the info header under the framing every format shares; null when the data
    // cannot be a bitmap. length becomes what follows the info header's start; pixelOffset,
    // when given, the file header's pixel offset counted from there (-1 without one).
    static const unsigned char* infoHeader(const void* data, long& length, bool hasFileHeader,
                                           long* pixelOffset = nullptr);
    // Little-endian fields of an info header.
    static long infoLong(const unsigned char* info, int offset);
    static unsigned short infoWord(const unsigned char* info, int offset);
    // Memory for pixels and tables (zApp::malloc); throws when there is none.
    static void* allocBits(long bytes);
    // Replaces the colour table by n entries (the old ones kept, new ones black).
    void resizeColors(int n);
    // Where an 8-bit picture's colour table and pixels lie, by its planes word: count quads
    // (planes 1 and 3) or RGB555 words (2) after the info header, or no table (entryBytes 0)
    // with the pixels at the planes value. Answers the pixels' offset from the info header.
    static long colorTableLayout(unsigned short planes, long count, int& entryBytes);
    // Takes count entries of entryBytes each from the table after the info header.
    void readColorTable(const unsigned char* info, long count, int entryBytes);
    void dropRGB15();
    // Check of an info header's size shared by the loaders: throws message (value: the
    // offending extent) for sizes that are not positive or not below 32768.
    static void checkSize(long width, long height, const char* message);
    // The colour-table entries counted at least minUses times in a histogram of indices.
    zColor* usedColors(const long counts[256], int& count, int minUses) const;
    // The first index not marked, searched away from the ends of the table where an 8-bit
    // display keeps its fixed colours: n-11 down to 0, then n-1 down to n-10; -1 when all are.
    static int firstUnmarked(const std::vector<bool>& marked);

    zBHeader* m_header;
    unsigned char* m_data;

private:
    zBitMap(const zBitMap&);

    // Made by registerAll and deleted by unregisterAll, which run from the library's load and
    // unload entry, before and after any other static of the library may be alive.
    static std::vector<zBitMap*>* s_formats;
    static zGenericBitMap* s_generic;
};
