#pragma once
// The pictures the plug-in carries as resources rather than in its data tree: the window icon
// and the tile that fills the window around the cabinet.
#include "Picture.h"

namespace art {

// Side of the square tile, a multiple of the dither's 4-pixel period so that the stored
// 8-bit form repeats as seamlessly as the drawing does.
inline constexpr int kTileSize = 96;
inline constexpr int kIconSize = 32;

// Casino carpet: green felt under a gold diamond lattice; every shape that crosses an edge is
// drawn again on the opposite side, so copies laid edge to edge show no seam.
Picture tile();
// A slot machine: red cabinet, three reels showing sevens, lever with a red ball; the
// undrawn corners stay fully transparent.
Picture icon();

} // namespace art
