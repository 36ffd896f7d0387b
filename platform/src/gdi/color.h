#pragma once
// Colours between their three forms: colour references (0x00BBGGRR, the top byte saying how
// a palette is used), 0x00RRGGBB values, and what the display can show at its depth.
#include <cstdint>

#include "plat/gdi.h"

namespace plat::detail {

std::uint32_t rgbOfRef(ColorRef c);
ColorRef refOfRgb(std::uint32_t v);

// 0x00RRGGBB of every 15-bit 5-5-5 pixel.
const std::uint32_t* rgb555Table();

int displayDepth();
// The colour the display shows for an exact one: the nearest system-palette entry at 8 bits,
// the 5-5-5 colour at 16, the colour itself above.
std::uint32_t displayRgb(std::uint32_t v);

} // namespace plat::detail
