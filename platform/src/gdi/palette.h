#pragma once
// Palettes: the system palette an 8-bit display shows, and the palettes programs realise
// into it.
#include <array>
#include <cstdint>
#include <vector>

#include "plat/gdi.h"
#include "plat/pixmap.h"

namespace plat::detail {

// The 20 colours (0x00RRGGBB) every 8-bit display keeps: ten at each end of the system
// palette.
const std::array<std::uint32_t, 20>& staticColors();

// The system palette (256 entries) while the display has 8 bits.
const std::vector<RgbQuad>& systemPalette();

// The index of the entry nearest to a 0x00RRGGBB colour; the list must not be empty.
int nearestEntry(const std::vector<PaletteEntry>& entries, std::uint32_t rgb);

} // namespace plat::detail
