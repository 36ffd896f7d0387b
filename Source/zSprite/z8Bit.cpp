/*
 * Keeps pictures as rows of palette indices, bottom row first and padded to 4 bytes, and draws
 * other pictures into them. Images come from bitmap data through load, from a size, or by cloning.
 * 8-bit sources hand over their indices unchanged, without colour matching. RGB555 sources go
 * through m_map, so setMapping has to run before such a copy, as before getStdImage and
 * writeStdImage; otherwise they throw. Transparency rests on m_transparent, for which some paths
 * substitute the bottom-left pixel through keyIndex. The image owns its header's colour array and
 * m_map.
 */
#include "z8Bit.h"

#include <cstring>
#include <vector>

#include "z15Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zError.h"
#include "zPalette.h"
#include "zPlainPixels.h"
#include "zTransformWalk.h"

namespace {

constexpr int kInfoBytes = 40;
constexpr int kCells = 4096;

// Rounds up to a multiple of 4: width 5 gives 8, width 8 stays 8.
int rowBytesOf(int width) {
    return (width + 3) & ~3;
}

// Has to give the same layout as cellOf, since setMapping places the conversion colour with this
// function and RGB555 pixels are looked up with that one. (255, 128, 16) reduces to 15, 8, 1 and
// so to cell 0xF81.
int cellOfColor(const zColor& c) {
    return (c.getRed() >> 4) << 8 | (c.getGreen() >> 4) << 4 | (c.getBlue() >> 4);
}

// The neighbourhood the mapping table grows by: each triple stands for its distinct channel
// permutations and, unless its first value is 0, their negations.
struct Triple {
    int a, b, c;
};
// Steps on the 0-15 scale of a channel. Their order here is the order of claims in setMapping, so
// moving a row can change which colour wins a contested cell.
constexpr Triple kGrowth[] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0},  {1, 1, 1},  {1, -1, 0}, {2, 1, 1},
    {2, 0, 0}, {2, 1, 0}, {-2, 1, 0}, {2, 1, -1}, {2, -1, 1}, {2, -1, -1},
    {3, 0, 0}, {3, 1, 0}, {3, 1, 1},  {3, 1, -1}, {3, -1, 0}, {3, -1, 1},
};

// {1, 1, 0} has two equal values and yields (1, 1, 0), (1, 0, 1), (0, 1, 1) and their three
// negations. {1, -1, 0} yields each offset twice, because its negations are permutations too;
// setMapping passes over the repeats, as their cells are already done.
std::vector<Triple> growthOffsets() {
    std::vector<Triple> out;
    for (const Triple& t : kGrowth) {
        const int a = t.a, b = t.b, c = t.c;
        std::vector<Triple> perms;
        if (a == b && b == c)
            perms = {{a, a, a}};
        else if (a == b)
            perms = {{b, b, c}, {b, c, b}, {c, b, b}};
        else if (b == c)
            perms = {{b, b, a}, {b, a, b}, {a, b, b}};
        else
            perms = {{a, b, c}, {a, c, b}, {b, a, c}, {c, a, b}, {b, c, a}, {c, b, a}};
        out.insert(out.end(), perms.begin(), perms.end());
        if (a != 0)
            for (const Triple& p : perms)
                out.push_back(Triple{-p.a, -p.b, -p.c});
    }
    return out;
}

// For sources of one byte per pixel, with y counted from the top: in a picture 10 rows high, y = 0
// is stored row 9.
const unsigned char* pixelsOf(const zBitMap* src, int x, int y) {
    const zBHeader* h = src->getHeader();
    return src->getData() + static_cast<long>(h->height - 1 - y) * h->rowBytes + x;
}

} // namespace

// The other constructors delegate to this one, so the object counts as constructed before their
// bodies run. An exception thrown there therefore still runs the destructor, which frees m_map.
z8Bit::z8Bit() : m_map(nullptr), m_conversionIndex(-1), m_transparent(kNoTransparency) {
    m_header->bitDepth = 8;
    m_header->kind = 0;
}

z8Bit::z8Bit(const zSize& size, const zPalette* pal) : z8Bit() {
    initBlank(size, pal);
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    std::memset(m_data, 0, static_cast<std::size_t>(m_header->imageSize));
}

// The header takes over the array that getColors returns, so the previous one is freed first. A
// null or empty palette leaves the colours as they were.
void z8Bit::initBlank(const zSize& size, const zPalette* pal) {
    m_header->width = size.width;
    m_header->height = size.height;
    m_header->rowBytes = rowBytesOf(size.width);
    m_header->imageSize = m_header->rowBytes * size.height;
    if (pal && pal->getColorCount() > 0) {
        int n = 0;
        zColor* colors = pal->getColors(n);
        zApp::free(m_header->colors);
        m_header->colors = colors;
        m_header->colorCount = n;
        dropRGB15();
    }
}

z8Bit::~z8Bit() {
    zApp::free(m_map);
}

// Any depth other than 4 or 8 bits, or any compression, gives null, so the caller can tell an
// unsupported form from bad data: a wrong colour count or too few bytes makes the constructor
// throw instead. The caller owns the result.
zBitMap* z8Bit::load(const void* data, long length, bool hasFileHeader) {
    const unsigned char* info = infoHeader(data, length, hasFileHeader);
    if (!info)
        return nullptr;
    const unsigned short bits = infoWord(info, 14);
    if ((bits != 8 && bits != 4) || infoLong(info, 16) != 0)
        return nullptr;
    return new z8Bit(info, length);
}

z8Bit::z8Bit(const unsigned char* info, long length) : z8Bit() {
    const int bits = infoWord(info, 14);
    long count = infoLong(info, 32);
    // Zero stands for a full table: 16 entries at 4 bits, 256 at 8.
    if (count == 0)
        count = 1L << bits;
    if (count < 0 || count > 256)
        throw zError("256 color bit map has bad color table", count, __FILE__, __LINE__);
    checkSize(infoLong(info, 4), infoLong(info, 8), "256 color bit map has bad size");
    const int w = static_cast<int>(infoLong(info, 4));
    const int h = static_cast<int>(infoLong(info, 8));
    m_header->width = w;
    m_header->height = h;
    m_header->rowBytes = rowBytesOf(w);
    m_header->imageSize = m_header->rowBytes * h;
    // The source packs two pixels into a byte at 4 bits and pads its rows on its own terms: width
    // 9 takes 5 bytes padded to 8 there, but 12 in m_data.
    const long srcRowBytes = bits == 8 ? rowBytesOf(w) : (((w + 1) / 2 + 3) & ~3);

    const unsigned short planes = infoWord(info, 12);
    int entryBytes = 0;
    const long offset = colorTableLayout(planes, count, entryBytes);
    // The pixel block has to be complete here, because the row loops below read it without testing
    // length again.
    if (offset > length || length - offset < srcRowBytes * h)
        throw zError("256 color bit has insufficient data", length, __FILE__, __LINE__);
    readColorTable(info, count, entryBytes);
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    const unsigned char* src = info + offset;
    if (bits == 8) {
        for (int r = 0; r < h; ++r)
            std::memcpy(m_data + static_cast<long>(r) * m_header->rowBytes, src + r * srcRowBytes,
                        static_cast<std::size_t>(w));
    } else {
        // Outside the table forms, nibbles go through the first bytes of the 16 entries after
        // the header, where those are present.
        unsigned char nibble[16];
        for (int i = 0; i < 16; ++i) {
            const bool mapped = planes > 3 && i < count && kInfoBytes + 4 * i < length;
            nibble[i] = mapped ? info[kInfoBytes + 4 * i] : static_cast<unsigned char>(i);
        }
        // The left pixel of a pair sits in the high nibble: byte 0x3A gives entry 3 for x = 0 and
        // entry 10 for x = 1.
        for (int r = 0; r < h; ++r) {
            const unsigned char* s = src + r * srcRowBytes;
            unsigned char* d = m_data + static_cast<long>(r) * m_header->rowBytes;
            for (int x = 0; x < w; ++x)
                d[x] = nibble[x & 1 ? s[x / 2] & 0x0F : s[x / 2] >> 4];
        }
    }
    // Width 5 leaves 3 bytes per row that the loops above did not write. They are zeroed because a
    // clone copies imageSize bytes, padding included.
    for (int r = 0; r < h; ++r)
        std::memset(m_data + static_cast<long>(r) * m_header->rowBytes + w, 0,
                    static_cast<std::size_t>(m_header->rowBytes - w));
    // Row 0 is the bottom row, so the first byte is the bottom-left pixel's index.
    if (planes == 2 || planes == 3)
        m_transparent = m_data[0];
}

z8Bit::z8Bit(const zBitMap& src, const zBitMap* mapping) : z8Bit() {
    const zBHeader* h = src.getHeader();
    initBlank(src.getSize(), nullptr);
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    std::memset(m_data, 0, static_cast<std::size_t>(m_header->imageSize));
    if (h->bitDepth == 8 && (h->kind == 0 || h->kind == 1)) {
        copyCMap(src);
        if (h->kind == 0) {
            std::memcpy(m_data, src.getData(), static_cast<std::size_t>(m_header->imageSize));
        } else {
            // The spans write just the pixels they cover, so the others must already hold the
            // source's unused index, or 0 when it has none.
            const int unused = src.getUnusedIndex();
            std::memset(m_data, unused < 0 ? 0 : unused,
                        static_cast<std::size_t>(m_header->imageSize));
            copy(&src, zRect(0, 0, h->width, h->height), zPoint(0, 0));
        }
        return;
    }
    if (!mapping)
        throw zError("Clone to 8 bit requires mapping image", 0, __FILE__, __LINE__);
    const auto* map8 = dynamic_cast<const z8Bit*>(mapping);
    if (mapping->getBitmapType() != BT_8BIT || !map8)
        throw zError("Clone requires mapping bitmap to be z8Bit", 0, __FILE__, __LINE__);
    if (!map8->m_map)
        throw zError("Close to 8 bit requires image with setMapping() called", 0, __FILE__,
                     __LINE__);
    copyCMap(*mapping);
    // Borrowed, not copied: the copy below needs the table, but mapping still owns it. Both ways
    // out clear the pointer, since the destructor would otherwise free mapping's table. The clone
    // therefore ends without a table and needs its own setMapping before it accepts RGB555 pixels.
    // Source pixels of the transparent value stay at index 0.
    m_map = map8->m_map;
    m_conversion = map8->m_conversion;
    m_conversionIndex = map8->m_conversionIndex;
    try {
        copy(&src, zRect(0, 0, h->width, h->height), zPoint(0, 0));
    } catch (...) {
        m_map = nullptr;
        m_conversionIndex = -1;
        throw;
    }
    m_map = nullptr;
    m_conversionIndex = -1;
}

zBitMap* z8Bit::createBlank(int bits, const zSize& size, const zPalette* pal) {
    if (bits > 8)
        return nullptr;
    return new z8Bit(size, pal);
}

// An image without pixels gives -1, which no byte equals. The bottom-left fallback serves
// transformed copies, the transformed isSolid and the marks of getStdImage. Plain copies and the
// other isSolid ask hasTransparency first and treat such an image as opaque.
int z8Bit::keyIndex() const {
    if (hasTransparency())
        return m_transparent;
    return m_data ? m_data[0] : -1;
}

int z8Bit::nearestIndex(const zColor& c) const {
    if (!m_header->colors || m_header->colorCount < 1)
        return 0;
    zPalette table(m_header->colors, m_header->colorCount);
    return table.getIndex(c);
}

void z8Bit::setTransparent(const zColor& c) {
    if (c.isTransparent() || !m_header->colors || m_header->colorCount < 1)
        m_transparent = kNoTransparency;
    else
        m_transparent = static_cast<unsigned short>(nearestIndex(c));
}

void z8Bit::setTransparent() {
    if (m_data)
        m_transparent = m_data[0];
}

// Colour tables and mapping.

int z8Bit::getClosestIndex(unsigned short cell) const {
    // Distances are squared on the 4-bit scale and reach at most 3 * 15 * 15 = 675, so the first
    // entry examined beats 32767. Equal distances keep the lower index. The conversion index is
    // passed over to keep other cells from using it, and without any candidate the answer is 0.
    const int r = cell >> 8 & 15, g = cell >> 4 & 15, b = cell & 15;
    int best = 32767, index = 0;
    const int n = m_header->colors ? m_header->colorCount : 0;
    for (int i = 0; i < n; ++i) {
        if (i == m_conversionIndex)
            continue;
        const zColor& c = m_header->colors[i];
        const int dr = r - (c.getRed() >> 4), dg = g - (c.getGreen() >> 4),
                  db = b - (c.getBlue() >> 4);
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

// A null palette drops just the table and leaves the colours and conversion fields alone.
// Otherwise cells are settled in three stages: the conversion colour's own cell, growth outward
// from each colour, and a search over all colours for cells the growth did not reach.
void z8Bit::setMapping(const zPalette* pal, zColor conversion) {
    if (!pal) {
        zApp::free(m_map);
        m_map = nullptr;
        return;
    }
    int n = 0;
    zColor* colors = pal->getColors(n);
    zApp::free(m_header->colors);
    m_header->colors = colors;
    m_header->colorCount = colors ? n : 0;
    dropRGB15();
    m_conversion = conversion;
    if (!m_map)
        m_map = static_cast<unsigned char*>(allocBits(kCells));
    std::vector<bool> done(kCells, false);
    int left = kCells;
    // Reset before the search, or getClosestIndex would pass over the index reserved by an earlier
    // mapping. The new colours must already be in the header, because the search reads them there.
    m_conversionIndex = -1;
    if (!conversion.isTransparent()) {
        const int cell = cellOfColor(conversion);
        m_conversionIndex = getClosestIndex(static_cast<unsigned short>(cell));
        m_map[cell] = static_cast<unsigned char>(m_conversionIndex);
        done[static_cast<std::size_t>(cell)] = true;
        --left;
    }
    // Each colour claims the cells around its own, nearest first; the first to reach a cell
    // keeps it.
    static const std::vector<Triple> offsets = growthOffsets();
    const int count = m_header->colorCount;
    for (const Triple& o : offsets) {
        if (left == 0)
            break;
        // All colours take one step before any takes the next. A colour at (4, 2, 15) claims cell
        // 0x42F with (0, 0, 0) and tries 0x52F with (1, 0, 0), while (0, 0, 1) would need blue 16
        // and is dropped. When two colours share a cell, the lower index gets it.
        for (int i = 0; i < count && left > 0; ++i) {
            if (i == m_conversionIndex)
                continue;
            const zColor& c = m_header->colors[i];
            const int r = (c.getRed() >> 4) + o.a, g = (c.getGreen() >> 4) + o.b,
                      b = (c.getBlue() >> 4) + o.c;
            if (r < 0 || r > 15 || g < 0 || g > 15 || b < 0 || b > 15)
                continue;
            const int cell = r << 8 | g << 4 | b;
            if (done[static_cast<std::size_t>(cell)])
                continue;
            m_map[cell] = static_cast<unsigned char>(i);
            done[static_cast<std::size_t>(cell)] = true;
            --left;
        }
    }
    // The count is not lowered here: it merely skips the loop when no cell is open.
    for (int cell = 0; cell < kCells && left > 0; ++cell)
        if (!done[static_cast<std::size_t>(cell)])
            m_map[cell] =
                static_cast<unsigned char>(getClosestIndex(static_cast<unsigned short>(cell)));
}

// Counts the width pixels of each row and leaves out the padding, whose zeros would otherwise add
// to index 0.
zColor* z8Bit::getUsedColors(int& count, int minUses) {
    long counts[256] = {};
    for (int y = 0; y < m_header->height; ++y) {
        const unsigned char* row = m_data + static_cast<long>(y) * m_header->rowBytes;
        for (int x = 0; x < m_header->width; ++x)
            ++counts[row[x]];
    }
    return usedColors(counts, count, minUses);
}

// Pixels are rewritten through a map from old index to new. The new colours go in last, after the
// map has been worked out with the old ones still in place. That copyPalette call is virtual, so a
// derived image can bring a second colour table up to date.
void z8Bit::changePalette(const zPalette& pal, bool firstPixelTransparent) {
    int kept = -1;
    if (hasTransparency())
        kept = m_transparent;
    else if (firstPixelTransparent && m_data)
        kept = m_data[0];
    unsigned short* map = createNewIndicies(pal, 256, kept);
    // The transparent index moves along with its pixels, and an image that had none gains one here
    // when firstPixelTransparent is set. The range test guards the 256-entry map, because
    // setTransparent(int) also accepts larger values.
    if (kept >= 0 && kept < 256)
        m_transparent = map[kept];
    for (int y = 0; y < m_header->height; ++y) {
        unsigned char* row = m_data + static_cast<long>(y) * m_header->rowBytes;
        for (int x = 0; x < m_header->width; ++x)
            row[x] = static_cast<unsigned char>(map[row[x]]);
    }
    zApp::free(map);
    copyPalette(pal, 0, 0, pal.getColorCount());
}

// Copies.

void z8Bit::copy(const zBitMap* src, zRect r, zPoint at) {
    // The loops below test no bounds: they rely on r lying inside the source and on its placement
    // at the target point lying inside this image.
    clip(src->getSize(), r, at);
    if (r.isEmpty())
        return;
    if (src->getBitmapType() == BT_15BIT) {
        copy15(static_cast<const z15Bit*>(src), r, at);
        return;
    }
    const zBHeader* h = src->getHeader();
    if (h->bitDepth != 8 || (h->kind != 0 && h->kind != 1))
        throw zError("Unsupported copy into 8 bit uncompressed image", 0, __FILE__, __LINE__);
    // Spans arrive in source coordinates and are shifted by the distance from r to the target
    // point: with r.left 10 and at.x 3, a span at x = 14 starts at column 7. A null lit means n
    // pixels of the one index v.
    if (h->kind == 1) {
        static_cast<const z8BitRLE*>(src)->forEachSpan(
            r, [&](int y, int x, const unsigned char* lit, int v, int n) {
                unsigned char* d = rowAt(at.y + y - r.top) + at.x + (x - r.left);
                if (lit)
                    std::memcpy(d, lit, static_cast<std::size_t>(n));
                else
                    std::memset(d, v, static_cast<std::size_t>(n));
            });
        return;
    }
    // An explicitly set transparent index is needed for pixels to drop out here. Without one, or
    // when the source is not a z8Bit, whole rows are moved at once.
    const auto* plain = dynamic_cast<const z8Bit*>(src);
    const bool keyed = plain && plain->hasTransparency();
    const unsigned char key = keyed ? static_cast<unsigned char>(plain->m_transparent) : 0;
    const int w = r.width();
    for (int i = 0; i < r.height(); ++i) {
        const unsigned char* s = pixelsOf(src, r.left, r.top + i);
        unsigned char* d = rowAt(at.y + i) + at.x;
        if (!keyed) {
            std::memcpy(d, s, static_cast<std::size_t>(w));
            continue;
        }
        for (int x = 0; x < w; ++x)
            if (s[x] != key)
                d[x] = s[x];
    }
}

// Expects r and at already clipped, as copy does before calling. A pixel of 0x7E00 (red 31, green
// 16, blue 0) reads cell 0xF80 of the table.
void z8Bit::copy15(const z15Bit* src, const zRect& r, zPoint at) {
    if (!m_map)
        throw zError("z8Bit::setMapping() not called before copy 15 bit source", 0, __FILE__,
                     __LINE__);
    const unsigned short key = src->m_transparent;
    for (int i = 0; i < r.height(); ++i) {
        const unsigned short* s = src->pixelAt(r.left, r.top + i);
        unsigned char* d = rowAt(at.y + i) + at.x;
        for (int x = 0; x < r.width(); ++x)
            if (s[x] != key)
                d[x] = m_map[cellOf(s[x])];
    }
}

// The walk pairs target positions with source pixels, and the callbacks decide whether to write. x
// and y count from the top of the target, hence rowAt; row is a row as stored in the source, so it
// goes into the offset without being turned over.
void z8Bit::copy(const zBitMap* src, zRect area, zRect srcRect, zPoint at, zFPoint origin,
                 const zTransform& t) {
    const zBHeader* h = src->getHeader();
    const zSize size = getSize();
    if (src->getBitmapType() == BT_15BIT) {
        if (!m_map)
            throw zError("z8Bit::setMapping() not called before copy 15 bit source", 0, __FILE__,
                         __LINE__);
        const auto* s15 = static_cast<const z15Bit*>(src);
        const unsigned short key = s15->m_transparent;
        const auto* bits = reinterpret_cast<const unsigned short*>(src->getData());
        const int stride = h->rowBytes / 2;
        zTransformWalk::walk(size, src->getSize(), area, srcRect, at, origin, t,
                             [&](int x, int y, int col, int row) {
                                 const unsigned short v =
                                     bits[static_cast<long>(row) * stride + col];
                                 if (v != key)
                                     rowAt(y)[x] = m_map[cellOf(v)];
                             });
        return;
    }
    if (h->bitDepth != 8 || h->kind != 0)
        throw zError("Unsupported transform copy into 8 bit uncompressed image", 0, __FILE__,
                     __LINE__);
    const auto* plain = dynamic_cast<const z8Bit*>(src);
    // Held as an int so that a -1 from keyIndex cannot match a byte.
    const int key = plain ? plain->keyIndex() : src->getData()[0];
    const unsigned char* bits = src->getData();
    const int stride = h->rowBytes;
    zTransformWalk::walk(size, src->getSize(), area, srcRect, at, origin, t,
                         [&](int x, int y, int col, int row) {
                             const unsigned char v = bits[static_cast<long>(row) * stride + col];
                             if (v != key)
                                 rowAt(y)[x] = v;
                         });
}

// A point for which the walk finds no source pixel is not solid; p counts from the top, as rowAt
// expects.
bool z8Bit::isSolid(zPoint pt, const zRect& srcRect, zFPoint origin, const zTransform& t) {
    zPoint p;
    if (!zTransformWalk::hit(getSize(), pt, srcRect, origin, t, p))
        return false;
    return rowAt(p.y)[p.x] != keyIndex();
}

bool z8Bit::isSolid(zPoint pt) {
    // Asked before the bounds, so an image without transparency answers true even for a point
    // outside it.
    if (!hasTransparency())
        return true;
    if (pt.x < 0 || pt.y < 0 || pt.x >= m_header->width || pt.y >= m_header->height)
        return false;
    return rowAt(pt.y)[pt.x] != m_transparent;
}

// Rows in place.

void z8Bit::flip() {
    zPlainPixels::flipRows(m_data, m_header->rowBytes, m_header->width, m_header->height);
}

void z8Bit::fill(zRect rect, const zColor& c) {
    rect = zPlainPixels::cutTo(rect, m_header->width, m_header->height);
    if (rect.isEmpty())
        return;
    // The colour search runs once for the whole rectangle. A transparent colour skips it and
    // writes the low byte of m_transparent.
    const int index = c.isTransparent() ? m_transparent : nearestIndex(c);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memset(rowAt(y) + rect.left, index & 0xFF, static_cast<std::size_t>(rect.width()));
}

void z8Bit::fill(const zColor& c) {
    fill(zRect(0, 0, m_header->width, m_header->height), c);
}

// The move works on raw rows and knows nothing of colours; it hands strips to the callback, where
// fill turns fillColor into an index.
void z8Bit::scroll(const zRect& rect, int dx, int dy, zColor& fillColor) {
    zPlainPixels::scroll(m_data, m_header->rowBytes, m_header->width, m_header->height, rect, dx,
                         dy, !fillColor.isTransparent(),
                         [&](const zRect& strip) { fill(strip, fillColor); });
}

void z8Bit::scroll(int dx, int dy, zColor& fillColor) {
    scroll(zRect(0, 0, m_header->width, m_header->height), dx, dy, fillColor);
}

// Standard images.

unsigned short* z8Bit::getStdImage(const zRect& r, bool noMarks) const {
    // The table is a precondition here, though the colours come from getRGB15convert.
    if (!m_map)
        throw zError("z8Bit::setMapping() not called before getStdImage", 0, __FILE__, __LINE__);
    if (r.left < 0 || r.left >= r.right || r.right > m_header->width || r.top < 0 ||
        r.top >= r.bottom || r.bottom > m_header->height)
        throw zError("Requested standard image not contained in source", 0, __FILE__, __LINE__);
    const unsigned short* table = getRGB15convert();
    const int n = table ? m_header->colorCount : 0;
    const int key = keyIndex();
    // The values are packed with the top row first and no padding, unlike the stored rows. The
    // caller has to release them with zApp::free.
    auto* out = static_cast<unsigned short*>(
        allocBits(static_cast<long>(sizeof(unsigned short)) * r.width() * r.height()));
    unsigned short* o = out;
    for (int y = r.top; y < r.bottom; ++y) {
        const unsigned char* row = rowAt(y);
        for (int x = r.left; x < r.right; ++x) {
            // 0x8000 is the one bit RGB555 leaves free, so a mark cannot be mistaken for a colour.
            // An index beyond the colour table gives 0.
            const int v = row[x];
            *o++ = !noMarks && v == key ? 0x8000 : (v < n ? table[v] : 0);
        }
    }
    return out;
}

void z8Bit::writeStdImage(const unsigned short* values, const zSize& size, const zRect& r,
                          const zPoint& at, bool skipMarked) {
    if (!m_map)
        throw zError("z8Bit::setMapping() not called before writeStdImage", 0, __FILE__, __LINE__);
    if (r.left < 0 || r.left >= r.right || r.right > size.width || r.top < 0 || r.top >= r.bottom ||
        r.bottom > size.height)
        throw zError("Write of standard image not contained in source", 0, __FILE__, __LINE__);
    if (at.x < 0 || at.y < 0 || at.x + r.width() > m_header->width ||
        at.y + r.height() > m_header->height)
        throw zError("Standard image does not fit in target", 0, __FILE__, __LINE__);
    // With neither a transparent nor a conversion index this is -1, and marked values leave the
    // target pixel alone even when skipMarked is false.
    const int marked = hasTransparency() ? m_transparent : m_conversionIndex;
    for (int i = 0; i < r.height(); ++i) {
        // Source rows lie size.width values apart: with width 20, r.top 2 and r.left 5, the first
        // value read is number 45.
        const unsigned short* s = values + static_cast<long>(r.top + i) * size.width + r.left;
        unsigned char* d = rowAt(at.y + i) + at.x;
        for (int x = 0; x < r.width(); ++x) {
            if (!(s[x] & 0x8000))
                d[x] = m_map[cellOf(s[x])];
            else if (!skipMarked && marked >= 0)
                d[x] = static_cast<unsigned char>(marked);
        }
    }
}
