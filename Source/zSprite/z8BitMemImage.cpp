/*
 * Lets a section supply the pixels of a blank palette picture, so that index writes through m_data
 * and drawing through m_graphics meet in the same memory. The colours exist twice, in the image's
 * own header and behind the section's bitmap header; both copyPalette overloads change the first
 * and then mirror the result into the second.
 */
#include "z8BitMemImage.h"

#include <cstring>

#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "zDibSection.h"

namespace {

constexpr int kTableEntries = 256;

plat::BitmapInfoHeader* infoOf(zGraphics& g) {
    return static_cast<plat::BitmapInfoHeader*>(g.getImageHeader());
}

} // namespace

z8BitMemImage::z8BitMemImage(zGraphics* compatible, const zSize& size, const zPalette* pal) {
    initBlank(size, pal);
    // Room for all 256 entries is reserved even when the palette has fewer, because mirrorColors
    // may fill further ones later.
    const std::size_t bytes =
        sizeof(plat::BitmapInfoHeader) + sizeof(plat::RgbQuad) * kTableEntries;
    auto* info = static_cast<plat::BitmapInfoHeader*>(allocBits(static_cast<long>(bytes)));
    std::memset(static_cast<void*>(info), 0, bytes);
    info->size = sizeof(plat::BitmapInfoHeader);
    info->width = size.width;
    info->height = size.height;
    info->planes = 1;
    info->bitCount = 8;
    info->compression = plat::BitmapRgb;
    info->xPelsPerMeter = 1000;
    info->yPelsPerMeter = 1000;
    info->clrUsed = static_cast<std::uint32_t>(m_header->colorCount);
    info->clrImportant = kTableEntries;
    auto* table = reinterpret_cast<plat::RgbQuad*>(info + 1);
    for (int i = 0; i < m_header->colorCount && i < kTableEntries; ++i) {
        const zColor& c = m_header->colors[i];
        table[i] = plat::RgbQuad{c.getBlue(), c.getGreen(), c.getRed(), 0};
    }
    m_data = static_cast<unsigned char*>(zDibSection::attach(compatible, info, m_graphics));
}

z8BitMemImage::~z8BitMemImage() {
    // The bits belong to the section, which the graphics deletes.
    m_data = nullptr;
    m_graphics.setPalette(nullptr);
}

void z8BitMemImage::mirrorColors(int from, int n) {
    plat::BitmapInfoHeader* info = infoOf(m_graphics);
    if (!info)
        return;
    auto* table = reinterpret_cast<plat::RgbQuad*>(info + 1);
    // Entries from 256 on have no place in the section's table and are left out.
    for (int i = from; i < from + n && i < kTableEntries; ++i) {
        const zColor& c = m_header->colors[i];
        table[i] = plat::RgbQuad{c.getBlue(), c.getGreen(), c.getRed(), 0};
    }
    // A table that grew is read that far by the blits too.
    info->clrUsed = static_cast<std::uint32_t>(std::min(m_header->colorCount, kTableEntries));
}

// The base call comes first because mirrorColors reads the colours back from the image header.
// changePalette also arrives here, through its virtual call.
int z8BitMemImage::copyPalette(const zPalette& pal, int target, int start, int count) {
    const int n = z8Bit::copyPalette(pal, target, start, count);
    if (n > 0)
        mirrorColors(target, n);
    return n;
}

int z8BitMemImage::copyPalette(const zBitMap* src) {
    const int n = z8Bit::copyPalette(src);
    if (n > 0)
        mirrorColors(0, n);
    return n;
}

// Drawing may still be queued, so call this before reading or writing the bits directly.
void z8BitMemImage::flush() {
    plat::flush();
}
