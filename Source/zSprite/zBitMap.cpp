/*
 * Holds what the image formats share: the header with its use count, the colour table and its
 * RGB555 twin, clipping, tiling and the search for a format. Data from memory, a resource, an
 * object library or a file ends in create(data, length, hasFileHeader), which offers it to the
 * registered prototypes and then to the generic one. registerAll() must have run before an image
 * can be created. Code that changes colours must drop the RGB555 table, so that the next request
 * builds it from the new ones.
 */
#include "zBitMap.h"

#include <algorithm>
#include <cstring>

#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zError.h"
#include "zGenericBitMap.h"
#include "zInputFile.h"
#include "zModule.h"
#include "zObjFile.h"
#include "zPalette.h"

std::vector<zBitMap*>* zBitMap::s_formats = nullptr;
zGenericBitMap* zBitMap::s_generic = nullptr;

namespace {

constexpr long kFileHeaderBytes = 14;
constexpr long kInfoHeaderBytes = 40;

// Marked noreturn, so functions with a result can end in a call of it without a return statement.
[[noreturn]] void refuse(const char* message) {
    throw zError(message, 0, __FILE__, __LINE__);
}

} // namespace

zBitMap::zBitMap() : m_header(nullptr), m_data(nullptr) {
    m_header = static_cast<zBHeader*>(allocBits(sizeof(zBHeader)));
    // allocBits() gives raw memory, so the header is zeroed before the table pointers in it can be
    // tested or released.
    std::memset(static_cast<void*>(m_header), 0, sizeof(zBHeader));
    m_header->useCount = 1;
    m_header->imageSize = -1;
}

zBitMap::zBitMap(const zBitMap&) : m_header(nullptr), m_data(nullptr) {}

zBitMap& zBitMap::operator=(const zBitMap& other) {
    m_header = other.m_header;
    m_data = other.m_data;
    return *this;
}

zBitMap::~zBitMap() {
    if (m_header) {
        zApp::free(m_header->colors);
        zApp::free(m_header->rgb15);
        zApp::free(m_header);
    }
    zApp::free(m_data);
}

void* zBitMap::allocBits(long bytes) {
    // zApp::malloc takes an int, so a length that is negative or above 0x7FFFFFFF counts as a
    // failed allocation instead of being narrowed to some other size.
    void* p = bytes >= 0 && bytes <= 0x7FFFFFFF ? zApp::malloc(static_cast<int>(bytes)) : nullptr;
    if (!p)
        throw zError("Out of memory for bitmap", bytes, __FILE__, __LINE__);
    return p;
}

// Base behaviour of the operations a format may leave out.

zColor* zBitMap::getUsedColors(int& count, int) {
    count = 0;
    return nullptr;
}

// Null means that the data is of another format, and create() goes on to the next prototype.
zBitMap* zBitMap::load(const void*, long, bool) {
    return nullptr;
}

int zBitMap::getUnusedIndex() const {
    return -1;
}

void zBitMap::flip() {
    refuse("Flip of this bitmap not supported");
}

bool zBitMap::hasTransparency() const {
    return false;
}

bool zBitMap::isSolid(zPoint, const zRect&, zFPoint, const zTransform&) {
    return true;
}

bool zBitMap::isSolid(zPoint) {
    return true;
}

void zBitMap::copy(const zBitMap*, zRect, zRect, zPoint, zFPoint, const zTransform&) {
    refuse("Transformation not supported on this bitmap");
}

void zBitMap::copy(const zBitMap*, zRect, zPoint) {
    refuse("Copy not supported on this bitmap");
}

void zBitMap::changePalette(const zPalette&, bool) {
    refuse("Conversion of palette not supported for this format");
}

zBitMap* zBitMap::createBlank(int, const zSize&, const zPalette*) {
    return nullptr;
}

unsigned short* zBitMap::getStdImage(const zRect&, bool) const {
    refuse("Get of standard image not supported for this format");
}

void zBitMap::writeStdImage(const unsigned short*, const zSize&, const zRect&, const zPoint&,
                            bool) {
    refuse("Write of standard image not supported for this format");
}

void zBitMap::setMapping(const zPalette*, zColor) {}

void zBitMap::scroll(const zRect&, int, int, zColor&) {
    refuse("Scrolling of bitmap not supported for this format");
}

void zBitMap::scroll(int, int, zColor&) {
    refuse("Scrolling of bitmap not supported for this format");
}

void zBitMap::fill(zRect, const zColor&) {
    refuse("Fill of bitmap not supported for this format");
}

// Sharing.

zBitMap* zBitMap::use() const {
    // An image without pixel data is refused, so it cannot be shared before it is loaded.
    if (!m_data)
        refuse("Cannot use bitmap that is not loaded");
    ++m_header->useCount;
    return const_cast<zBitMap*>(this);
}

// The last user's call deletes the object itself, so a caller must not touch the image after
// giving up its count.
void zBitMap::free() {
    if (--m_header->useCount < 1)
        delete this;
}

// The colour table.

void zBitMap::dropRGB15() {
    zApp::free(m_header->rgb15);
    m_header->rgb15 = nullptr;
}

// The old table is released only after the new one is filled, so a failed allocation leaves the
// image as it was. Growing from 16 to 256 keeps entries 0 to 15 and adds 240 default ones;
// shrinking drops the entries from n on.
void zBitMap::resizeColors(int n) {
    auto* table = static_cast<zColor*>(allocBits(static_cast<long>(sizeof(zColor)) * n));
    const int keep = m_header->colors ? std::min(n, m_header->colorCount) : 0;
    for (int i = 0; i < n; ++i)
        table[i] = i < keep ? m_header->colors[i] : zColor();
    zApp::free(m_header->colors);
    m_header->colors = table;
    m_header->colorCount = n;
    dropRGB15();
}

// The table stays with the image, so the caller must not free it or keep it across a colour
// change. Null means that there are no colours to convert.
const unsigned short* zBitMap::getRGB15convert() const {
    if (m_header->noPalette || m_header->colorCount < 1 || !m_header->colors)
        return nullptr;
    if (!m_header->rgb15) {
        auto* t = static_cast<unsigned short*>(
            allocBits(static_cast<long>(sizeof(unsigned short)) * m_header->colorCount));
        for (int i = 0; i < m_header->colorCount; ++i)
            t[i] = m_header->colors[i].getRGB15();
        m_header->rgb15 = t;
    }
    return m_header->rgb15;
}

zPalette* zBitMap::getPalette() const {
    if (m_header->noPalette || m_header->colorCount < 1 || !m_header->colors)
        return nullptr;
    return new zPalette(m_header->colors, m_header->colorCount);
}

zColor* zBitMap::getColors(int& count) const {
    count = m_header->colors ? m_header->colorCount : 0;
    if (count == 0)
        return nullptr;
    auto* out = static_cast<zColor*>(allocBits(static_cast<long>(sizeof(zColor)) * count));
    std::memcpy(static_cast<void*>(out), m_header->colors, sizeof(zColor) * count);
    return out;
}

zColor zBitMap::getColor(int i) const {
    if (i < 0 || i >= m_header->colorCount || !m_header->colors)
        throw zError("Color index does not exist", m_header->colorCount, __FILE__, __LINE__);
    return m_header->colors[i];
}

void zBitMap::setColor(const zColor& c, int i) {
    if (i < 0 || i >= m_header->colorCount || !m_header->colors)
        throw zError("Color index does not exist", m_header->colorCount, __FILE__, __LINE__);
    m_header->colors[i] = c;
    dropRGB15();
}

void zBitMap::copyCMap(const zBitMap& other) {
    zApp::free(m_header->colors);
    m_header->colors = nullptr;
    dropRGB15();
    const zBHeader* o = other.m_header;
    if (o->colors && o->colorCount > 0) {
        // With the count at 0, resizeColors() carries nothing over and only makes room for the
        // copy.
        m_header->colorCount = 0;
        resizeColors(o->colorCount);
        std::memcpy(static_cast<void*>(m_header->colors), o->colors,
                    sizeof(zColor) * o->colorCount);
        m_header->reserved = o->reserved;
    } else {
        m_header->colorCount = 0;
        m_header->reserved = 0;
    }
}

int zBitMap::copyPalette(const zBitMap* src) {
    if (m_header->noPalette)
        refuse("Target does not use palette");
    if (src->m_header->noPalette)
        refuse("Source does not use palette");
    if (!src->m_header->colors || src->m_header->colorCount < 1)
        return 0;
    // The table takes at most 1 << bitDepth entries, 256 at depth 8. It grows when too short but
    // does not shrink: copying 16 colours into a table of 256 replaces entries 0 to 15 and leaves
    // the other 240.
    const int n = std::min(src->m_header->colorCount, 1 << m_header->bitDepth);
    if (!m_header->colors || m_header->colorCount < n)
        resizeColors(n);
    std::memcpy(static_cast<void*>(m_header->colors), src->m_header->colors, sizeof(zColor) * n);
    dropRGB15();
    return n;
}

int zBitMap::copyPalette(const zPalette& pal, int target, int start, int count) {
    if (m_header->noPalette)
        refuse("Target does not use palette");
    if (count == 0)
        count = pal.getColorCount();
    if (target < 0)
        refuse("Bad target index");
    // Cuts the range to the table's capacity: at depth 8, with target 10, start 0 and count 256,
    // the sum 266 passes 256 and count becomes 246.
    const int limit = 1 << m_header->bitDepth;
    if (target + start + count >= limit)
        count = limit - target - start;
    // Only the palette's own entries are copied: a range past its end, or starting before
    // it, is cut to what the palette holds.
    if (start < 0)
        start = 0;
    // A start at or past the palette's end makes this 0 or less, and the table is left alone.
    count = std::min(count, pal.getColorCount() - start);
    if (count <= 0)
        return 0;
    if (target + count > m_header->colorCount || !m_header->colors)
        resizeColors(std::max(target + count, m_header->colors ? m_header->colorCount : 0));
    for (int i = 0; i < count; ++i)
        m_header->colors[target + i] = pal.getColor(start + i);
    dropRGB15();
    return count;
}

// Builds the table that turns old pixel indices into new ones, for the caller to release. An index
// with a colour goes to the entry the palette gives for that colour; one past the colour table
// maps to itself. keep names an index that should not share its new entry with another; a value
// outside 0 to n - 1 turns this off.
unsigned short* zBitMap::createNewIndicies(const zPalette& pal, int n, int keep) const {
    auto* map = static_cast<unsigned short*>(allocBits(static_cast<long>(sizeof(short)) * n));
    const int known = m_header->colors ? m_header->colorCount : 0;
    for (int i = 0; i < n; ++i)
        map[i] = static_cast<unsigned short>(i < known ? pal.getIndex(m_header->colors[i]) : i);
    if (keep >= 0 && keep < n) {
        // Marks the targets of the other indices to see whether keep shares its own. With n 256
        // and keep 0, if indices 0 and 5 both map to 3, entry 3 is marked and map[0] moves to the
        // entry firstUnmarked() finds, 245 if that is free. When every entry is taken, the shared
        // target stays.
        std::vector<bool> marked(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i)
            if (i != keep && map[i] < n)
                marked[map[i]] = true;
        if (map[keep] < n && marked[map[keep]]) {
            const int j = firstUnmarked(marked);
            if (j >= 0)
                map[keep] = static_cast<unsigned short>(j);
        }
    }
    return map;
}

int zBitMap::firstUnmarked(const std::vector<bool>& marked) {
    const int n = static_cast<int>(marked.size());
    // For 256 entries the first pass runs from 245 down to 0 and the second from 255 down to 246.
    // With 10 entries or fewer the first pass is empty and the second covers them all.
    for (int j = n - 11; j >= 0; --j)
        if (!marked[static_cast<std::size_t>(j)])
            return j;
    for (int j = n - 1; j >= std::max(n - 10, 0); --j)
        if (!marked[static_cast<std::size_t>(j)])
            return j;
    return -1;
}

zColor* zBitMap::usedColors(const long counts[256], int& count, int minUses) const {
    // A negative minUses counts as 0, which takes every entry, used or not.
    const long least = std::max(minUses, 0);
    const int known = m_header->colors ? std::min(m_header->colorCount, 256) : 0;
    count = 0;
    for (int i = 0; i < known; ++i)
        if (counts[i] >= least)
            ++count;
    if (count == 0)
        return nullptr;
    auto* out = static_cast<zColor*>(allocBits(static_cast<long>(sizeof(zColor)) * count));
    int k = 0;
    for (int i = 0; i < known; ++i)
        if (counts[i] >= least)
            out[k++] = m_header->colors[i];
    return out;
}

void zBitMap::checkSize(long width, long height, const char* message) {
    // The width is tested first, so it is the value reported when both extents are bad; 32767 is
    // the largest accepted.
    if (width <= 0 || width >= 32768)
        throw zError(message, width, __FILE__, __LINE__);
    if (height <= 0 || height >= 32768)
        throw zError(message, height, __FILE__, __LINE__);
}

// Clipping and tiling.

void zBitMap::clip(const zSize& srcSize, zRect& r, zPoint& at) const {
    // A negative start is moved to 0 and its partner by the same amount, so the pixels still line
    // up: left -5 with at.x 0 becomes left 0 with at.x 5. The far edges come last in each
    // direction, since they depend on the final starts. When nothing overlaps, right ends at or
    // below left, or bottom at or below top, so callers must test for an empty or inverted
    // rectangle.
    if (r.left < 0) {
        at.x -= r.left;
        r.left = 0;
    }
    if (at.x < 0) {
        r.left -= at.x;
        at.x = 0;
    }
    if (r.top < 0) {
        at.y -= r.top;
        r.top = 0;
    }
    if (at.y < 0) {
        r.top -= at.y;
        at.y = 0;
    }
    if (r.right > srcSize.width)
        r.right = srcSize.width;
    // In a target 100 wide, with at.x 90 and a rectangle from 0 to 20, the copy would end at 110,
    // so right becomes 10.
    if (r.right - r.left + at.x > m_header->width)
        r.right = m_header->width - at.x + r.left;
    if (r.bottom > srcSize.height)
        r.bottom = srcSize.height;
    if (r.bottom - r.top + at.y > m_header->height)
        r.bottom = m_header->height - at.y + r.top;
}

void zBitMap::tile(zBitMap* src, bool centred) {
    const zSize s = src->getSize();
    // An empty source would leave the loops below with a step of 0 and no end.
    if (s.width < 1 || s.height < 1)
        return;
    const int W = m_header->width, H = m_header->height;
    int x0 = 0, y0 = 0;
    if (centred) {
        x0 = (W - s.width) / 2;
        y0 = (H - s.height) / 2;
        // Moves the start left by whole tiles until it is at or before the edge, which keeps one
        // tile in the middle. With W 100 and a tile 30 wide, x0 is 35 and goes back 60 to -25; the
        // tiles then start at -25, 5, 35, 65 and 95.
        if (x0 > 0)
            x0 -= ((x0 - 1) / s.width + 1) * s.width;
        if (y0 > 0)
            y0 -= ((y0 - 1) / s.height + 1) * s.height;
    }
    // Tiles may begin before the edge or run past it, so this relies on the format's copy() to
    // clip.
    for (int y = y0; y < H; y += s.height)
        for (int x = x0; x < W; x += s.width)
            copy(src, zRect(0, 0, s.width, s.height), zPoint(x, y));
}

// The registry and the creators.

void zBitMap::registerFormat() {
    if (!s_formats)
        s_formats = new std::vector<zBitMap*>();
    s_formats->push_back(this);
}

void zBitMap::unregisterFormat() {
    if (!s_formats)
        return;
    for (auto it = s_formats->begin(); it != s_formats->end(); ++it)
        if (*it == this) {
            s_formats->erase(it);
            return;
        }
}

void zBitMap::registerAll() {
    // The generic format stays out of the list: its load() throws, which would end the search
    // before later formats were asked.
    if (!s_generic)
        s_generic = new zGenericBitMap();
    zBitMap* prototypes[] = {new z8Bit(), new z8BitRLE(), new z15Bit()};
    for (zBitMap* p : prototypes)
        if (p)
            p->registerFormat();
}

void zBitMap::unregisterAll() {
    while (s_formats && !s_formats->empty()) {
        // Taken off the list before it is deleted, so the list holds no dead prototype and the
        // loop comes to an end.
        zBitMap* p = s_formats->back();
        p->unregisterFormat();
        delete p;
    }
    delete s_formats;
    s_formats = nullptr;
    delete s_generic;
    s_generic = nullptr;
}

const unsigned char* zBitMap::infoHeader(const void* data, long& length, bool hasFileHeader,
                                         long* pixelOffset) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (pixelOffset)
        *pixelOffset = -1;
    if (!p)
        return nullptr;
    if (hasFileHeader) {
        if (length < kFileHeaderBytes + kInfoHeaderBytes || p[0] != 'B' || p[1] != 'M')
            return nullptr;
        // The stored offset counts from the start of the file. An offset of 1078 becomes 1064 from
        // the info header, which is 40 bytes of header plus 256 colour entries of 4.
        if (pixelOffset)
            *pixelOffset = zModule::leReadLong(p + 10) - kFileHeaderBytes;
        p += kFileHeaderBytes;
        length -= kFileHeaderBytes;
    } else if (length < kInfoHeaderBytes) {
        return nullptr;
    }
    // The header's first field is its own length. Other lengths are turned down, since the colour
    // table is looked for exactly 40 bytes on.
    if (zModule::leReadLong(p) != kInfoHeaderBytes)
        return nullptr;
    return p;
}

long zBitMap::infoLong(const unsigned char* info, int offset) {
    return zModule::leReadLong(info + offset);
}

unsigned short zBitMap::infoWord(const unsigned char* info, int offset) {
    return zModule::leReadWord(info + offset);
}

long zBitMap::colorTableLayout(unsigned short planes, long count, int& entryBytes) {
    if (planes == 1 || planes == 3) {
        entryBytes = 4;
        return kInfoHeaderBytes + 4 * count;
    }
    if (planes == 2) {
        entryBytes = 2;
        return kInfoHeaderBytes + 2 * count;
    }
    entryBytes = 0;
    return planes;
}

void zBitMap::readColorTable(const unsigned char* info, long count, int entryBytes) {
    if (entryBytes == 0 || count <= 0)
        return;
    // No data length is known here, so the caller must have checked that count entries lie within
    // the data.
    resizeColors(static_cast<int>(count));
    for (int i = 0; i < count; ++i) {
        const unsigned char* q = info + kInfoHeaderBytes + entryBytes * i;
        // Two-byte entries have the low byte first; four-byte ones hold blue, green, red and a
        // byte that is not read.
        if (entryBytes == 2)
            m_header->colors[i].setRGB15(static_cast<unsigned short>(q[0] | q[1] << 8));
        else
            m_header->colors[i] = zColor(q[2], q[1], q[0]);
    }
}

zBitMap* zBitMap::create(const void* data, long length, bool hasFileHeader) {
    if (s_formats)
        for (zBitMap* format : *s_formats)
            if (zBitMap* image = format->load(data, length, hasFileHeader))
                return image;
    // Reached when no registered format took the data. The generic load() throws its own error;
    // the refusal below covers the time when nothing is registered.
    zBitMap* image = s_generic ? s_generic->load(data, length, hasFileHeader) : nullptr;
    if (!image)
        refuse("Bitmap format not supported");
    return image;
}

zBitMap* zBitMap::create(zModule* module, unsigned short id, bool compressed) {
    long size = 0;
    const void* resource = nullptr;
    // A lookup that throws and one that answers null end in the same error, which carries the
    // resource's id.
    try {
        resource = compressed ? module->loadAnyResource("IMPAKBMP", size, id)
                              : module->loadBitMapResource(size, id);
    } catch (const zError&) {
        resource = nullptr;
    }
    if (!resource)
        throw zError("Bitmap Resource not found", id, __FILE__, __LINE__);
    // A plain bitmap resource starts at the info header, while a compressed one unpacks to a whole
    // file image with its BM header.
    if (!compressed) {
        zBitMap* image = create(resource, size, false);
        module->freeResource(resource);
        return image;
    }
    void* decoded = zModule::decodeCompressed(resource, size);
    module->freeResource(resource);
    try {
        // decoded is released on success and on failure, so load() must copy what the image keeps.
        zBitMap* image = create(decoded, size, true);
        zApp::free(decoded);
        return image;
    } catch (...) {
        zApp::free(decoded);
        throw;
    }
}

zBitMap* zBitMap::create(zObjFile* library, int entry) {
    if (!library || library->getType(entry) != zObjFile::OBJ_BITMAP)
        refuse("Not a bitmap object");
    zObjFile::zObjType type;
    int size = 0;
    void* block = library->getObject(entry, type, size);
    if (!block)
        refuse("Not a bitmap object");
    try {
        zBitMap* image = createFromObject(block, size);
        zApp::free(block);
        return image;
    } catch (...) {
        zApp::free(block);
        throw;
    }
}

zBitMap* zBitMap::createFromObject(void* block, long size) {
    auto* p = static_cast<unsigned char*>(block);
    if (!p || size < 2)
        refuse("Not a bitmap object");
    const unsigned short skip = zModule::leReadWord(p);
    if (skip < 2) {
        // The offset word stands where BM belongs, so the two letters are written back for
        // infoHeader() to find; this changes the caller's block.
        p[0] = 'B';
        p[1] = 'M';
        return create(p, size, true);
    }
    // The image must begin inside the block.
    if (skip >= size)
        throw zError("Not a bitmap object", skip, __FILE__, __LINE__);
    return create(p + skip, size - skip, true);
}

zBitMap* zBitMap::create(zInputFile& file, long length, bool compressed) {
    if (!file.isOpen())
        throw zError(zString("Bitmap file not opened! - ") + file.getName(), 0, __FILE__, __LINE__);
    void* raw = allocBits(length);
    // A file shorter than announced gives what it holds; the loaders judge the rest.
    const int got = file.readBytes(raw, static_cast<int>(length));
    long size = got > 0 ? got : 0;
    void* data = raw;
    try {
        if (compressed) {
            data = zModule::decodeCompressed(raw, size);
            zApp::free(raw);
            raw = nullptr;
        }
        zBitMap* image = create(data, size, true);
        zApp::free(data);
        return image;
    } catch (...) {
        // raw is cleared once it has been released, so one buffer is left here: raw if unpacking
        // failed or was not asked for, otherwise the unpacked data.
        zApp::free(raw ? raw : data);
        throw;
    }
}

zBitMap* zBitMap::create(int bits, const zSize& size, const zPalette* pal) {
    // Unlike the creators from data, this one answers null when no format makes such an image, so
    // callers must test the result.
    if (s_formats)
        for (zBitMap* format : *s_formats)
            if (zBitMap* image = format->createBlank(bits, size, pal))
                return image;
    return s_generic ? s_generic->createBlank(bits, size, pal) : nullptr;
}
