// Bitmap and icon resources drawn through the drawing context.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DrawingFixture.h"
#include "plat/resource.h"
#include "zError.h"
#include "zIcon.h"
#include "zModule.h"

namespace {

// Lowest byte first, whatever the machine's own byte order: 0x00FF0000 is written as 00 00 FF 00.
void put32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}

// A bottom-up device-independent bitmap without its file header.
std::vector<unsigned char> dib(int w, int h, int bits, const std::vector<std::uint32_t>& table,
                               const std::vector<unsigned char>& rowsBottomFirst) {
    std::vector<unsigned char> v;
    // The header size. Three 32-bit fields, two 16-bit ones and six more 32-bit ones add up to 12
    // + 4 + 24 = 40 bytes.
    put32(v, 40);
    put32(v, static_cast<std::uint32_t>(w));
    put32(v, static_cast<std::uint32_t>(h));
    // The plane count and the bits per pixel are 16-bit fields, so each gets a low byte and a zero
    // high byte.
    v.push_back(1);
    v.push_back(0);
    v.push_back(static_cast<unsigned char>(bits));
    v.push_back(0);
    // Of the six remaining fields only the fifth is set, to the number of colours in the table.
    // The zeros include the compression field, meaning plain pixels.
    for (int i = 0; i < 6; ++i)
        put32(v, i == 4 ? static_cast<std::uint32_t>(table.size()) : 0);
    for (std::uint32_t c : table)
        put32(v, c); // blue, green, red, 0 in memory order
    // Rows are copied as given, so the caller pads them to 4 bytes. Three 8-bit pixels need one
    // extra byte, as in 3, 3, 3, 0.
    v.insert(v.end(), rowsBottomFirst.begin(), rowsBottomFirst.end());
    return v;
}

// 3 x 2, 8 bits: top row red, green, blue; bottom row white.
const std::vector<unsigned char> kBitmap =
    dib(3, 2, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {3, 3, 3, 0, 0, 1, 2, 0});
// 2 x 1, 32 bits: an opaque green pixel and a fully transparent red one.
const std::vector<unsigned char> kIcon = [] {
    // With 32 bits the top byte is the opacity: 0xFF00FF00 is solid green, 0x00FF0000 is red with
    // opacity 0.
    std::vector<unsigned char> rows;
    put32(rows, 0xFF00FF00);
    put32(rows, 0x00FF0000);
    return dib(2, 1, 32, {}, rows);
}();
// Ten bytes cannot hold the 40-byte header, so this entry exists but cannot be read as a bitmap.
const unsigned char kNotABitmap[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The tables only point at the bytes above. Objects in one source file are initialised from top to
// bottom, so the vectors must stay above the tables, and the tables above the registration.
const plat::ImageResource kBitmaps[] = {
    {300, {kBitmap.data(), kBitmap.size()}},
    {301, {kNotABitmap, sizeof kNotABitmap}},
};
const plat::ImageResource kIcons[] = {{400, {kIcon.data(), kIcon.size()}}};
const plat::ResourceTable kTable = {.icons = kIcons, .bitmaps = kBitmaps};
const plat::ResourceRegistration g_registration(kTable);

} // namespace

TEST(zGraphicsResources, ABitmapResourceBecomesAMemoryContext) {
    HeadlessScreen screen;
    zModule program(nullptr);
    zGraphics bitmap(nullptr, &program, 300);
    plat::Pixmap& p = pixmapOf(bitmap);
    ASSERT_EQ(p.width(), 3);
    ASSERT_EQ(p.height(), 2);
    // The row stored last in the resource comes out on top.
    EXPECT_EQ(p.rgbAt(0, 0), 0xFF0000u);
    EXPECT_EQ(p.rgbAt(2, 0), 0x0000FFu);
    EXPECT_EQ(p.rgbAt(1, 1), 0xFFFFFFu);

    zGraphics target(nullptr, zSize(5, 5));
    target.fillRect(zRect(0, 0, 5, 5), zColor::SC_WINDOWTEXT);
    // The source rectangle covers the green and blue pixels of the top row. They land at 2, 2 and
    // 3, 2, and the pixel at 4, 2 keeps the black fill.
    target.copyImage(&bitmap, zRect(1, 0, 3, 1), zPoint(2, 2));
    EXPECT_EQ(pixmapOf(target).rgbAt(2, 2), 0x00FF00u);
    EXPECT_EQ(pixmapOf(target).rgbAt(3, 2), 0x0000FFu);
    EXPECT_EQ(pixmapOf(target).rgbAt(4, 2), 0u);

    // An id that is not registered and one whose data is unusable fail alike, and the error
    // carries the id.
    for (unsigned short id : {299, 301}) {
        try {
            zGraphics missing(nullptr, &program, id);
            ADD_FAILURE() << id;
        } catch (const zError& e) {
            EXPECT_EQ(e.getMessage(), zString("Cannot find bitmap id"));
            EXPECT_EQ(e.getValue(), id);
        }
    }
}

TEST(zGraphicsResources, IconsAreDrawnThroughTheirOpacity) {
    HeadlessScreen screen;
    zModule program(nullptr);
    zIcon icon(&program, 400);
    ASSERT_NE(icon.getPeer(nullptr), nullptr);
    zGraphics target(nullptr, zSize(4, 2));
    target.fillRect(zRect(0, 0, 4, 2), zColor::SC_WINDOW);
    // The 2 x 1 icon covers 1, 1 and 2, 1 only, so the row above must stay white.
    target.copyImage(&icon, zPoint(1, 1));
    EXPECT_EQ(pixmapOf(target).rgbAt(1, 1), 0x00FF00u);
    EXPECT_EQ(pixmapOf(target).rgbAt(2, 1), 0xFFFFFFu) << "a transparent pixel leaves the target";
    EXPECT_EQ(pixmapOf(target).rgbAt(1, 0), 0xFFFFFFu);
}
