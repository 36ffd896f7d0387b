// Palette objects, the system palette and realising palettes into it.
#include "gdi/palette.h"

#include <algorithm>

#include "gdi/color.h"
#include "gdi/context.h"
#include "gdi/objects.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat {

namespace {

// The order matters: indexes 0 to 9 go to slots 0 to 9 of the system palette and 10 to 19 to slots
// 246 to 255. So 0xA6CAF0 at index 9 lands in slot 9, and 0xFFFBF0 at index 10 in slot 246.
constexpr std::array<std::uint32_t, 20> kStaticColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Empty until systemPalette() or resetSystemPalette() first fills it; from then on it has exactly
// 256 entries.
std::vector<RgbQuad> g_systemPalette;

RgbQuad quadOf(std::uint32_t rgbValue) {
    RgbQuad q;
    q.red = static_cast<std::uint8_t>(rgbValue >> 16);
    q.green = static_cast<std::uint8_t>(rgbValue >> 8);
    q.blue = static_cast<std::uint8_t>(rgbValue);
    return q;
}

void initSystemPalette() {
    // Clears the slots between the two static blocks too, which drops the colours realised so far.
    g_systemPalette.assign(256, RgbQuad{});
    for (int i = 0; i < 10; ++i) {
        g_systemPalette[static_cast<std::size_t>(i)] =
            quadOf(kStaticColors[static_cast<std::size_t>(i)]);
        g_systemPalette[static_cast<std::size_t>(246 + i)] =
            quadOf(kStaticColors[static_cast<std::size_t>(10 + i)]);
    }
}

} // namespace

namespace detail {

const std::array<std::uint32_t, 20>& staticColors() {
    return kStaticColors;
}

// Returns the live table and no copy, so colours realised later show through a reference obtained
// earlier.
const std::vector<RgbQuad>& systemPalette() {
    if (g_systemPalette.empty())
        initSystemPalette();
    return g_systemPalette;
}

// Converts the list so that it can share nearestIndex with the pixmaps; the initialiser below
// follows RgbQuad's order of blue, green, red. An empty list would give -1.
int nearestEntry(const std::vector<PaletteEntry>& entries, std::uint32_t rgb) {
    std::vector<RgbQuad> q;
    q.reserve(entries.size());
    for (const PaletteEntry& e : entries)
        q.push_back(RgbQuad{e.blue, e.green, e.red, 0});
    return nearestIndex(q.data(), static_cast<int>(q.size()), rgb);
}

} // namespace detail

using detail::PaletteObject;

Gdi createPalette(const PaletteEntry* entries, int count) {
    if (count <= 0 || count > 1024 || !entries) {
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    auto o = std::make_unique<PaletteObject>();
    o->entries.assign(entries, entries + count);
    return detail::addObject(std::move(o));
}

int paletteEntries(Gdi palette, int start, int count, PaletteEntry* out) {
    PaletteObject* o = detail::objectOf<PaletteObject>(palette);
    if (!o)
        return 0;
    const int size = static_cast<int>(o->entries.size());
    // Without an output buffer the call is a size query, and start and count are ignored.
    if (!out)
        return size;
    if (start < 0 || start >= size || count <= 0)
        return 0;
    // Cuts the request at the end of the palette: with 256 entries, start 250 and count 10 copy 6.
    const int n = std::min(count, size - start);
    std::copy(o->entries.begin() + start, o->entries.begin() + start + n, out);
    return n;
}

int setPaletteEntries(Gdi palette, int start, int count, const PaletteEntry* entries) {
    PaletteObject* o = detail::objectOf<PaletteObject>(palette);
    // The default palette is shared, so it cannot be edited. For other palettes the change stays
    // in the object until realizePalette carries it into the system palette.
    if (!o || o->stock || !entries)
        return 0;
    const int size = static_cast<int>(o->entries.size());
    if (start < 0 || start >= size || count <= 0)
        return 0;
    const int n = std::min(count, size - start);
    std::copy(entries, entries + n, o->entries.begin() + start);
    return n;
}

// The result indexes the given palette, not the system palette.
std::uint32_t nearestPaletteIndex(Gdi palette, ColorRef color) {
    PaletteObject* o = detail::objectOf<PaletteObject>(palette);
    if (!o || o->entries.empty())
        return InvalidColor;
    return static_cast<std::uint32_t>(detail::nearestEntry(o->entries, detail::rgbOfRef(color)));
}

Gdi selectPalette(Dc dc, Gdi palette, bool) {
    detail::Context* c = detail::contextOrFail(dc);
    // Checking the kind first keeps a pen or a brush handle out of the context's palette slot.
    if (!c || !detail::objectOf<PaletteObject>(palette))
        return nullptr;
    return detail::swapSelected(c->palette, palette);
}

int realizePalette(Dc dc) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c)
        return -1;
    // Above 8 bits, pixels hold colours and not palette indexes, so there is nothing to realise.
    if (detail::displayDepth() > 8)
        return 0;
    PaletteObject* o = detail::objectOf<PaletteObject>(c->palette);
    if (!o || c->palette == detail::stocks().defaultPalette)
        return 0;
    // Called for its side effect: it fills the table if that is still empty, since the loop below
    // indexes g_systemPalette directly.
    detail::systemPalette();
    int changed = 0;
    // Slots 10 to 245 are free for programs, 236 in all. Each call starts at 10 again and so
    // overwrites what an earlier one placed there; the loop ends once the slots run out.
    int slot = 10;
    for (const PaletteEntry& e : o->entries) {
        if (slot >= 246)
            break;
        RgbQuad q{e.blue, e.green, e.red, 0};
        if (!(e.flags & PcNoCollapse)) {
            // Entries already shown need no slot of their own.
            int n = nearestIndex(g_systemPalette.data(), 256,
                                 detail::rgbOfRef(rgb(e.red, e.green, e.blue)));
            // An exact match has distance 0 and wins the search, so this comparison tells whether
            // the colour is present. A merely similar colour still gets a slot of its own.
            const RgbQuad& have = g_systemPalette[static_cast<std::size_t>(n)];
            if (have.red == e.red && have.green == e.green && have.blue == e.blue)
                continue;
        }
        RgbQuad& s = g_systemPalette[static_cast<std::size_t>(slot++)];
        // A slot that already has the right colour is used up but not counted, which avoids
        // needless messages.
        if (s.red != q.red || s.green != q.green || s.blue != q.blue) {
            s = q;
            ++changed;
        }
    }
    if (changed > 0) {
        // Every top-level window hears of it, so that those with palettes of their own can
        // realise them again.
        std::vector<Window> tops;
        // The windows are collected before sending, because a message handler may create or
        // destroy windows. For the same reason each is checked again just before its message goes
        // out.
        enumThreadWindows([&](Window w) {
            tops.push_back(w);
            return true;
        });
        for (Window w : tops)
            if (isWindow(w))
                sendMessage(w, Msg::PaletteChanged, reinterpret_cast<WParam>(c->window), 0);
    }
    return changed;
}

// Restores the static colours without telling the windows.
void resetSystemPalette() {
    initSystemPalette();
}

} // namespace plat
