/*
 * Keeps an uncompressed image of 16-bit RGB555 pixels, bottom row first, and loads, converts,
 * copies, transforms, fills and scrolls it. Copies from 15-bit images take the pixel values as
 * they are; copies from 8-bit ones look each index up in a colour table, which either comes with
 * the source or was built by setMapping beforehand. Transparency is a single pixel value, the key,
 * which copies leave out. Standard images are the exchange form: unpadded arrays, top row first,
 * in which bit 15 marks a transparent pixel.
 */
#include "z15Bit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zError.h"
#include "zPalette.h"
#include "zPlainPixels.h"
#include "zTransformWalk.h"

namespace {

constexpr long kInfoBytes = 40;
constexpr int kTableSize = 256;

// Rows are padded to a multiple of four bytes: 3 pixels need 6 bytes and take 8, and 4 pixels take
// 8 as well.
int rowBytesOf(int width) {
    return (width * 2 + 3) & ~3;
}

[[noreturn]] void needConversion() {
    throw zError("Conversion palette required for 8 bit to 15 bit image copy", 0, __FILE__,
                 __LINE__);
}

} // namespace

z15Bit::z15Bit() : m_transparent(kNoTransparency), m_mapPalette(nullptr), m_mapTable(nullptr) {
    m_header->bitDepth = 15;
    m_header->noPalette = true;
    m_header->kind = 0;
}

z15Bit::z15Bit(const zSize& size) : z15Bit() {
    initBlank(size);
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    std::memset(m_data, 0, static_cast<std::size_t>(m_header->imageSize));
}

void z15Bit::initBlank(const zSize& size) {
    m_header->width = size.width;
    m_header->height = size.height;
    m_header->rowBytes = rowBytesOf(size.width);
    m_header->imageSize = m_header->rowBytes * size.height;
}

z15Bit::~z15Bit() {
    delete m_mapPalette;
    zApp::free(m_mapTable);
}

zBitMap* z15Bit::load(const void* data, long length, bool hasFileHeader) {
    long pixelOffset = -1;
    const unsigned char* info = infoHeader(data, length, hasFileHeader, &pixelOffset);
    // Takes one plane, 16 bits per pixel and no compression; a header of another kind gives null,
    // whereas a bad size or too little data throws from the constructor.
    if (!info || infoWord(info, 12) != 1 || infoWord(info, 14) != 16 || infoLong(info, 16) != 0)
        return nullptr;
    return new z15Bit(info, length, pixelOffset);
}

// Once the delegated constructor has finished, a throw from this body still runs the destructor,
// so the checks below need no clean-up of their own.
z15Bit::z15Bit(const unsigned char* info, long length, long pixelOffset) : z15Bit() {
    checkSize(infoLong(info, 4), infoLong(info, 8), "15 bit image has bad size");
    initBlank(zSize(infoLong(info, 4), infoLong(info, 8)));
    // The pixels follow the header and any colour table; a file header says where exactly,
    // which covers writers that leave a gap.
    const long table = infoLong(info, 32);
    // A colour count outside 1 to 256 is taken as no table; 256 colours put the pixels at 40 +
    // 1024 = 1064.
    long offset = kInfoBytes + (table > 0 && table <= 256 ? 4 * table : 0);
    if (pixelOffset >= kInfoBytes && pixelOffset <= length)
        offset = pixelOffset;
    // Checked before the copy, which would otherwise read past the end of the data.
    if (length - offset < static_cast<long>(m_header->imageSize))
        throw zError("15 bit image has insufficient data", length, __FILE__, __LINE__);
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    std::memcpy(m_data, info + offset, static_cast<std::size_t>(m_header->imageSize));
}

z15Bit::z15Bit(const zBitMap& src, zPalette* pal) : z15Bit() {
    initBlank(src.getSize());
    m_data = static_cast<unsigned char*>(allocBits(m_header->imageSize));
    // Keyed copies leave target pixels untouched where the source is transparent, so those need a
    // defined value first.
    std::memset(m_data, 0, static_cast<std::size_t>(m_header->imageSize));
    const zBHeader* h = src.getHeader();
    // The copy at the end needs the index table, so it is built first. With a null palette the
    // copy depends on a table carried by the source and throws without one.
    if (h->bitDepth <= 8)
        setMapping(pal, zColor(true));
    // A run-length source is drawn span by span, so the picture is first filled with the colour of
    // its unused index, or of index 0 when that is negative. Pixels that no span covers keep this
    // colour.
    if (h->kind == 1) {
        const int unused = src.getUnusedIndex();
        const unsigned short v = pal ? pal->getColor(unused < 0 ? 0 : unused).getRGB15() : 0;
        std::fill(bits(), bits() + m_header->imageSize / 2, v);
    }
    copy(&src, zRect(0, 0, h->width, h->height), zPoint(0, 0));
}

zBitMap* z15Bit::createBlank(int bits, const zSize& size, const zPalette*) {
    if (bits != 15 && bits != 16)
        return nullptr;
    return new z15Bit(size);
}

void z15Bit::setMapping(const zPalette* pal, zColor) {
    delete m_mapPalette;
    m_mapPalette = nullptr;
    if (!pal)
        return;
    // The image keeps its own copy, so the caller's palette may change or go away afterwards.
    m_mapPalette = new zPalette(*pal);
    if (!m_mapTable)
        m_mapTable = static_cast<unsigned short*>(allocBits(sizeof(unsigned short) * kTableSize));
    // The table has an entry for every byte value, so lookups need no range check: a palette of 16
    // colours fills entries 0 to 15, and 16 to 255 become 0.
    const int n = pal->getColorCount();
    for (int i = 0; i < kTableSize; ++i)
        m_mapTable[i] = i < n ? pal->getColor(i).getRGB15() : 0;
}

zPalette* z15Bit::getMappingPalette() const {
    // The caller receives a separate copy, so changing it cannot put the kept palette out of step
    // with the table.
    return m_mapPalette ? new zPalette(*m_mapPalette) : nullptr;
}

void z15Bit::setTransparent(const zColor& c) {
    m_transparent = c.isTransparent() ? kNoTransparency : c.getRGB15();
}

// Takes the first stored pixel as the key, which is the picture's bottom-left corner because the
// bottom row is stored first. An image without pixels keeps the key it had.
void z15Bit::setTransparent() {
    if (m_data && m_header->imageSize > 1)
        m_transparent = bits()[0];
}

zColor z15Bit::getTransparent() const {
    if (!hasTransparency())
        return zColor(true);
    zColor c;
    c.setRGB15(m_transparent);
    return c;
}

// Copies.

namespace {

// n pixels from s to d, but where s holds key d keeps its own. Four pixels at a time, without
// a branch: the reels are drawn so at every frame, and most of their pixels are their symbols'.
void copyKeyed(unsigned short* d, const unsigned short* s, int n, unsigned short key) {
    constexpr std::uint64_t low = 0x7FFF7FFF7FFF7FFFull;
    // The multiplication repeats the key in all four 16-bit lanes: 0x7C1F becomes
    // 0x7C1F7C1F7C1F7C1F.
    const std::uint64_t keys = key * 0x0001000100010001ull;
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        std::uint64_t from;
        std::uint64_t to;
        std::memcpy(&from, s + x, sizeof from);
        std::memcpy(&to, d + x, sizeof to);
        // A lane equal to the key becomes 0. Adding 0x7FFF to the low 15 bits then sets the lane's
        // top bit unless they are all 0: 0x0001 gives 0x8000, 0 gives 0x7FFF. The largest sum is
        // 0xFFFE, so nothing carries into the next lane, and or-ing diff back in catches a
        // difference in bit 15 alone.
        const std::uint64_t diff = from ^ keys;
        // The top bit of a pixel set where it is not the key, then the whole pixel.
        const std::uint64_t differs = (((diff & low) + low) | diff) & ~low;
        // Each differing lane is now 1 and multiplies to 0xFFFF, the others stay 0, so the mask
        // picks whole pixels.
        const std::uint64_t take = (differs >> 15) * 0xFFFF;
        to = (from & take) | (to & ~take);
        std::memcpy(d + x, &to, sizeof to);
    }
    // The last pixels that do not make up a group of four: a width of 10 leaves 2.
    for (; x < n; ++x)
        if (s[x] != key)
            d[x] = s[x];
}

} // namespace

void z15Bit::copy(const zBitMap* src, zRect r, zPoint at) {
    // The row loops do no bounds checks of their own, so they rely on r and at having been clipped
    // here.
    clip(src->getSize(), r, at);
    if (r.isEmpty())
        return;
    const zBHeader* h = src->getHeader();
    if (h->bitDepth == 15 && h->kind == 0) {
        const auto* s15 = static_cast<const z15Bit*>(src);
        const unsigned short key = s15->m_transparent;
        for (int i = 0; i < r.height(); ++i) {
            const unsigned short* s = s15->pixelAt(r.left, r.top + i);
            unsigned short* d = pixelAt(at.x, at.y + i);
            if (key == kNoTransparency) {
                std::memcpy(d, s, sizeof(unsigned short) * static_cast<std::size_t>(r.width()));
                continue;
            }
            copyKeyed(d, s, r.width(), key);
        }
        return;
    }
    if (!m_mapPalette && !src->getRGB15convert())
        needConversion();
    if (h->bitDepth != 8)
        throw zError("Unsupported copy into 15 bit image", 0, __FILE__, __LINE__);
    copy8(src, r, at);
}

void z15Bit::copy8(const zBitMap* src, zRect& r, zPoint& at) {
    const zBHeader* h = src->getHeader();
    const unsigned short* own = src->getRGB15convert();
    // Indices past a short colour table read 0 instead of whatever follows it.
    unsigned short widened[kTableSize];
    // The mapping made by setMapping is the fallback; a table carried by the source takes
    // precedence.
    const unsigned short* table = m_mapTable;
    if (own) {
        table = own;
        if (h->colorCount < kTableSize) {
            std::fill(widened, widened + kTableSize, 0);
            std::copy(own, own + h->colorCount, widened);
            table = widened;
        }
    }
    if (!table)
        needConversion();
    if (h->kind == 1) {
        // A span is either n literal indices at lit or, when lit is null, n repeats of index v.
        // Its x and y are source coordinates, hence the shift by r's corner.
        static_cast<const z8BitRLE*>(src)->forEachSpan(
            r, [&](int y, int x, const unsigned char* lit, int v, int n) {
                unsigned short* d = pixelAt(at.x + (x - r.left), at.y + y - r.top);
                if (lit)
                    for (int k = 0; k < n; ++k)
                        d[k] = table[lit[k]];
                else
                    std::fill(d, d + n, table[v]);
            });
        return;
    }
    // The cast finds out whether the source is a plain 8-bit image that can have a key; another
    // class gives null and is copied without one.
    const auto* plain = dynamic_cast<const z8Bit*>(src);
    const bool keyed = plain && plain->hasTransparency();
    const unsigned char key = keyed ? static_cast<unsigned char>(plain->getTransparent()) : 0;
    for (int i = 0; i < r.height(); ++i) {
        // Rows are stored bottom up: in a source 100 high, picture row 0 is stored row 99.
        const unsigned char* s =
            src->getData() + static_cast<long>(h->height - 1 - (r.top + i)) * h->rowBytes + r.left;
        unsigned short* d = pixelAt(at.x, at.y + i);
        if (keyed) {
            for (int x = 0; x < r.width(); ++x)
                if (s[x] != key)
                    d[x] = table[s[x]];
        } else {
            for (int x = 0; x < r.width(); ++x)
                d[x] = table[s[x]];
        }
    }
}

// Needs no clipping beforehand, since the walk cuts both rectangles to their images. Unlike the
// plain copy, this one leaves out a key value even when the source has no transparency set: the
// value of its first stored pixel, the bottom-left corner.
void z15Bit::copy(const zBitMap* src, zRect area, zRect srcRect, zPoint at, zFPoint origin,
                  const zTransform& t) {
    const zBHeader* h = src->getHeader();
    const zSize size = getSize();
    if (src->getBitmapType() == BT_15BIT) {
        const auto* s15 = static_cast<const z15Bit*>(src);
        const unsigned short* sbits = s15->bits();
        const unsigned short key =
            s15->hasTransparency() ? s15->m_transparent : (sbits ? sbits[0] : 0);
        const int sstride = s15->stride();
        zTransformWalk::walk(size, src->getSize(), area, srcRect, at, origin, t,
                             [&](int x, int y, int col, int row) {
                                 const unsigned short v =
                                     sbits[static_cast<long>(row) * sstride + col];
                                 if (v != key)
                                     *pixelAt(x, y) = v;
                             });
        return;
    }
    if (src->getBitmapType() != BT_8BIT)
        throw zError("Unsupported transform copy into 15 bit uncompressed image", 0, __FILE__,
                     __LINE__);
    // Only this image's own table serves here, not one carried by the source, so setMapping must
    // have been given a palette before.
    if (!m_mapTable)
        needConversion();
    const unsigned char* sbits = src->getData();
    const unsigned char key = sbits[0];
    const int sstride = h->rowBytes;
    zTransformWalk::walk(size, src->getSize(), area, srcRect, at, origin, t,
                         [&](int x, int y, int col, int row) {
                             const unsigned char v = sbits[static_cast<long>(row) * sstride + col];
                             if (v != key)
                                 *pixelAt(x, y) = m_mapTable[v];
                         });
}

// Maps the point back through the same transform a draw uses. A point outside srcRect is not
// solid; inside it, an image without transparency is solid everywhere.
bool z15Bit::isSolid(zPoint pt, const zRect& srcRect, zFPoint origin, const zTransform& t) {
    zPoint p;
    if (!zTransformWalk::hit(getSize(), pt, srcRect, origin, t, p))
        return false;
    return !hasTransparency() || *pixelAt(p.x, p.y) != m_transparent;
}

bool z15Bit::isSolid(zPoint pt) {
    if (!hasTransparency())
        return true;
    if (pt.x < 0 || pt.y < 0 || pt.x >= m_header->width || pt.y >= m_header->height)
        return false;
    return *pixelAt(pt.x, pt.y) != m_transparent;
}

// Rows in place.

void z15Bit::flip() {
    // Only the picture's width is reversed in each row; taking in the padding would move it into
    // the first column.
    zPlainPixels::flipRows(bits(), stride(), m_header->width, m_header->height);
}

void z15Bit::fill(zRect rect, const zColor& c) {
    // Cutting first lets callers pass a rectangle that reaches beyond the image.
    rect = zPlainPixels::cutTo(rect, m_header->width, m_header->height);
    if (rect.isEmpty())
        return;
    const unsigned short v = c.isTransparent() ? m_transparent : c.getRGB15();
    for (int y = rect.top; y < rect.bottom; ++y) {
        unsigned short* d = pixelAt(rect.left, y);
        std::fill(d, d + rect.width(), v);
    }
}

void z15Bit::fill(const zColor& c) {
    fill(zRect(0, 0, m_header->width, m_header->height), c);
}

void z15Bit::scroll(const zRect& rect, int dx, int dy, zColor& fillColor) {
    // A transparent fillColor leaves the uncovered strips with their old pixels. Otherwise a
    // scroll of a 100 by 50 image by (10, 5) fills rows 0 to 4 and columns 0 to 9. A shift of the
    // full width or more moves nothing, and the strip then covers the whole rectangle.
    zPlainPixels::scroll(bits(), stride(), m_header->width, m_header->height, rect, dx, dy,
                         !fillColor.isTransparent(),
                         [&](const zRect& strip) { fill(strip, fillColor); });
}

void z15Bit::scroll(int dx, int dy, zColor& fillColor) {
    scroll(zRect(0, 0, m_header->width, m_header->height), dx, dy, fillColor);
}

// Standard images.

unsigned short* z15Bit::getStdImage(const zRect& r, bool noMarks) const {
    if (r.left < 0 || r.left >= r.right || r.right > m_header->width || r.top < 0 ||
        r.top >= r.bottom || r.bottom > m_header->height)
        throw zError("Requested standard image not contained in source", 0, __FILE__, __LINE__);
    // Without a key, the bottom-left pixel's value counts as the transparent one.
    const unsigned short key = hasTransparency() ? m_transparent : bits()[0];
    // The block passes to the caller; it comes from allocBits like the mapping table, which the
    // destructor gives back with zApp::free.
    auto* out = static_cast<unsigned short*>(
        allocBits(static_cast<long>(sizeof(unsigned short)) * r.width() * r.height()));
    unsigned short* o = out;
    for (int y = r.top; y < r.bottom; ++y) {
        const unsigned short* s = pixelAt(r.left, y);
        // Clearing bit 15 of ordinary pixels keeps them apart from the mark: a stored 0xFFFF comes
        // out as 0x7FFF.
        for (int x = 0; x < r.width(); ++x)
            *o++ = !noMarks && s[x] == key ? 0x8000 : (s[x] & 0x7FFF);
    }
    return out;
}

void z15Bit::writeStdImage(const unsigned short* values, const zSize& size, const zRect& r,
                           const zPoint& at, bool skipMarked) {
    if (r.left < 0 || r.left >= r.right || r.right > size.width || r.top < 0 || r.top >= r.bottom ||
        r.bottom > size.height)
        throw zError("Write of standard image not contained in source", 0, __FILE__, __LINE__);
    // A part that does not fit is refused rather than cut, before any pixel is written.
    if (at.x < 0 || at.y < 0 || at.x + r.width() > m_header->width ||
        at.y + r.height() > m_header->height)
        throw zError("Standard image does not fit in target", 0, __FILE__, __LINE__);
    // Chooses what a marked pixel is written as. A write at (0, 0) takes the first value of row
    // r.height() - 1, for a whole 20 by 10 image values[180], its bottom-left corner. Elsewhere it
    // is the key or, without one, the target's own bottom-left pixel, which getStdImage reads as
    // transparent.
    const unsigned short own = hasTransparency() ? m_transparent : 0;
    unsigned short marked = own;
    if (at.x == 0 && at.y == 0)
        marked = values[static_cast<long>(r.height() - 1) * size.width];
    else if (!hasTransparency())
        marked = bits()[0];
    // A value that carries the mark itself is no colour, so the key, or 0 without one, takes its
    // place.
    if (marked & 0x8000)
        marked = own;
    for (int i = 0; i < r.height(); ++i) {
        const unsigned short* s = values + static_cast<long>(r.top + i) * size.width + r.left;
        unsigned short* d = pixelAt(at.x, at.y + i);
        for (int x = 0; x < r.width(); ++x) {
            // With skipMarked, the target shows through wherever the values are marked.
            if (!(s[x] & 0x8000))
                d[x] = s[x];
            else if (!skipMarked)
                d[x] = marked;
        }
    }
}
