// Colour conversions, the display's colours and the system colours.
#include "gdi/color.h"

#include <array>
#include <vector>

#include "gdi/palette.h"
#include "plat/system.h"

namespace plat {

namespace {

// The classic fixed colours, as 0x00RRGGBB.
constexpr std::array<std::uint32_t, SysColorIndex::Count> kSysColors = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1,
};

} // namespace

namespace detail {

// Drops the reference's top byte and swaps the two ends: 0x020000FF becomes 0xFF0000.
std::uint32_t rgbOfRef(ColorRef c) {
    return redOf(c) << 16 | greenOf(c) << 8 | blueOf(c);
}

ColorRef refOfRgb(std::uint32_t v) {
    return rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
}

int displayDepth() {
    return screenInfo().colorDepth;
}

std::uint32_t displayRgb(std::uint32_t v) {
    int depth = displayDepth();
    if (depth <= 8) {
        const auto& sys = systemPalette();
        // The answer is the matched entry's own colour, which may differ from v.
        const RgbQuad& q = sys[static_cast<std::size_t>(nearestIndex(sys.data(), 256, v))];
        return static_cast<std::uint32_t>(q.red) << 16 | static_cast<std::uint32_t>(q.green) << 8 |
               q.blue;
    }
    // Narrowing to five bits a channel and widening again snaps the colour to one the display can
    // hold: 0x123456 becomes 0x103152.
    if (depth <= 16)
        return rgbOf555(rgb555Of(v));
    return v;
}

} // namespace detail

ColorRef sysColorBgr(int index) {
    // An index outside the table gives 0, which a caller cannot tell from black.
    if (index < 0 || index >= SysColorIndex::Count)
        return 0;
    return detail::refOfRgb(kSysColors[static_cast<std::size_t>(index)]);
}

} // namespace plat
