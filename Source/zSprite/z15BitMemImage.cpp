/*
 * Lays out a blank RGB555 picture and lets a 16-bit section supply its pixels, so the inherited
 * code working on m_data and drawing through m_graphics reach the same memory. Call flush after
 * drawing, before touching the bits directly.
 */
#include "z15BitMemImage.h"

#include <cstring>

#include "plat/gdi.h"
#include "zDibSection.h"

z15BitMemImage::z15BitMemImage(zGraphics* compatible, const zSize& size) {
    initBlank(size);
    auto* info = static_cast<plat::BitmapInfoHeader*>(allocBits(sizeof(plat::BitmapInfoHeader)));
    *info = plat::BitmapInfoHeader{};
    info->width = size.width;
    info->height = size.height;
    info->planes = 1;
    info->bitCount = 16;
    info->compression = plat::BitmapRgb;
    info->xPelsPerMeter = 1000;
    info->yPelsPerMeter = 1000;
    m_data = static_cast<unsigned char*>(zDibSection::attach(compatible, info, m_graphics));
}

z15BitMemImage::~z15BitMemImage() {
    // The bits belong to the section, which the graphics deletes.
    m_data = nullptr;
    m_graphics.setPalette(nullptr);
}

void z15BitMemImage::flush() {
    plat::flush();
}
