/*
 * Builds native palettes from colour arrays, files or a merge of two colour sets. Each way of
 * building fills a LOGPALETTE from allocate and passes it to createIt, which frees the block and
 * puts the handle into the shared handle cache. The object keeps just the cache entry and a count,
 * so the colour getters read the entries back from the platform. Copies share the entry through
 * its use count, and a change by setColor therefore shows in the copies too.
 */
#include "zPalette.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plat/gdi.h"
#include "zApp.h"
#include "zError.h"
#include "zGdiHandleCache.h"
#include "zInputFile.h"

// The palette description handed to the platform: a version, a count and the entries.
struct LOGPALETTE {
    unsigned short palVersion;
    unsigned short palNumEntries;
    // The first of palNumEntries entries; the rest follow in the same block, so a LOGPALETTE has
    // to come from allocate.
    plat::PaletteEntry palPalEntry[1];
};

namespace {

constexpr unsigned short kPaletteVersion = 0x300;
constexpr long kPaletteFileSize = 1026;

// One entry is reserved even for n 0. The block belongs to the caller until createIt takes it.
LOGPALETTE* allocate(int n) {
    const std::size_t size = offsetof(LOGPALETTE, palPalEntry) +
                             sizeof(plat::PaletteEntry) * static_cast<std::size_t>(std::max(n, 1));
    auto* lp = static_cast<LOGPALETTE*>(zApp::malloc(static_cast<int>(size)));
    if (!lp)
        throw zError("Out of memory for palette", n, __FILE__, __LINE__);
    std::memset(static_cast<void*>(lp), 0, size);
    lp->palVersion = kPaletteVersion;
    lp->palNumEntries = static_cast<unsigned short>(n);
    return lp;
}

// rgb is 0x00RRGGBB: 0x123456 gives red 0x12, green 0x34 and blue 0x56. The flag asks the platform
// not to fold the entry into an equal system colour.
plat::PaletteEntry entryOf(std::uint32_t rgb) {
    plat::PaletteEntry e;
    e.red = static_cast<std::uint8_t>(rgb >> 16);
    e.green = static_cast<std::uint8_t>(rgb >> 8);
    e.blue = static_cast<std::uint8_t>(rgb);
    e.flags = plat::PcNoCollapse;
    return e;
}

std::uint32_t rgbOf(const plat::PaletteEntry& e) {
    return static_cast<std::uint32_t>(e.red) << 16 | static_cast<std::uint32_t>(e.green) << 8 |
           e.blue;
}

plat::Gdi native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Gdi>(h);
}

} // namespace

zPalette::zPalette(const zColor* colors, int n) : m_entry(nullptr), m_count(0) {
    LOGPALETTE* lp = allocate(n);
    for (int i = 0; i < n; ++i)
        lp->palPalEntry[i] = entryOf(colors[i].getRGB());
    m_count = n;
    createIt(lp);
}

zPalette::zPalette(const zPalette& other) : m_entry(other.m_entry), m_count(other.m_count) {
    if (m_entry)
        ++m_entry->count;
}

zPalette::zPalette(zString fileName) : m_entry(nullptr), m_count(0) {
    zInputFile file(fileName);
    const unsigned long size = file.getFileSize();
    // 1026 is a word of 2 bytes plus 256 records of 4 bytes.
    if (size != kPaletteFileSize)
        throw zError("Bad palette file size", static_cast<long>(size), __FILE__, __LINE__);
    if (!file.OpenFile(true))
        throw zError("Bad palette file size", 0, __FILE__, __LINE__);
    unsigned short ignored;
    file.readWords(&ignored, 1);
    loadFromFile(file, 256);
    file.close();
}

zPalette::zPalette(zInputFile& file, int n) : m_entry(nullptr), m_count(0) {
    loadFromFile(file, n);
}

void zPalette::loadFromFile(zInputFile& file, int n) {
    LOGPALETTE* lp = allocate(n);
    try {
        std::vector<unsigned char> records(static_cast<std::size_t>(std::max(n, 0)) * 4);
        const int got =
            records.empty() ? 0 : file.readBytes(records.data(), static_cast<int>(records.size()));
        // A file that ends early would leave entries undefined: refuse it.
        if (got != static_cast<int>(records.size()))
            throw zError("Bad palette file size", got, __FILE__, __LINE__);
        for (int i = 0; i < n; ++i) {
            const unsigned char* r = &records[static_cast<std::size_t>(i) * 4];
            lp->palPalEntry[i] = entryOf(static_cast<std::uint32_t>(r[0]) << 16 |
                                         static_cast<std::uint32_t>(r[1]) << 8 | r[2]);
        }
    } catch (...) {
        zApp::free(lp);
        throw;
    }
    m_count = n;
    // Outside the try, since createIt frees lp itself and a throw from it must not free the block
    // twice.
    createIt(lp);
}

zPalette::zPalette(const zPalette* base, const zColor* colors, int n, int reduceBits, bool replace,
                   bool second)
    : m_entry(nullptr), m_count(0) {
    const int bits = std::clamp(reduceBits, 0, 7);
    // With reduceBits 3, channel is 0xF8 and mask 0xF8F8F8, so 0x102030 and 0x172737 count as the
    // same colour.
    const std::uint32_t channel = (0xFFu << bits) & 0xFFu;
    const std::uint32_t mask = channel << 16 | channel << 8 | channel;
    // Keep-base mode writes the base palette first, unchanged, and only then the new colours.
    const bool keepBase = second ? bits == 0 : !(replace && bits != 0);

    struct Slot {
        std::uint32_t color;
        // Index of the next slot in the same bucket, -1 at the end; an index stays valid when the
        // table grows.
        int next;
        bool isNew;
    };
    std::vector<Slot> table;
    table.reserve(256);
    int buckets[64];
    std::fill(std::begin(buckets), std::end(buckets), -1);
    // The bucket is the low six bits of the masked blue channel. Colours equal under mask share a
    // bucket, and so do those equal in full, so find may compare with either mask. With 6 or 7
    // bits cleared everything lands in bucket 0.
    auto bucketOf = [&](std::uint32_t c) { return static_cast<int>(c & mask & 63); };
    auto find = [&](std::uint32_t c, std::uint32_t compare) {
        for (int i = buckets[bucketOf(c)]; i >= 0; i = table[static_cast<std::size_t>(i)].next)
            if ((table[static_cast<std::size_t>(i)].color & compare) == (c & compare))
                return i;
        return -1;
    };
    auto add = [&](std::uint32_t c, bool isNew) {
        const int b = bucketOf(c);
        table.push_back(Slot{c, buckets[b], isNew});
        buckets[b] = static_cast<int>(table.size()) - 1;
    };

    std::vector<plat::PaletteEntry> baseEntries;
    if (base && base->getPeer()) {
        baseEntries.resize(static_cast<std::size_t>(base->getColorCount()));
        // paletteEntries answers how many entries it read, and the vector shrinks to that.
        if (!baseEntries.empty())
            baseEntries.resize(static_cast<std::size_t>(plat::paletteEntries(
                native(base->getPeer()), 0, base->getColorCount(), baseEntries.data())));
    }
    // With second, base colours that agree under mask are folded together; otherwise only exact
    // duplicates are dropped. Neither happens in keep-base mode.
    const std::uint32_t baseCompare = second ? mask : 0xFFFFFF;
    for (const plat::PaletteEntry& e : baseEntries) {
        if (table.size() >= 256)
            break;
        const std::uint32_t c = rgbOf(e);
        if (!keepBase && find(c, baseCompare) >= 0)
            continue;
        add(c, false);
    }
    for (int i = 0; i < n && table.size() < 256; ++i) {
        const std::uint32_t c = static_cast<std::uint32_t>(colors[i].getRGB());
        const int have = find(c, mask);
        if (have >= 0) {
            // The newer colour takes over the slot; both agree under mask, so the slot stays in
            // the right bucket. Keep-base mode together with replace means no bits are cleared, so
            // the colour is the same and the base stays unchanged.
            if (replace)
                table[static_cast<std::size_t>(have)].color = c;
            continue;
        }
        add(c, true);
    }

    const int count = static_cast<int>(table.size());
    LOGPALETTE* lp = allocate(count);
    int out = 0;
    // The base entries keep their order and flags. A base of 16 with 20 distinct new colours, 4 of
    // them matching base colours, makes 32 entries.
    if (keepBase)
        for (const plat::PaletteEntry& e : baseEntries)
            if (out < count)
                lp->palPalEntry[out++] = e;
    // What remains comes out by bucket, latest first, so a new colour's index does not follow its
    // place in colors.
    for (int b = 0; b < 64 && out < count; ++b)
        for (int i = buckets[b]; i >= 0 && out < count; i = table[static_cast<std::size_t>(i)].next)
            if (!keepBase || table[static_cast<std::size_t>(i)].isNew)
                lp->palPalEntry[out++] = entryOf(table[static_cast<std::size_t>(i)].color);
    m_count = count;
    createIt(lp);
}

zPalette::~zPalette() {
    zGdiHandleCache::release(m_entry);
}

void zPalette::createIt(LOGPALETTE* lp) {
    plat::Gdi h = plat::createPalette(lp->palPalEntry, lp->palNumEntries);
    // The block is freed before the handle is tested, so a failed creation does not leak it;
    // m_entry then stays null and getPeer answers null.
    zApp::free(lp);
    if (h)
        m_entry = zGdiHandleCache::findOrAdd(reinterpret_cast<SYSTEM_INFO_STRUCT*>(h), true);
}

SYSTEM_INFO_STRUCT* zPalette::getPeer() const {
    return m_entry ? m_entry->handle : nullptr;
}

namespace {

// The palette's n entries as an array on the library's heap (owned by the caller), each
// converted by `convert`; entries the platform could not read come out as black.
template <typename T, typename Convert>
T* entriesAs(SYSTEM_INFO_STRUCT* peer, int n, Convert convert) {
    // A null result means out of memory; the getters have set their n by then, so their callers
    // must test the pointer.
    auto* out = static_cast<T*>(zApp::malloc(static_cast<int>(sizeof(T)) * std::max(n, 1)));
    if (!out)
        return nullptr;
    std::vector<plat::PaletteEntry> e(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0)
        plat::paletteEntries(native(peer), 0, n, e.data());
    for (int i = 0; i < n; ++i)
        out[i] = convert(e[static_cast<std::size_t>(i)]);
    return out;
}

} // namespace

zColor* zPalette::getColors(int& n) const {
    n = m_count;
    return entriesAs<zColor>(
        getPeer(), n, [](const plat::PaletteEntry& p) { return zColor(p.red, p.green, p.blue); });
}

std::uint32_t* zPalette::getPeerColors(int& n) const {
    n = m_count;
    return entriesAs<std::uint32_t>(getPeer(), n, [](const plat::PaletteEntry& p) {
        return plat::rgb(p.red, p.green, p.blue);
    });
}

std::uint32_t* zPalette::getRGBColors(int& n) const {
    n = m_count;
    return entriesAs<std::uint32_t>(getPeer(), n, rgbOf);
}

int zPalette::getIndex(const zColor& c) const {
    std::uint32_t colour;
    c.getPeerColor(&colour);
    const std::uint32_t i = plat::nearestPaletteIndex(native(getPeer()), colour);
    if (i == plat::InvalidColor)
        throw zError("Could not get color index match", 0, __FILE__, __LINE__);
    return static_cast<int>(i);
}

zColor zPalette::getColor(int i) const {
    plat::PaletteEntry e;
    // A failed read gives the same answer as an index out of range.
    if (i < 0 || i >= m_count || plat::paletteEntries(native(getPeer()), i, 1, &e) != 1)
        return zColor(true);
    return zColor(e.red, e.green, e.blue);
}

void zPalette::setColor(int i, const zColor& c) {
    if (i < 0 || i >= m_count)
        throw zError("Bad color index for palette", i, __FILE__, __LINE__);
    // A palette entry has no way to express transparency.
    if (c.isTransparent())
        throw zError("Transparent color for palette", i, __FILE__, __LINE__);
    plat::PaletteEntry e = entryOf(c.getRGB());
    plat::setPaletteEntries(native(getPeer()), i, 1, &e);
}
