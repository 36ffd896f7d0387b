// The shared image base: the format registry and its probes, the loaders' refusals of data
// that does not fit, sharing, colour tables, clipping, tiling and the creators.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "BmpFixture.h"
#include "TempDir.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zCodec.h"
#include "zInputFile.h"
#include "zModule.h"
#include "zPalette.h"

namespace {

// A 3 x 2 image of each format the registry knows, as DIB bytes.
std::string sample(std::uint16_t bits, std::uint32_t compression, std::uint16_t planes = 1) {
    // The values stand in the order width, height, planes, bits, compression, colours used. A used
    // count of 0 goes with the full table of the bit depth, so the tables below hold 256 or 16
    // entries.
    DibInfo info{3, 2, planes, bits, compression, 0};
    // Rows are given top first: FromFilesPlainAndPacked reads the 6 back at x 2, y 1.
    if (bits == 8 && compression == 0)
        return dib(info, quads(std::vector<std::uint32_t>(256, 0x102030)),
                   rows8({{1, 2, 3}, {4, 5, 6}}), true);
    // Two pixels share a byte, high half first, so 12 30 holds the row 1, 2, 3 and two zero bytes
    // fill it up to four. The explicit length 8 keeps the string from ending at its first zero
    // byte.
    if (bits == 4 && compression == 0)
        return dib(info, quads(std::vector<std::uint32_t>(16, 0x102030)),
                   std::string("\x12\x30\0\0\x45\x60\0\0", 8), true);
    // The stream reads: three pixels of 7, end of line, three pixels of 8, end of line, end of
    // bitmap (00 01). RefuseHeadersAndStreamsThatDoNotFit shows that the last code may not be left
    // out.
    if (bits == 8 && compression == 1)
        return dib(info, quads(std::vector<std::uint32_t>(256, 0)),
                   std::string("\x03\x07\0\0\x03\x08\0\0\0\x01", 10), true);
    if (bits == 16)
        return dib(info, "", rows16({{1, 2, 3}, {4, 5, 6}}), true);
    // Formats nobody registers: 24 bits, RLE4.
    return dib(info, "", std::string(64, '\x01'), true);
}

} // namespace

// Bits and compression together choose the class. Each sample is offered with and without its file
// header, because the registry has to recognise both layouts.
TEST(zBitMapRegistry, EachFormatTakesItsOwnHeaders) {
    struct Case {
        std::uint16_t bits;
        std::uint32_t compression;
        int type; // -1: refused by every format
    };
    // 4-bit data has no class of its own here: it loads as an 8-bit image. Compression matters as
    // much as depth, since 8 bits go to one class when plain and to another when run-length coded.
    const Case cases[] = {
        {8, 0, zBitMap::BT_8BIT},
        {4, 0, zBitMap::BT_8BIT},
        {8, 1, zBitMap::BT_8BITRLE},
        {16, 0, zBitMap::BT_15BIT},
        {24, 0, -1},
        {4, 2, -1},
    };
    for (const Case& k : cases) {
        const std::string bytes = sample(k.bits, k.compression);
        for (bool fileHeader : {true, false}) {
            // The file header is 14 bytes long; without it the data begins at the info header.
            const std::string data = fileHeader ? bytes : bytes.substr(14);
            SCOPED_TRACE(testing::Message()
                         << k.bits << " bits, compression " << k.compression
                         << (fileHeader ? " with" : " without") << " file header");
            if (k.type < 0) {
                EXPECT_EQ(errorOf([&] { Held h(fromBytes(data, fileHeader)); }),
                          "No support for this bitmap format");
                // A refused format leaves no image, so the checks on type and size below do not
                // apply.
                continue;
            }
            Held image(fromBytes(data, fileHeader));
            ASSERT_NE(image.get(), nullptr);
            EXPECT_EQ(image->getBitmapType(), k.type);
            EXPECT_EQ(image->getSize(), zSize(3, 2));
        }
    }
}

// Each input misses recognition by one detail. The file header takes 14 bytes and the info header
// 40, so 53 bytes with the first and 39 without it are both one byte short of complete headers.
TEST(zBitMapRegistry, ShortDataOrAWrongHeaderSizeIsNoBitmap) {
    const std::string bytes = sample(8, 0);
    std::string badSize = bytes;
    // Byte 14 is the low byte of the info header's size field, which follows the file header
    // directly. Changing 40 to 12 claims a different header layout although all the data is still
    // there.
    badSize[14] = 12;
    std::string noMagic = bytes;
    noMagic[0] = 'X';
    for (const auto& k :
         {std::pair{bytes.substr(0, 53), true}, std::pair{bytes.substr(14, 39), false},
          std::pair{badSize, true}, std::pair{noMagic, true}})
        EXPECT_EQ(errorOf([&] { Held h(fromBytes(k.first, k.second)); }),
                  "No support for this bitmap format")
            << k.first.size() << " bytes";
}

// Every loader turns down what does not fit its buffer, before any pixel is read or written.
TEST(zBitMapLoaders, RefuseHeadersAndStreamsThatDoNotFit) {
    // These parts are valid by themselves, so that a case built from them fails only for the
    // header value it changes. The table is 256 entries of 4 bytes, 1024 in all.
    const std::string table256 = quads(std::vector<std::uint32_t>(256, 0));
    const std::string rle = std::string("\x03\x07\0\0\x03\x08\0\0\0\x01", 10);
    // The message tells which check fired, not just that loading failed: colour table, size,
    // amount of data and code stream each have their own text, with a different wording for each
    // loader.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The cast-like wrapper fixes the argument types, so that negative sizes and counts reach the
    // header as signed values.
    auto info = [](std::int32_t w, std::int32_t h, std::uint16_t planes, std::uint16_t bits,
                   std::uint32_t comp,
                   std::int32_t used) { return DibInfo{w, h, planes, bits, comp, used}; };
    // Limits are met closely where possible. A row of 3 bytes is padded to 4, so two rows need 8
    // bytes and 7 are refused; at 16 bits a row takes 6 bytes padded to 8, so 15 of 16 are
    // refused. A height of 32768 fails the size check, while 30000 x 30000 passes it and must fail
    // on the amount of data. The pixel offset and RGB555 cases are set up through the planes
    // field, with 9000, 5000 or 2 in place of 1. In the code streams, 00 02 is a delta followed by
    // its x and y steps.
    const Case cases[] = {
        {"257 colours",
         dib(info(3, 2, 1, 8, 0, 257), table256 + quads({0}), rows8({{1, 2, 3}, {4, 5, 6}}), true),
         "256 color bit map has bad color table"},
        {"negative colour count",
         dib(info(3, 2, 1, 8, 0, -4), table256, rows8({{1, 2, 3}, {4, 5, 6}}), true),
         "256 color bit map has bad color table"},
        {"top-down rows",
         dib(info(3, -2, 1, 8, 0, 0), table256, rows8({{1, 2, 3}, {4, 5, 6}}), true),
         "256 color bit map has bad size"},
        {"negative width",
         dib(info(-3, 2, 1, 8, 0, 0), table256, rows8({{1, 2, 3}, {4, 5, 6}}), true),
         "256 color bit map has bad size"},
        {"height of 32768", dib(info(1, 32768, 1, 8, 0, 0), table256, std::string(64, '\0'), true),
         "256 color bit map has bad size"},
        {"pixels short by a byte",
         dib(info(3, 2, 1, 8, 0, 0), table256, std::string(7, '\0'), true),
         "256 color bit has insufficient data"},
        {"pixel offset past the data",
         dib(info(3, 2, 9000, 8, 0, 0), "", rows8({{1, 2, 3}, {4, 5, 6}}), true),
         "256 color bit has insufficient data"},
        {"RGB555 table cut short", dib(info(3, 2, 2, 8, 0, 0), std::string(100, '\0'), "", true),
         "256 color bit has insufficient data"},
        {"huge 4-bit rows",
         dib(info(30000, 30000, 1, 4, 0, 0), quads(std::vector<std::uint32_t>(16, 0)),
             std::string(16, '\0'), true),
         "256 color bit has insufficient data"},
        {"RLE colour count", dib(info(3, 2, 1, 8, 1, 300), table256, rle, true),
         "256 RLE color bit map has bad color table"},
        {"RLE negative count", dib(info(3, 2, 1, 8, 1, -1), table256, rle, true),
         "256 RLE color bit map has bad color table"},
        {"RLE top-down", dib(info(3, -2, 1, 8, 1, 0), table256, rle, true),
         "256 RLE color bit map has bad size"},
        {"RLE RGB555 table cut short",
         dib(info(3, 2, 2, 8, 1, 0), std::string(100, '\0'), "", true),
         "256 RLE color bit map has insufficient data"},
        {"RLE offset past the data", dib(info(3, 2, 5000, 8, 1, 0), "", rle, true),
         "256 RLE color bit map has insufficient data"},
        {"RLE without end code",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\x03\x07\0\0\x03\x08\0\0", 8), true),
         "256 RLE color bit map has bad code stream"},
        // Rows of 3 pixels are stored in 4 bytes; a code may reach into that padding.
        {"RLE run past the row",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\x05\x07\0\0\0\x01", 6), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE absolute run past the row",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\0\x05\1\2\3\4\5\0\0\x01", 10), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE absolute run past the data",
         dib(info(9, 2, 1, 8, 1, 0), table256, std::string("\0\x09\1\2\3", 5), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE delta past the row",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\0\x02\x05\0\0\x01", 6), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE delta past the image",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\0\x02\0\x03\x01\x07\0\x01", 8), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE rows past the image",
         dib(info(3, 1, 1, 8, 1, 0), table256, std::string("\0\0\x03\x07\0\x01", 6), true),
         "256 RLE color bit map has bad code stream"},
        {"RLE cut inside a delta",
         dib(info(3, 2, 1, 8, 1, 0), table256, std::string("\0\x02\x01", 3), true),
         "256 RLE color bit map has bad code stream"},
        {"15-bit short", dib(info(3, 2, 1, 16, 0, 0), "", std::string(15, '\0'), true),
         "15 bit image has insufficient data"},
        {"15-bit top-down", dib(info(3, -2, 1, 16, 0, 0), "", std::string(16, '\0'), true),
         "15 bit image has bad size"},
        {"15-bit table larger than the data",
         dib(info(3, 2, 1, 16, 0, 200), "", std::string(16, '\0'), false),
         "15 bit image has insufficient data"},
    };
    for (const Case& k : cases) {
        // Data with a file header starts with 'B', which is 66. Without one the first byte is the
        // low byte of the info header's size, 40, so the two cannot be confused.
        const bool fileHeader = k.bytes[0] == 'B';
        EXPECT_EQ(errorOf([&] { Held h(fromBytes(k.bytes, fileHeader)); }), k.message) << k.what;
    }
}

// A new image starts with one count, held by its creator. Each use adds one and needs a matching
// free; the pair here brings the count from 2 back to 1, so the image is still alive for the check
// that follows.
TEST(zBitMapSharing, UseAndFreeCountUsers) {
    Held image(new z8Bit(zSize(2, 2), nullptr));
    EXPECT_EQ(image->getHeader()->useCount, 1);
    EXPECT_EQ(image->use(), image.get());
    EXPECT_EQ(image->getHeader()->useCount, 2);
    image->free();
    EXPECT_EQ(image->getHeader()->useCount, 1) << "the last count stays with the creator";

    // A default-constructed object holds no image, so there is nothing to share and use refuses
    // it.
    z8Bit prototype;
    EXPECT_EQ(errorOf([&] { prototype.use(); }), "Cannot use bitmap that is not loaded");
}

// The RGB555 table is derived from the colour table on demand and then kept. It has to be dropped
// when a colour changes, or 15-bit drawing would go on with the old colours.
TEST(zBitMapColours, SetColorDropsTheRGB555Table) {
    const zColor colours[] = {zColor(255, 0, 0), zColor(0, 255, 0)};
    zPalette pal(colours, 2);
    Held image(new z8Bit(zSize(2, 2), &pal));
    const unsigned short* first = image->getRGB15convert();
    ASSERT_NE(first, nullptr);
    // Red sits in bits 10 to 14, so full red is 31 << 10 = 0x7C00. Green is 31 << 5 = 0x03E0 and
    // blue 31 = 0x001F.
    EXPECT_EQ(first[0], 0x7C00);
    EXPECT_EQ(image->getRGB15convert(), first) << "kept while the table stays";
    // The pointer in first must not be read after this call, because the image no longer keeps
    // that table. The next request builds a new one, in which entry 1 is green as before.
    image->setColor(zColor(0, 0, 255), 0);
    EXPECT_EQ(image->getHeader()->rgb15, nullptr);
    EXPECT_EQ(image->getRGB15convert()[0], 0x001F);
    EXPECT_EQ(image->getRGB15convert()[1], 0x03E0);

    // One index below the table and one just past its two entries. The error's value is the number
    // of colours, not the index: it is 2 for -1 as well.
    for (int bad : {-1, 2}) {
        try {
            image->getColor(bad);
            ADD_FAILURE() << bad;
        } catch (const zError& e) {
            EXPECT_STREQ(e.getMessage().c_str(), "Color index does not exist");
            EXPECT_EQ(e.getValue(), 2);
        }
    }
    // A 15-bit image stores its colours in the pixels. Asking it for a palette or a conversion
    // table gives null instead of an error, so callers have to check.
    Held direct(new z15Bit(zSize(2, 2)));
    EXPECT_EQ(direct->getRGB15convert(), nullptr);
    EXPECT_EQ(direct->getPalette(), nullptr);
}

// The number copied is cut twice, by what the palette holds from start and by the room up to index
// 255. The answer tells how many entries were really written.
TEST(zBitMapColours, CopyPaletteStaysInsideThePaletteAndTheTable) {
    zColor colours[6];
    // The red value names the entry: index i holds 10 * (i + 1), so a copied colour shows where in
    // the palette it came from.
    for (int i = 0; i < 6; ++i)
        colours[i] = zColor(10 * (i + 1), 0, 0);
    zPalette pal(colours, 6);
    struct Case {
        // A count of 0 asks for everything from start onwards.
        int target, start, count;
        int copied;     // answer
        int tableCount; // colour count after
        int firstRed;   // red of entry target after, when copied
    };
    // In the second row, palette entries 1 to 3 land at 2 to 4: three are copied, the table counts
    // 5, and entry 2 has the red of palette entry 1, which is 20. In the fifth row there is room
    // only for 253, 254 and 255, so three of six entries fit.
    const Case cases[] = {
        {0, 0, 0, 6, 6, 10},     // the whole palette
        {2, 1, 3, 3, 5, 20},     // grows to target + count
        {0, 4, 10, 2, 2, 50},    // only what the palette holds from start
        {250, 0, 6, 6, 256, 10}, // up to the last index
        {253, 0, 6, 3, 256, 10}, // cut at the table's limit
        {0, 6, 1, 0, 0, 0},      // start past the palette copies nothing
    };
    for (const Case& k : cases) {
        // A new image per case starts with an empty colour table, so tableCount shows the growth
        // from this copy alone.
        Held image(new z8Bit(zSize(1, 1), nullptr));
        EXPECT_EQ(image->copyPalette(pal, k.target, k.start, k.count), k.copied)
            << k.target << "," << k.start << "," << k.count;
        EXPECT_EQ(image->getColors(), k.tableCount);
        // When nothing was copied the table is still empty and has no entry to read.
        if (k.copied > 0)
            EXPECT_EQ(image->getColor(k.target).getRed(), k.firstRed);
    }
    Held image(new z8Bit(zSize(1, 1), nullptr));
    // A target past the limit only shortens the copy, but a negative one is an error. Images
    // without a palette are refused on either side, each with its own message.
    EXPECT_EQ(errorOf([&] { image->copyPalette(pal, -1, 0, 1); }), "Bad target index");
    Held direct(new z15Bit(zSize(1, 1)));
    EXPECT_EQ(errorOf([&] { direct->copyPalette(pal, 0, 0, 1); }), "Target does not use palette");
    EXPECT_EQ(errorOf([&] { image->copyPalette(direct.get()); }), "Source does not use palette");

    Held wide(new z8Bit(zSize(1, 1), &pal));
    Held narrow(new z8Bit(zSize(1, 1), nullptr));
    // The target starts with two of the six colours, so the copy from the other image must both
    // overwrite entries and extend the table.
    narrow->copyPalette(pal, 0, 0, 2);
    EXPECT_EQ(narrow->copyPalette(wide.get()), 6);
    EXPECT_EQ(narrow->getColors(), 6);
    EXPECT_EQ(narrow->getColor(5).getRed(), 60);
    Held none(new z8Bit(zSize(1, 1), nullptr));
    // A source with an empty colour table is no error, unlike one that cannot have a table: the
    // copy just answers 0.
    EXPECT_EQ(wide->copyPalette(none.get()), 0);
}

TEST(zBitMapCopy, PlainCopiesClipAtEveryEdge) {
    // A 4 x 3 source whose pixel (x, y) is 10 y + x + 1, into a blank 5 x 4 target.
    Held src(new z8Bit(zSize(4, 3), nullptr));
    auto* s = src.as<z8Bit>();
    // Rows are stored bottom up, so row y of a 3-row image starts at (2 - y) * 4; a width of 4
    // needs no padding. The values run from 1 to 24 and never hit 0, which therefore marks target
    // pixels that were not written.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            const_cast<unsigned char*>(s->getData())[(2 - y) * 4 + x] =
                static_cast<unsigned char>(10 * y + x + 1);
    struct Case {
        zRect rect;
        zPoint at;
    };
    // The rectangles and positions cross the left, top, right and bottom edges, of the source as
    // well as of the target. The last two put the copy wholly beside the target, at x 5 of a width
    // of 5 and four pixels left of 0, so nothing may be written.
    const Case cases[] = {
        {zRect(0, 0, 4, 3), zPoint(-2, -1)}, {zRect(0, 0, 4, 3), zPoint(3, 2)},
        {zRect(-1, -2, 3, 3), zPoint(0, 0)}, {zRect(1, 1, 9, 9), zPoint(2, 1)},
        {zRect(0, 0, 4, 3), zPoint(5, 0)},   {zRect(0, 0, 4, 3), zPoint(-4, 0)},
    };
    for (const Case& k : cases) {
        // The target is new and blank for each case, so pixels from an earlier copy cannot pass
        // for a result.
        Held dst(new z8Bit(zSize(5, 4), nullptr));
        dst->copy(src.get(), k.rect, k.at);
        // Expected: each target pixel inside the image that the unclipped copy reaches from
        // a source pixel inside both rectangle and source.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // Clipping must not shift the picture. With the rectangle at (-1, -2) and the
                // target position (0, 0), pixel (1, 2) takes source pixel (0, 0), value 1, and the
                // pixels left of and above it stay 0.
                const int sx = x - k.at.x + k.rect.left, sy = y - k.at.y + k.rect.top;
                const bool inside =
                    sx >= std::max(k.rect.left, 0) && sx < std::min(k.rect.right, 4) &&
                    sy >= std::max(k.rect.top, 0) && sy < std::min(k.rect.bottom, 3);
                EXPECT_EQ(index8(dst.get(), x, y), inside ? 10 * sy + sx + 1 : 0)
                    << "(" << x << "," << y << ") from rect " << k.rect.left << "," << k.rect.top
                    << " at " << k.at.x << "," << k.at.y;
            }
    }
}

TEST(zBitMapCopy, CentredTilingStartsLeftOfTheEdge) {
    Held src(new z8Bit(zSize(30, 1), nullptr));
    for (int x = 0; x < 30; ++x)
        const_cast<unsigned char*>(src->getData())[x] = static_cast<unsigned char>(x + 1);
    Held dst(new z8Bit(zSize(100, 3), nullptr));
    // Whole tiles then begin at 5, 35, 65 and 95. At x 0 the pattern is already 25 pixels in and
    // shows 26, while x 5 shows 1 again. The one-row source also has to repeat downwards to fill
    // the three rows.
    dst->tile(src.get(), true);
    // (100 - 30) / 2 = 35, moved left by whole tiles to -25.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 3; ++y)
            ASSERT_EQ(index8(dst.get(), x, y), (x + 25) % 30 + 1) << x << "," << y;
    // Without centring the first tile starts at x 0, so x 95 lies 5 pixels into the fourth tile
    // and shows 6.
    Held corner(new z8Bit(zSize(100, 1), nullptr));
    corner->tile(src.get(), false);
    EXPECT_EQ(index8(corner.get(), 0, 0), 1);
    EXPECT_EQ(index8(corner.get(), 95, 0), 6);
}

// Asking for 16 bits gives the 15-bit class. For a depth without a class this creator answers
// null, while loading such data throws, so callers have to check the pointer.
TEST(zBitMapCreate, BlankImagesByBitCount) {
    Held eight(zBitMap::create(8, zSize(3, 3), nullptr));
    ASSERT_NE(eight.get(), nullptr);
    EXPECT_EQ(eight->getBitmapType(), zBitMap::BT_8BIT);
    Held sixteen(zBitMap::create(16, zSize(3, 3), nullptr));
    ASSERT_NE(sixteen.get(), nullptr);
    EXPECT_EQ(sixteen->getBitmapType(), zBitMap::BT_15BIT);
    EXPECT_EQ(zBitMap::create(24, zSize(3, 3), nullptr), nullptr);
}

namespace {

struct Collect : zCodec::GroupSink {
    std::string bytes;
    // The codec hands over its output through this call. The bytes are appended by length, because
    // packed data may contain zeros, and pieces stay in the order in which they arrive.
    void put(const unsigned char* b, int n) override {
        bytes.append(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
    }
};

} // namespace

TEST(zBitMapCreate, FromFilesPlainAndPacked) {
    TempDir dir;
    const std::string bmp = sample(8, 0);
    Collect packed;
    zCodec::compress(reinterpret_cast<const unsigned char*>(bmp.data()), packed,
                     static_cast<unsigned long>(bmp.size()));
    // A packed block starts with two 4-byte little-endian numbers: the unpacked size, then the
    // size of the whole block including these 8 bytes. The packed data follows.
    std::string block;
    putLE(block, static_cast<std::uint32_t>(bmp.size()), 4);
    putLE(block, static_cast<std::uint32_t>(8 + packed.bytes.size()), 4);
    block += packed.bytes;
    for (const auto& [name, bytes, compressed] :
         {std::tuple{"plain.bmp", bmp, false}, std::tuple{"packed.bin", block, true}}) {
        // Two filler bytes stand ahead of the image. They show that create reads from the current
        // position of the file and not from its start.
        zInputFile file{zString(dir.write(name, "xx" + bytes).c_str())};
        ASSERT_TRUE(file.OpenFile(true));
        char skip[2];
        file.readBytes(skip, 2);
        // The length covers the image data alone, without the two bytes skipped before.
        Held image(zBitMap::create(file, static_cast<long>(bytes.size()), compressed));
        ASSERT_NE(image.get(), nullptr) << name;
        EXPECT_EQ(image->getBitmapType(), zBitMap::BT_8BIT);
        EXPECT_EQ(index8(image.get(), 2, 1), 6) << name;
    }
    // The file exists from the loop above but this object never opens it, so the error is about
    // the missing open and not about a missing file.
    zInputFile closed{zString((dir / "plain.bmp").c_str())};
    EXPECT_EQ(errorOf([&] { zBitMap::create(closed, 10, false); }),
              "Bitmap file not opened! - " + std::string(closed.getName().c_str()));
}

TEST(zBitMapCreate, FromModuleResources) {
    zModule module{zString(PELLAN_TEST_MODULE), true};
    // Looking up the resource comes before unpacking, so a missing one gives the same error on
    // both paths, with the requested id as the error's value.
    for (bool compressed : {false, true}) {
        try {
            zBitMap::create(&module, 77, compressed);
            ADD_FAILURE() << compressed;
        } catch (const zError& e) {
            EXPECT_STREQ(e.getMessage().c_str(), "Bitmap Resource not found");
            EXPECT_EQ(e.getValue(), 77);
        }
    }
    // The test module's resources exist but hold no bitmap: both reach the probes, the
    // packed one after unpacking.
    EXPECT_EQ(errorOf([&] { zBitMap::create(&module, 101, false); }),
              "No support for this bitmap format");
    EXPECT_EQ(errorOf([&] { zBitMap::create(&module, 5, true); }),
              "No support for this bitmap format");
}
