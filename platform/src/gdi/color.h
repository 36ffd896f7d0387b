#pragma once
// Colours between their three forms: colour references (0x00BBGGRR, the top byte saying how
// a palette is used), 0x00RRGGBB values, and what the display can show at its depth.
#include <cstdint>

#include "plat/gdi.h"

namespace plat::detail {

std::uint32_t rgbOfRef(ColorRef c);
ColorRef refOfRgb(std::uint32_t v);

// The 0x00RRGGBB colour of a 15-bit 5-5-5 pixel (bit 15 ignored): each channel widened to
// 8 bits by repeating its top bits. Computed rather than looked up, so loops over rows of
// pixels vectorise.
inline std::uint32_t rgbOf555(std::uint32_t p) {
    const std::uint32_t r = p >> 10 & 0x1F, g = p >> 5 & 0x1F, b = p & 0x1F;
    return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

// The 15-bit 5-5-5 pixel of a 0x00RRGGBB colour: the top five bits of each channel.
inline std::uint16_t rgb555Of(std::uint32_t v) {
    return static_cast<std::uint16_t>((v >> 9 & 0x7C00) | (v >> 6 & 0x03E0) | (v >> 3 & 0x001F));
}

int displayDepth();
// The colour the display shows for an exact one: the nearest system-palette entry at 8 bits,
// the 5-5-5 colour at 16, the colour itself above.
std::uint32_t displayRgb(std::uint32_t v);

} // namespace plat::detail
