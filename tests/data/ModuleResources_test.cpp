// The plug-in's own pictures, found the way the main window finds them: through the loaded
// module, icon 102 and bitmap 101 (the background tile the window repeats around the cabinet).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plat/module.h"
#include "z8Bit.h"
#include "zBitMap.h"
#include "zIcon.h"
#include "zModule.h"
#include "zPalette.h"

namespace {

const std::string kOut = DATA_TREE_DIR;

class SlotModule : public ::testing::Test {
protected:
    // The plug-in as the host loads it, by its file.
    zModule slot{zString((kOut + "/Slot.so").c_str()), true};
};

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// Colour distance between two palette entries.
int distance(const zColor& a, const zColor& b) {
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
           std::abs(a.getBlue() - b.getBlue());
}

// How different two lines of the tile are (columns when `columns`, else rows), summed along
// the line.
long lineDifference(const z8Bit& tile, bool columns, int a, int b) {
    const zBHeader* h = tile.getHeader();
    auto colourAt = [&](int x, int y) -> const zColor& {
        return h->colors[tile.getData()[static_cast<std::size_t>(h->height - 1 - y) * h->rowBytes +
                                        static_cast<std::size_t>(x)]];
    };
    long sum = 0;
    const int length = columns ? h->height : h->width;
    for (int i = 0; i < length; ++i)
        sum += columns ? distance(colourAt(a, i), colourAt(b, i))
                       : distance(colourAt(i, a), colourAt(i, b));
    return sum;
}

} // namespace

TEST_F(SlotModule, IconIsAThirtyTwoBitSlotMachineWithTransparentCorners) {
    zIcon icon(&slot, 102);
    ASSERT_NE(icon.getPeer(nullptr), nullptr) << "icon 102 is in the plug-in";
    const plat::ImageResource* image =
        plat::iconImage(reinterpret_cast<plat::Icon>(icon.getPeer(nullptr)));
    ASSERT_NE(image, nullptr);
    const unsigned char* d = image->bytes.data;
    ASSERT_GE(image->bytes.size, 40u);
    ASSERT_EQ(le32(d), 40u) << "information header";
    const std::uint32_t w = le32(d + 4), h = le32(d + 8);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 32u);
    EXPECT_EQ(d[14] | d[15] << 8, 32) << "32-bit pixels with their opacity";
    EXPECT_EQ(le32(d + 16), 0u) << "not compressed";
    ASSERT_EQ(image->bytes.size, 40u + 4u * w * h);
    // Rows bottom-up, blue, green, red, opacity.
    auto at = [&](std::uint32_t x, std::uint32_t yTop) {
        return d + 40 + 4 * ((h - 1 - yTop) * w + x);
    };
    for (auto [x, y] : {std::pair{0u, 0u}, {w - 1, 0u}, {0u, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(at(x, y)[3], 0) << "corner (" << x << ", " << y << ") is clear";
    int opaque = 0, red = 0, white = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = at(x, y);
            if (p[3] != 255)
                continue;
            ++opaque;
            red += p[2] > 150 && p[1] < 80 && p[0] < 80;
            white += p[2] > 230 && p[1] > 230 && p[0] > 230;
        }
    EXPECT_GT(opaque, 400) << "the machine fills most of the icon";
    EXPECT_LT(opaque, 32 * 32) << "its outline is not the whole square";
    EXPECT_GT(red, 60) << "a red cabinet";
    EXPECT_GT(white, 30) << "white reels";
}

TEST_F(SlotModule, TileIsAnEightBitPictureInTheGamePaletteThatRepeatsSeamlessly) {
    std::unique_ptr<zBitMap> loaded(zBitMap::create(&slot, 101, false));
    ASSERT_EQ(loaded->getBitmapType(), zBitMap::BT_8BIT);
    auto* tile = static_cast<z8Bit*>(loaded.get());
    const zBHeader* h = tile->getHeader();
    EXPECT_EQ(h->width, 96);
    EXPECT_EQ(h->height, 96);

    // The colour table is the palette's, so the window's conversion to the palette keeps
    // every pixel as drawn.
    zPalette palette(zString((kOut + "/slots/8bit/slots.pal").c_str()));
    ASSERT_EQ(h->colorCount, 256);
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(distance(h->colors[k], palette.getColor(k)), 0) << "entry " << k;
    std::vector<unsigned char> before(tile->getData(),
                                      tile->getData() + static_cast<std::size_t>(h->imageSize));
    tile->changePalette(palette, false);
    EXPECT_EQ(std::vector<unsigned char>(tile->getData(), tile->getData() + h->imageSize), before);
    // Nothing in it is the sprite key colour, which would turn see-through in the 15-bit view.
    for (unsigned char index : before)
        ASSERT_FALSE(h->colors[index].getRed() == 255 && h->colors[index].getGreen() == 30 &&
                     h->colors[index].getBlue() == 255);

    // Edge to edge, the last column meets the first (and the last row the first) no harder
    // than neighbouring lines inside the tile meet each other.
    for (bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "left and right edges" : "top and bottom edges");
        const int n = columns ? h->width : h->height;
        long inside = 0, largest = 0;
        for (int i = 0; i + 1 < n; ++i) {
            const long d = lineDifference(*tile, columns, i, i + 1);
            inside += d;
            largest = std::max(largest, d);
        }
        const long mean = inside / (n - 1);
        const long seam = lineDifference(*tile, columns, n - 1, 0);
        // Lines that do not follow each other differ by more than that (a cut-off pattern
        // would): the seam is held to below the middle of the neighbours' range.
        EXPECT_LE(seam, largest) << "largest inside " << largest;
        EXPECT_LE(seam, (mean + largest) / 2) << "mean inside " << mean;
    }
}
